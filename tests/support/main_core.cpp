/*
 * Runs the tests under a QCoreApplication; isolateUserFolders comes first, and googletest parses
 * the arguments after Qt has.
 */
#include <QCoreApplication>
#include <gtest/gtest.h>

#include "tests/support/test_environment.h"

int main(int argc, char** argv) {
  kmo::test::isolateUserFolders();
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName("corvid-llc");
  QCoreApplication::setApplicationName("Kelmora");
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
