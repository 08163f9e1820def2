#include "dialogs/ProgramIcon.h"

#include <QString>

// In a static library nothing else refers to the compiled resources, so the linker would drop
// them without this call. Outside any namespace, as Q_INIT_RESOURCE must be.
static void LoadIconResources() {
  static const bool loaded = [] {
    Q_INIT_RESOURCE(icons);
    return true;
  }();
  (void)loaded;
}

QIcon ProgramIcon() {
  LoadIconResources();
  QIcon icon;
  for (const int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/quillmere-%1.png").arg(size), QSize(size, size));
  return icon;
}
