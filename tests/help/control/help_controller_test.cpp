// The help controller the composition root makes, reached from the
// window's splash.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QLabel>
#include <QCheckBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimeLine>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include <QAction>
#include <QScrollArea>
#include "help/base/help_links.h"
#include "help/base/update_query.h"
#include "help/help_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "rawlib/corvid.h"
#include "shortcuts/base/kmo_shortcuts.h"
#include "tests/support/recording_url_opener.h"
#include "tests/support/wait_events.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "widgets/debug_log_path.h"
#include "widgets/help_documents.h"
#include "widgets/kmo_scroll_dialog.h"
#include "widgets/kmo_splash.h"
#include "widgets/kmo_tips.h"
#include "widgets/kmo_update_dialog.h"
#include "widgets/kmo_update_notification.h"
#include "widgets/kmo_url_opener.h"
#include "window/command_targets.h"

namespace {

TEST(HelpControllerWiring, TheSplashLicenceLinkOpensTheAgreementThroughTheHelpController) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  // Commands and the splash must reach one and the same controller, so the target registered for
  // Help is compared by address.
  EXPECT_EQ(window.root().commandTargets.target(kmo_controller_t::Help), &window.help());
  window.makeSplash(false, KMO_MainWindow::OpenGL21, true);
  auto* splash = qobject_cast<KMO_splash*>(window.root().splash);
  ASSERT_NE(splash, nullptr);
  QStringList titles;
  QTimer closer;
  // The agreement blocks inside the emit below and runs an event loop of its own, where this timer
  // ticks and closes it. The timer has to be started first, as nothing after the emit runs while
  // the dialog is open.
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

// A manual update check remembers when it ran unless it was cancelled or
// had no allowed server address to ask.
TEST(HelpControllerWiring, AManualCheckRemembersItsTimeUnlessCancelledOrWithoutAnAddress) {
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  // The result is what the update window is closed with. The last two rows end as UpToDate like
  // the first, so it is the address alone, http or empty, that keeps the time from being stored.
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
    KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
    QStringList titles;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        titles << dialog->windowTitle();
        // The tick closes the update window with the row's result whatever the check itself has
        // found by then, so no row depends on a server answering.
        dialog->done(c.result);
      }
    });
    closer.start(10);
    window.help().manualUpdateCheck();
    EXPECT_EQ(titles.size(), 1);
    EXPECT_EQ(KMO_Settings("LastUsed").contains(QStringLiteral("lastUpdatesCheck")), c.remembered);
  }
  KMO_Settings().remove(QStringLiteral("UpdatesServerAddress"));
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
}

// A help controller over a window of its own, its services faked.
struct HelpAlone : testing::Test {
  // Splash, tips, started and the documents folder go in as functions that read the members when
  // called, so a test can change those members after the controller is made. The window's 1000 x
  // 800 is the base of the sizes and positions expected below.
  HelpAlone() {
    window.resize(1000, 800);
    KMO_HelpController::services_t services;
    services.window = &window;
    services.prefs = &prefs;
    services.actions = &actions;
    services.dialogStyle = &style;
    services.splash = [this](bool) { return splash; };
    services.tips = [this] { return tips; };
    services.started = [this] { return started; };
    services.logText = [](const QString& separator) { return QStringLiteral("first") + separator + "second"; };
    services.reveal = [this](const QString& path) { revealed << path; };
    services.documentsFolder = [this] { return QDir(documents.path()); };
    services.shortcuts = &shortcuts;
    services.featureSet = [] { return 0u; };
    services.runStats = &runStats;
    help = std::make_unique<KMO_HelpController>(services);
  }

  // Runs `command`, answering its first modal dialog with `result` after
  // `look` has seen it.
  template <typename Look>
  void answer(const std::function<void()>& command, int result, Look look) {
    // Counts each tick that finds a modal dialog. A second dialog is closed too, unseen by `look`,
    // so the command returns and the count of 2 fails the test instead of hanging it; with no
    // dialog the count stays 0 and fails as well.
    int seen = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        if (seen++ == 0) look(dialog);
        dialog->done(result);
      }
    });
    closer.start(10);
    command();
    EXPECT_EQ(seen, 1);
  }

  QWidget window;
  KMO_Prefs prefs;
  QMap<QString, QAction*> actions;
  QString style = QStringLiteral("QDialog { background: #123456; }");
  QWidget* splash = nullptr;
  KMO_Tips* tips = nullptr;
  QStringList revealed;
  QTemporaryDir documents;
  KMO_Shortcuts shortcuts;
  bool started = true;
  QHash<QString, qint32> runStats;
  // Declared last and so destroyed first, while the window, preferences and other members its
  // services point to still exist. Keep new members that it uses above it.
  std::unique_ptr<KMO_HelpController> help;
};

using kmo::test::RecordingOpener;

// Makes an empty file, or empties one that is there, as WriteOnly truncates. A failed ASSERT
// leaves only this function: the calling test goes on, though marked as failed.
void touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(HelpAlone, TheTextDialogsShowTheirTitleAndText) {
  const QString cameras =
      supportedCameraNames(Corvid::cameraList(), Corvid::cameraCount()).join(QStringLiteral("<br/>"));
  ASSERT_FALSE(cameras.isEmpty());
  // The fake log joins its two lines with the separator it is given, so first<br/>second shows
  // that the dialog asked for HTML breaks. An empty text, as for the licence, means that only a
  // length above 100 is checked.
  const struct {
    const char* what;
    std::function<void()> command;
    QString title, text, header, style;
    QSize textArea;  // the smallest size of the scrolled text
    bool copy;
  } cases[] = {
      {"cameras", [&] { help->showCameraList(); }, "Supported Cameras", cameras, "Kelmora supported camera list:", "",
       QSize(350, 400), false},
      {"log", [&] { help->showLog(); }, "Debug log", "first<br/>second", "", "", QSize(450, 550), true},
      {"licence", [&] { help->showLicense(); }, "License and Copyright information", "", "", style, QSize(500, 400),
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answer(c.command, 1, [&](QDialog* dialog) {
      EXPECT_EQ(dialog->windowTitle(), c.title);
      EXPECT_EQ(dialog->parentWidget(), &window);
      EXPECT_EQ(dialog->styleSheet(), c.style);
      auto* scroll = qobject_cast<KMO_ScrollDialog*>(dialog);
      ASSERT_NE(scroll, nullptr);
      if (!c.text.isEmpty())
        EXPECT_EQ(scroll->textLabel->text(), c.text);
      else
        EXPECT_GT(scroll->textLabel->text().size(), 100) << "the licence's text";
      EXPECT_EQ(scroll->headerLabel ? scroll->headerLabel->text() : QString(), c.header);
      EXPECT_EQ(scroll->saveButton != nullptr, QString(c.what) == "log");
      EXPECT_EQ(scroll->copyTextButton != nullptr, c.copy);
      EXPECT_EQ(scroll->scrollArea->minimumSize(), c.textArea);
    });
  }
}

TEST_F(HelpAlone, WhatsNewIsAReadOnlyPageThatOpensNoLinksItself) {
  answer([&] { help->showWhatsNew(); }, 1, [&](QDialog* dialog) {
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
    auto* page = dialog->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isReadOnly());
    EXPECT_TRUE(page->tabChangesFocus());
    EXPECT_FALSE(page->openLinks());
    EXPECT_GT(page->toPlainText().size(), 20);
    auto* ok = dialog->findChild<QPushButton*>();
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->text(), "OK");
    // The expected size is worked out from the dialog's own font, which differs between machines.
    // With an M of 10 and a line of 16 the 1000 x 800 window would give 800 x 720.
    const QFontMetrics metrics(dialog->font());
    EXPECT_EQ(dialog->size(),
              whatsNewSize(window.size(), metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()));
  });
  // Its OK button accepts the page.
  QTimer presser;
  // Neither Rejected (0) nor Accepted (1), so it shows if the dialog never finished.
  int result = -1;
  QObject::connect(&presser, &QTimer::timeout, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      QObject::connect(dialog, &QDialog::finished, [&](int r) { result = r; });
      emit dialog->findChild<QPushButton*>()->pressed();
    }
  });
  presser.start(10);
  help->showWhatsNew();
  EXPECT_EQ(result, QDialog::Accepted);
}

// A modal about box is answered as accepted; a plain one is hidden.
TEST_F(HelpAlone, TheLicenceClosesTheAboutBoxFirst) {
  for (const bool modal : {false, true}) {
    SCOPED_TRACE(modal);
    QDialog about(&window);
    splash = &about;
    // Set before show(), as Qt applies a change of modality only when a window is next shown.
    about.setModal(modal);
    about.show();
    answer([&] { help->showLicense(); }, 1, [&](QDialog* shown) {
      EXPECT_NE(shown, &about);
      EXPECT_FALSE(about.isVisible());
    });
    // A dialog that is merely hidden keeps the result it began with, 0, which is Rejected; an
    // accepted one has 1.
    EXPECT_EQ(about.result(), modal ? QDialog::Accepted : QDialog::Rejected);
    // The box lives for one pass only, so the pointer must not outlive it.
    splash = nullptr;
  }
}

TEST_F(HelpAlone, AboutCentresTheSplashOnTheWindow) {
  QWidget about;
  about.resize(300, 200);
  splash = &about;
  window.move(100, 50);
  help->showAbout();
  EXPECT_TRUE(about.isVisible());
  // With the window at 100, 50 this is 450, 350: its middle at 600, 450 less half of the 300 x 200
  // splash. The window's real position is read back in case the platform placed it elsewhere.
  EXPECT_EQ(about.pos(), QPoint(window.x() + 500 - 150, window.y() + 400 - 100));
  EXPECT_EQ(about.windowModality(), Qt::NonModal);
}

TEST_F(HelpAlone, ClosingTheTipsStoresTheStartupChoice) {
  // 7 is a value that closing the tips does not store, as the box gives 0 or 1, so finding it
  // again proves that nothing was written.
  prefs.ints[pref_key::TipsShowAtStartup] = 7;
  help->tipsClosed();  // without tips nothing is stored
  EXPECT_EQ(prefs.ints.value(pref_key::TipsShowAtStartup), 7);
  KMO_Tips shown(true, 0, 10, QString(), &window);
  tips = &shown;
  for (bool checked : {false, true}) {
    shown.startupBox->setChecked(checked);
    help->tipsClosed();
    EXPECT_EQ(prefs.ints.value(pref_key::TipsShowAtStartup), checked ? 1 : 0);
  }
}

TEST_F(HelpAlone, ABackgroundReplyOffersItsPageOnlyWhenItNamesOneAndIsRemembered) {
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
  answer([&] { help->processBgUpdates("UPDATES YES VERSION 9.9 URL https://example.invalid/get\n"); }, 0, [&](QDialog* dialog) {
    auto* note = qobject_cast<KMO_UpdateNotification*>(dialog);
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->message->text().contains(QStringLiteral("9.9"))) << note->message->text().toStdString();
  });
  EXPECT_TRUE(KMO_Settings("LastUsed").contains(QStringLiteral("lastUpdatesCheck")));
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
  help->processBgUpdates("UPDATES YES VERSION 9.9\n");  // no dialog: it would wait here for ever
  EXPECT_TRUE(KMO_Settings("LastUsed").contains(QStringLiteral("lastUpdatesCheck")));
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
}

TEST_F(HelpAlone, TheUpdateTimelineTicksTenTimesALoopUntilStopped) {
  help->stopUpdateCheck();  // nothing to stop yet
  // The argument is the time of the last check in seconds; now means that none is due, so the
  // timeline can be looked at without a request.
  help->startUpdateCheck(quint64(QDateTime::currentSecsSinceEpoch()));
  QTimeLine* line = help->updateCheckTimeline();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->state(), QTimeLine::Running);
  // 6000000 ms over 10 frames makes a tick every 600000 ms, or ten minutes. A loop count of 0
  // repeats without end, and the linear curve keeps the ticks evenly spaced, which QTimeLine's
  // default easing would not.
  EXPECT_EQ(line->duration(), 6000000);
  EXPECT_EQ(line->startFrame(), 0);
  EXPECT_EQ(line->endFrame(), 10);
  EXPECT_EQ(line->loopCount(), 0);
  EXPECT_EQ(line->easingCurve().type(), QEasingCurve::Linear);
  help->stopUpdateCheck();
  EXPECT_EQ(line->state(), QTimeLine::NotRunning);
}

}  // namespace

namespace {

// Each site command opens its own page, the manual its PDF when present; a
// command not among them opens nothing.
TEST_F(HelpAlone, TheSiteCommandsOpenTheirPagesAndTheManualItsDocument) {
  RecordingOpener opener;
  std::vector<std::unique_ptr<QAction>> made;
  for (const char* id : {"KelmoraSite", "PDFManual", "OnlineManual", "TechSupport", "Other"}) {
    made.push_back(std::make_unique<QAction>(QString::fromLatin1(id)));
    actions.insert(QString::fromLatin1(id), made.back().get());
    // openSomeURL is given no command and learns it from the action that sent the signal, so each
    // row below triggers an action instead of calling the slot.
    QObject::connect(made.back().get(), &QAction::triggered, help.get(), &KMO_HelpController::openSomeURL);
  }
  const QString manual = QDir(documents.path()).filePath(QStringLiteral("Kelmora2-Manual.pdf"));
  // The order of rows matters: the manual stays in the folder once a row has made it, so the row
  // without it has to come first.
  const struct {
    const char* id;
    bool manualPresent;
    QList<QUrl> opened;
  } cases[] = {
      {"KelmoraSite", false, {helpSiteUrl(QStringLiteral("KelmoraSite"))}},
      {"OnlineManual", false, {helpSiteUrl(QStringLiteral("OnlineManual"))}},
      {"TechSupport", false, {helpSiteUrl(QStringLiteral("TechSupport"))}},
      {"PDFManual", false, {}},
      {"PDFManual", true, {QUrl::fromLocalFile(manual)}},
      {"Other", true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << " " << c.manualPresent);
    if (c.manualPresent) touch(manual);
    opener.opened.clear();
    actions.value(QString::fromLatin1(c.id))->trigger();
    EXPECT_EQ(opener.opened, c.opened);
  }
  EXPECT_NE(helpSiteUrl(QStringLiteral("KelmoraSite")), helpSiteUrl(QStringLiteral("TechSupport")));
  opener.opened.clear();
  help->openSomeURL();  // not from an action
  EXPECT_TRUE(opener.opened.isEmpty());
}

// The tips command: nothing while its command is disabled, the tips window
// when made, else the tips document.
TEST_F(HelpAlone, TheTipsCommandShowsTheWindowOrItsDocument) {
  RecordingOpener opener;
  QAction command(QStringLiteral("Tips"));
  actions.insert(QStringLiteral("ShowTips"), &command);
  const QString document = QDir(documents.path()).filePath(QStringLiteral("Kelmora-UsageTips.pdf"));
  touch(document);
  help->showTips();
  EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(document)});

  KMO_Tips shown(true, 0, 10, QString(), &window);
  tips = &shown;
  // Tested disabled before enabled, since the window stays visible once shown.
  command.setEnabled(false);
  opener.opened.clear();
  help->showTips();
  EXPECT_FALSE(shown.isVisible());
  command.setEnabled(true);
  help->showTips();
  EXPECT_TRUE(shown.isVisible());
  // The list was emptied before both calls, so neither the disabled command nor the one with a
  // window opened the document, which is still in the folder.
  EXPECT_TRUE(opener.opened.isEmpty());
}

// The log is revealed only when there is one to read.
TEST_F(HelpAlone, TheLogIsRevealedOnlyWhenItExists) {
  const QString path = debug_log_path();
  ASSERT_FALSE(path.isEmpty());
  // The path is the account's real one, not one in a temporary folder: touch() would empty a log
  // found there and the removal below would delete it, so the test gives way.
  if (QFileInfo::exists(path)) GTEST_SKIP() << "a debug log of this account is there";
  help->revealLog();
  EXPECT_TRUE(revealed.isEmpty());
  QDir().mkpath(QFileInfo(path).absolutePath());
  touch(path);
  help->revealLog();
  QFile::remove(path);
  EXPECT_EQ(revealed, QStringList{path});
}

// The table of actions and keys is written and handed to the browser.
TEST_F(HelpAlone, TheKeysTableIsWrittenAndOpened) {
  RecordingOpener opener;
  help->generateShortcutsHTML();
  const QString path = QDir(private_help_folder()).filePath(QStringLiteral("kelmora-keys.html"));
  EXPECT_EQ(opener.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
  EXPECT_TRUE(QFileInfo(path).size() > 100);
}

// The downloader's replies go by their slot: the background slot's to the
// background handling (which remembers the check), the manual slot's to the
// open update window, any other nowhere.
TEST_F(HelpAlone, RepliesGoByTheirSlot) {
  QSignalSpy manual(help.get(), &KMO_HelpController::ev_fgUpdatesDownloaded);
  for (int slot : {0, 1, 2}) {
    SCOPED_TRACE(slot);
    KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
    manual.clear();
    // This reply names no page, so the background slot opens no dialog; one would block here, as
    // no timer runs to close it.
    help->someDownloaded("UPDATES NO\n", slot);
    EXPECT_EQ(manual.count(), slot == 1 ? 1 : 0);
    if (slot == 1) EXPECT_EQ(manual.first().first().toByteArray(), QByteArray("UPDATES NO\n"));
    EXPECT_EQ(KMO_Settings("LastUsed").contains(QStringLiteral("lastUpdatesCheck")), slot == 0);
  }
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
}

// An update server that takes connections and drops them, named as the
// program's server: a check fails at once, which shows it was asked.
struct DroppingUpdateServer {
  DroppingUpdateServer() {
    // listen() without a port takes a free one, so the port can be written into the settings only
    // after it. The outcome is kept in a member because gtest's ASSERT macros cannot be used in a
    // constructor.
    listening = server.listen(QHostAddress::LocalHost);
    QObject::connect(&server, &QTcpServer::newConnection, [this] {
      // One signal may stand for several waiting connections, so they are taken until none is
      // left.
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        ++connections;
        socket->abort();
        socket->deleteLater();
      }
    });
    // Nothing here takes the setting back, so each test that uses the server removes the key at
    // its end.
    KMO_Settings().setValue(QLatin1String(update_server_address_key),
                            QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort()));
  }
  QTcpServer server;
  bool listening = false;
  int connections = 0;
};

// The timeline's tick asks the update server in the background once the
// check's interval has passed since the last check ("UpdatesCheckFrequency"
// 1 to 5: 1, 3, 7, 15 and 30 days); never before the window has started, for
// "only at start" (0), for "never" (6) or beyond it.
TEST_F(HelpAlone, TheTimelinesTickAsksTheServerOnceTheIntervalHasPassed) {
  // The failed check is remembered, which shows it was asked.
  DroppingUpdateServer dropping;
  ASSERT_TRUE(dropping.listening);
  int& connections = dropping.connections;
  // Each tick of the update timeline runs the check; the timeline is held
  // still so that only the ticks sent here count.
  help->startUpdateCheck(quint64(QDateTime::currentSecsSinceEpoch()));
  QTimeLine* line = help->updateCheckTimeline();
  ASSERT_NE(line, nullptr);
  help->stopUpdateCheck();
  constexpr qint64 day = 86400;
  // Each interval is tried 120 seconds to either side, which leaves room for the time a case
  // takes. For frequency 2 that is 259320 seconds, which asks, and 259080, which does not. The
  // rows with 40 days lie past the longest interval, so what holds them back is `started` or the
  // frequency.
  const struct {
    int frequency;
    qint64 sinceLast;  // seconds since the last check
    bool started, asked;
  } cases[] = {
      {1, day + 120, true, true},       {1, day - 120, true, false},      {2, 3 * day + 120, true, true},
      {2, 3 * day - 120, true, false},  {3, 7 * day + 120, true, true},   {3, 7 * day - 120, true, false},
      {4, 15 * day + 120, true, true},  {4, 15 * day - 120, true, false}, {5, 30 * day + 120, true, true},
      {5, 30 * day - 120, true, false}, {1, 40 * day, false, false},      {0, 40 * day, true, false},
      {6, 40 * day, true, false},       {9, 40 * day, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "frequency " << c.frequency << ", " << c.sinceLast << " s, started "
                                    << c.started);
    prefs.setInt(pref_key::UpdatesCheckFrequency, c.frequency);
    started = c.started;
    const quint32 last = quint32(QDateTime::currentSecsSinceEpoch() - c.sinceLast);
    KMO_Settings("LastUsed").setValue(QStringLiteral("lastUpdatesCheck"), last);
    // Counted before the tick, which has to change the frame to be sent: 600000 of 6000000 ms is
    // frame 1 of 10 and 1200000 is frame 2, so the cases alternate between them.
    const int before = connections;
    // A tick: the timeline moves on to another frame.
    line->setCurrentTime(line->currentFrame() == 1 ? 1200000 : 600000);
    // The old time was written above, not removed, so it is a changed value that shows a new check
    // was stored.
    const auto remembered = [&] {
      return KMO_Settings("LastUsed").value(QStringLiteral("lastUpdatesCheck")).toUInt() != last;
    };
    // Waits for the stored time as well as the connection, as the time may follow later; the next
    // case would otherwise start while this check is still running.
    if (c.asked) {
      EXPECT_TRUE(kmo::test::waitFor([&] { return connections > before && remembered(); }, 20000));
    } else {
      // The outcome is left unused: the wait only gives an unwanted request 300 ms to turn up
      // before the count is compared.
      kmo::test::waitFor([&] { return connections > before; }, 300);
      EXPECT_EQ(connections, before);
      EXPECT_FALSE(remembered());
    }
  }
  KMO_Settings().remove(QLatin1String(update_server_address_key));
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
}

// Checking "only at start" with the last check long past: the start asks
// the server itself, a few seconds after the update timeline began.
TEST_F(HelpAlone, AStartWithTheCheckDueAsksTheServerSoonAfter) {
  // Made before the check is started, as its constructor stores the address that the check will
  // ask.
  DroppingUpdateServer dropping;
  ASSERT_TRUE(dropping.listening);
  int& connections = dropping.connections;
  prefs.setInt(pref_key::UpdatesCheckFrequency, 0);
  help->startUpdateCheck(quint64(QDateTime::currentSecsSinceEpoch()) - 40 * 86400);
  EXPECT_EQ(connections, 0) << "not at once";
  EXPECT_TRUE(kmo::test::waitFor([&] { return connections > 0; }, 60000));
  help->stopUpdateCheck();
  KMO_Settings().remove(QLatin1String(update_server_address_key));
  KMO_Settings("LastUsed").remove(QStringLiteral("lastUpdatesCheck"));
}

}  // namespace
