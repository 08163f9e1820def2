#pragma once
// The program's own icon, built into the program, for its windows and the About box.
#include <QIcon>

// Every size the desktop's icon theme gets (16 to 256 pixels), so Qt never scales up.
QIcon ProgramIcon();
