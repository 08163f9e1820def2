#pragma once
// The converter's Palm Desktop commands: "users" and "install". Each returns the exit code.
#include <string>
#include <vector>

int RunUsersCommand(const std::vector<std::string>& args);
int RunInstallCommand(const std::vector<std::string>& args);
