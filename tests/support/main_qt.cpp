#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  kmo::test::isolateUserFolders();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // Widgets format dates and numbers by the default locale: the same on
  // every machine, whatever the environment's language.
  QLocale::setDefault(QLocale::c());
  QCoreApplication::setOrganizationName("corvid-llc");
  QCoreApplication::setApplicationName("Kelmora");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
