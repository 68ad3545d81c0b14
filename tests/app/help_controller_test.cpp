// The help controller the composition root makes, reached from the
// window's splash.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "help/help_controller.h"
#include "vocab/kmo_settings.h"
#include "widgets/kmo_splash.h"
#include "widgets/kmo_update_dialog.h"

namespace {

// Both tests drive calls that block in a modal dialog, so each starts a repeating timer first; its
// ticks run in the dialog's own event loop, note the title and close the dialog, which lets the
// blocked call return. The second test also passes a chosen result code through that close and
// reads the outcome from the stored settings.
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
  // The signal is emitted by hand in place of a click and returns only after the timer has
  // rejected the dialog, so the titles are complete on the next line.
  emit splash->linkLabel->linkActivated(QStringLiteral("#"));
  EXPECT_EQ(titles, QStringList{QStringLiteral("License and Copyright information")});
}

// A manual update check remembers when it ran unless it was cancelled or
// had no allowed server address to ask.
TEST(HelpControllerWiring, AManualCheckRemembersItsTimeUnlessCancelledOrWithoutAnAddress) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  // Rows one and four differ only in the scheme: with the same UpToDate result, https leaves a
  // stored time and http leaves none.
  const struct {
    const char* address;
    int result;
    bool remembered;
  } cases[] = {
      {"https://127.0.0.1:1", KMO_UpdateDialog::UpToDate, true},
      {"https://127.0.0.1:1", KMO_UpdateDialog::Skipped, true},
      {"https://127.0.0.1:1", KMO_UpdateDialog::Cancelled, false},
      {"http://127.0.0.1:1", KMO_UpdateDialog::UpToDate, false},
      {"", KMO_UpdateDialog::UpToDate, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.address << " " << c.result);
    KMO_Settings().setValue(QStringLiteral("UpdatesServerAddress"), QString::fromLatin1(c.address));
    // The two rows before Cancelled store a time; left in place, it would make that row fail.
    KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
    QStringList titles;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        titles << dialog->windowTitle();
        dialog->done(c.result);
      }
    });
    closer.start(10);
    window.help().manualUpdateCheck();
    // One dialog is expected in each row, even with the empty address.
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(KMO_Settings("LastUsed").contains(QStringLiteral("lastUpdatesCheck")), c.remembered);
  }
  // Stored settings outlive the window, so both keys are removed for later tests.
  KMO_Settings().remove(QStringLiteral("UpdatesServerAddress"));
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
}

}  // namespace
