/*
 * Runs the tests under a QGuiApplication, offscreen unless QT_QPA_PLATFORM is already set; the
 * variable must be in place before construction.
 */
#include <QGuiApplication>
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  kmo::test::isolateUserFolders();
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  QCoreApplication::setOrganizationName("corvid-llc");
  QCoreApplication::setApplicationName("Kelmora");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
