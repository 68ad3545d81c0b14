// The main window's Help menu: the About window, the what's-new page, the
// supported cameras, the agreement, the debug log, the tips, the documents
// and site pages, the table of actions and keys, and the update check.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/kmo_app.h"
#include "app/kmo_logger.h"
#include "app/kmo_loggingthread.h"
#include "app/kmo_mainwindow.h"
#include "fileops/fileops_controller.h"
#include "mainwindow/base/help_links.h"
#include "mainwindow/base/update_query.h"
#include "mainwindow/base/update_reply.h"
#include "mainwindow/debug_log_path.h"
#include "mainwindow/help_documents.h"
#include "mainwindow/kmo_application_beep.h"
#include "mainwindow/kmo_scroll_dialog.h"
#include "mainwindow/kmo_splash.h"
#include "mainwindow/kmo_tips.h"
#include "mainwindow/kmo_update_dialog.h"
#include "mainwindow/kmo_update_notification.h"
#include "mainwindow/kmo_url_opener.h"
#include "rawlib/corvid.h"
#include "vocab/kmo_settings.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerHelpWindowResources() { Q_INIT_RESOURCE(help); }

namespace {

// A resource's bytes up to the first zero byte; empty when unreadable.
QByteArray resourceBytes(const char* path, QIODevice::OpenMode mode) {
  // Registering again on each read is harmless, and it has to come before the file is opened:
  // resources linked in from a static library are not found until they are registered.
  registerHelpWindowResources();
  QFile file(QString::fromLatin1(path));
  if (!file.open(mode)) return QByteArray();
  QByteArray bytes = file.readAll();
  // indexOf gives -1 when there is no zero byte, and the text is then kept whole; a zero at
  // position 0 leaves an empty array.
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  return bytes;
}

}  // namespace

void KMO_MainWindow::showAbout() {
  // The window is made on the first call and reused afterwards, while its position is worked out
  // afresh each time.
  if (!splash) makeSplash(false, graphicsMode, true);
  // Centres the splash over the main window. With x() 100, width 1200 and a splash 400 wide, the
  // left edge is 100 + 600 - 200 = 500.
  const QPoint topLeft(x() + width() / 2 - splash->width() / 2, y() + height() / 2 - splash->height() / 2);
  splash->move(topLeft);
  splash->setWindowModality(Qt::NonModal);
  splash->show();
}

void KMO_MainWindow::setSplashPalete(const QPalette& palette) {
  // The cast gives null both when there is no splash and when it is of another class, and the
  // palette is then ignored.
  if (auto* window = qobject_cast<KMO_splash*>(splash)) window->setpix(palette);
}

void KMO_MainWindow::showWhatsNew() {
  const QString text = QString::fromUtf8(resourceBytes(":/Whats-new.html", QIODevice::ReadOnly));
  QDialog dialog(this);
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(&dialog);
  auto* page = new QTextBrowser(&dialog);
  page->setReadOnly(true);
  page->setTabChangesFocus(true);
  // With link opening off, the browser does not replace the page when a link is clicked; it still
  // emits anchorClicked, which hands the address to kmo_open_url.
  page->setOpenLinks(false);
  connect(page, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { kmo_open_url(url); });
  page->setHtml(text);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  connect(ok, &QPushButton::pressed, &dialog, &QDialog::accept);
  layout->addWidget(page);
  layout->addWidget(ok);
  const QFontMetrics metrics(dialog.font());
  // The size is derived from the main window's size and from the width of an M and the line height
  // in the dialog's font, so it follows the font in use.
  dialog.resize(whatsNewSize(size(), metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()));
  dialog.exec();
}

void KMO_MainWindow::showCameraList() {
  const QStringList names = supportedCameraNames(Corvid::cameraList(), Corvid::cameraCount());
  KMO_ScrollDialog dialog(names.join(QStringLiteral("<br/>")), QStringLiteral("Supported Cameras"),
                          QStringLiteral("Kelmora supported camera list:"), this, false, false, 350, 400);
  dialog.run();
}

void KMO_MainWindow::showLicense() {
  if (splash && splash->isVisible()) {
    auto* about = qobject_cast<QDialog*>(splash);
    // A modal splash is ended through done(1), which also ends an exec() waiting on it with result
    // 1; one shown by showAbout is not modal and is just hidden.
    if (about && about->isModal())
      about->done(1);
    else
      splash->hide();
  }
  const QByteArray bytes = resourceBytes(":/EULA.txt", QIODevice::ReadOnly | QIODevice::Text);
  KMO_ScrollDialog dialog(QString::fromLocal8Bit(bytes), QStringLiteral("License and Copyright information"), QString(),
                          this, false, false, 500, 400);
  dialog.setStyleSheet(style.dialogStyle);
  dialog.run();
}

void KMO_MainWindow::showLog() {
  // Without a logging thread the dialog still opens, with empty text.
  const QString text = KMO_Logger::thread ? KMO_Logger::thread->getLog(QStringLiteral("<br/>")) : QString();
  KMO_ScrollDialog dialog(text, QStringLiteral("Debug log"), QString(), this, true, true, 450, 550);
  dialog.run();
}

void KMO_MainWindow::revealLog() {
  const QString path = debug_log_path();
  // An unknown path or an unreadable log ends the command without a message.
  if (path.isEmpty() || !QFileInfo(path).isReadable()) return;
  fileOpsController_->openFileInFileManager(path);
}

void KMO_MainWindow::showTips() {
  QAction* action = keyact.action_map.value(QStringLiteral("ShowTips"));
  // A disabled action blocks the tips, but an action missing from the map does not. An existing
  // tips window is then shown and raised; without one, the PDF is opened instead.
  if (action && !action->isEnabled()) return;
  if (gui.tips) {
    gui.tips->show();
    gui.tips->raise();
    return;
  }
  open_help_document(PDFsAndScriptsDir(), QStringLiteral("Kelmora-UsageTips.pdf"));
}

void KMO_MainWindow::tipsClosed() {
  if (!gui.tips) return;
  prefs.setInt(QStringLiteral("TipsShowAtStartup"), gui.tips->startupBox->isChecked() ? 1 : 0);
}

void KMO_MainWindow::openSomeURL() {
  // The command is told apart by the action that sent it, so this works as a slot. On a direct
  // call sender() is null; actions missing from the map are skipped before the comparison, so the
  // null matches nothing and the beep sounds.
  QObject* from = sender();
  for (const char* id : {"KelmoraSite", "PDFManual", "OnlineManual", "TechSupport"}) {
    const QString actionId = QString::fromLatin1(id);
    QAction* action = keyact.action_map.value(actionId);
    if (!action || action != from) continue;
    if (actionId == QLatin1String("PDFManual"))
      open_help_document(PDFsAndScriptsDir(), QStringLiteral("Kelmora2-Manual.pdf"));
    else
      kmo_open_url(helpSiteUrl(actionId));
    return;
  }
  KMO_ApplicationBeep().beep();
}

void KMO_MainWindow::generateShortcutsHTML() {
  const QString folder = private_help_folder();
  if (folder.isEmpty()) return;
  const QString path =
      writeShortcutsTable(folder, keyact.shortcuts, featureSet, [this](const QString& id) {
        // An id without an action gets the same answer as a hidden action: false.
        const QAction* action = keyact.action_map.value(id);
        return action && action->isVisible();
      });
  if (!path.isEmpty()) kmo_open_url(QUrl::fromLocalFile(path));
}

QUrl KMO_MainWindow::updateQuery(bool manual) const {
  // The address is read from the settings on each call, so a changed value applies from the next
  // check.
  const QString address = KMO_Settings().value(QLatin1String(update_server_address_key)).toString();
  return buildUpdateQueryUrl(address, runStats, manual, KMO_App::osVersion());
}

void KMO_MainWindow::manualUpdateCheck() {
  const QUrl url = updateQuery(true);
  KMO_UpdateDialog dialog(&updates, url, this);
  // Connected before the download starts, so that the reply cannot arrive ahead of its receiver.
  connect(this, &KMO_MainWindow::ev_fgUpdatesDownloaded, &dialog, &KMO_UpdateDialog::downloaded);
  if (!url.isEmpty()) updates.doDownload(url, KMO_UpdateDialog::requestSlot);
  const int result = dialog.exec();
  // With an empty query the dialog has still been shown, but nothing was requested, so no page is
  // opened and no check time is stored.
  if (url.isEmpty()) return;
  if (result == KMO_UpdateDialog::OpenPage && dialog.downloadPage.size() >= 2) open_update_page(dialog.downloadPage);
  // Cancelling leaves the stored time of the last check as it was; the other results count as a
  // check made, whether or not a page was opened.
  if (result != KMO_UpdateDialog::Cancelled) rememberUpdateCheckTime();
}

void KMO_MainWindow::processBgUpdates(QByteArray body) {
  const QMap<QString, QString> reply = parseDownloadUrl(body);
  // A reply without a URL entry shows no notification, yet the check time is stored in both cases.
  // When there is one, the time is stored after the user has answered.
  if (reply.contains(QStringLiteral("URL"))) {
    KMO_UpdateNotification notification(reply.value(QStringLiteral("VERSION")), this);
    if (notification.exec() == 1) open_update_page(reply.value(QStringLiteral("URL")));
  }
  rememberUpdateCheckTime();
}

void KMO_MainWindow::rememberUpdateCheckTime() {
  // Stored as UTC seconds since 1970, so the value does not depend on the computer's time zone. An
  // unsigned 32-bit number holds these up to 4294967295, early in 2106.
  KMO_Settings("LastUsed").setValue(QStringLiteral("lastUpdatesCheck"),
                                    quint32(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()));
}
