// The main of the GL test programs: picks the context kind, makes it the
// default surface format (as the application's entry does from
// "GPUCompatibilityMode3"), stores the setting and starts a QApplication
// on the X server the program runs under.
#include <QApplication>
#include <QSettings>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/base/graphics_driver_pin.h"
#include "tests/support/render/gl_context_choice.h"
#include "tests/support/test_environment.h"
#include "vocab/kmo_settings.h"

int main(int argc, char** argv) {
  kmo::test::isolateUserFolders();
  ::setenv("QT_QPA_PLATFORM", "xcb", 0);
  const int mode = kmo::test::chooseGLCompatibilityMode(argc, argv);
  QSurfaceFormat::setDefaultFormat(kmo::test::surfaceFormatFor(mode));
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QString::fromLatin1(KMO_Settings::organizationName));
  QCoreApplication::setApplicationName(QString::fromLatin1(KMO_Settings::applicationName));
  {
    KMO_Settings prefs("Prefs");
    prefs.setValue(QStringLiteral("GPUCompatibilityMode3"), mode);
  }
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  // Under the address sanitizer: before the application closes the display.
  kmo_keepGraphicsDriverMapped();
  return result;
}
