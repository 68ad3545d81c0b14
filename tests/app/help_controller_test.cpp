// The help controller the composition root makes, reached from the
// window's splash.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "help/help_controller.h"
#include "widgets/kmo_splash.h"

namespace {

TEST(HelpControllerWiring, TheSplashLicenceLinkOpensTheAgreementThroughTheHelpController) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  EXPECT_EQ(window.commandTarget(kmo_controller_t::Help), &window.help());
  window.makeSplash(false, KMO_MainWindow::OpenGL21, true);
  auto* splash = qobject_cast<KMO_splash*>(window.splash());
  ASSERT_NE(splash, nullptr);
  QStringList titles;
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      titles << dialog->windowTitle();
      dialog->reject();
    }
  });
  closer.start(10);
  emit splash->linkLabel->linkActivated(QStringLiteral("#"));
  EXPECT_EQ(titles, QStringList{QStringLiteral("License and Copyright information")});
}

}  // namespace
