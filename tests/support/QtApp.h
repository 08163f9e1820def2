#pragma once
// The one QApplication of a GUI test program, created on first use (offscreen unless the
// environment picks a platform) and never destroyed: destroying it from the exit handlers,
// after Qt's own globals are gone, crashes the program after the last test.
#include <QApplication>

inline QApplication& TestApp() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quillmere-test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}
