#include "help/help_controller.h"

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimeLine>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/base/timeline_settings.h"
#include "help/base/help_links.h"
#include "help/base/update_query.h"
#include "help/base/update_reply.h"
#include "widgets/debug_log_path.h"
#include "widgets/help_documents.h"
#include "widgets/kmo_application_beep.h"
#include "widgets/kmo_scroll_dialog.h"
#include "widgets/kmo_splash.h"
#include "widgets/kmo_tips.h"
#include "widgets/kmo_update_dialog.h"
#include "widgets/kmo_update_notification.h"
#include "widgets/kmo_url_opener.h"
#include "rawlib/corvid.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerHelpWindowResources() { Q_INIT_RESOURCE(help); }

namespace {
// Days between background checks for "UpdatesCheckFrequency" 1 to 5; 0
// checks only at start and 6 never.
constexpr quint32 kCheckIntervalDays[] = {0, 1, 3, 7, 15, 30};
constexpr int kNeverCheck = 6;
// The request slot of the background check.
constexpr int kBackgroundSlot = 0;
// The request slot of the check the user asked for.
constexpr int kManualSlot = 1;


// A resource's bytes up to the first zero byte; empty when unreadable.
QByteArray resourceBytes(const char* path, QIODevice::OpenMode mode) {
  registerHelpWindowResources();
  QFile file(QString::fromLatin1(path));
  if (!file.open(mode)) return QByteArray();
  QByteArray bytes = file.readAll();
  const int nul = bytes.indexOf('\0');
  if (nul >= 0) bytes.truncate(nul);
  return bytes;
}

}  // namespace

KMO_HelpController::KMO_HelpController(services_t services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
  connect(&updates_, &KMO_updates::ev_downloaded, this, &KMO_HelpController::someDownloaded);
}

KMO_HelpController::~KMO_HelpController() = default;

QAction* KMO_HelpController::action(const char* id) const {
  return services_.actions->value(QString::fromLatin1(id), nullptr);
}

void KMO_HelpController::startUpdateCheck(quint64 lastCheckSecs) {
  updateCheckTimeline_ = std::make_unique<QTimeLine>(6000000);
  updateCheckTimeline_->setFrameRange(0, 10);
  updateCheckTimeline_->setEasingCurve(QEasingCurve::Linear);
  updateCheckTimeline_->setLoopCount(0);
  connect(updateCheckTimeline_.get(), &QTimeLine::frameChanged, this, &KMO_HelpController::runBgUpdateCheck);
  updateCheckTimeline_->start();
  const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
  if (updateCheckDue(*services_.prefs, lastCheckSecs, now))
    QTimer::singleShot(5000, this, &KMO_HelpController::backgroundCheckUpdates);
}

void KMO_HelpController::stopUpdateCheck() {
  if (updateCheckTimeline_) updateCheckTimeline_->stop();
}

void KMO_HelpController::showAbout() {
  QWidget* splash = services_.splash(true);
  if (!splash) return;
  const QWidget* window = services_.window;
  const QPoint topLeft(window->x() + window->width() / 2 - splash->width() / 2,
                       window->y() + window->height() / 2 - splash->height() / 2);
  splash->move(topLeft);
  splash->setWindowModality(Qt::NonModal);
  splash->show();
}

void KMO_HelpController::showWhatsNew() {
  const QString text = QString::fromUtf8(resourceBytes(":/Whats-new.html", QIODevice::ReadOnly));
  QDialog dialog(services_.window);
  dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* layout = new QVBoxLayout(&dialog);
  auto* page = new QTextBrowser(&dialog);
  page->setReadOnly(true);
  page->setTabChangesFocus(true);
  page->setOpenLinks(false);
  connect(page, &QTextBrowser::anchorClicked, &dialog, [](const QUrl& url) { kmo_open_url(url); });
  page->setHtml(text);
  auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
  connect(ok, &QPushButton::pressed, &dialog, &QDialog::accept);
  layout->addWidget(page);
  layout->addWidget(ok);
  const QFontMetrics metrics(dialog.font());
  dialog.resize(whatsNewSize(services_.window->size(), metrics.horizontalAdvance(QLatin1Char('M')), metrics.height()));
  dialog.exec();
}

void KMO_HelpController::showCameraList() {
  const QStringList names = supportedCameraNames(Corvid::cameraList(), Corvid::cameraCount());
  KMO_ScrollDialog dialog(names.join(QStringLiteral("<br/>")), QStringLiteral("Supported Cameras"),
                          QStringLiteral("Kelmora supported camera list:"), services_.window, false, false, 350, 400);
  dialog.run();
}

void KMO_HelpController::showLicense() {
  QWidget* splash = services_.splash(false);
  if (splash && splash->isVisible()) {
    auto* about = qobject_cast<QDialog*>(splash);
    if (about && about->isModal())
      about->done(1);
    else
      splash->hide();
  }
  const QByteArray bytes = resourceBytes(":/EULA.txt", QIODevice::ReadOnly | QIODevice::Text);
  KMO_ScrollDialog dialog(QString::fromLocal8Bit(bytes), QStringLiteral("License and Copyright information"), QString(),
                          services_.window, false, false, 500, 400);
  dialog.setStyleSheet(*services_.dialogStyle);
  dialog.run();
}

void KMO_HelpController::showLog() {
  const QString text = services_.logText ? services_.logText(QStringLiteral("<br/>")) : QString();
  KMO_ScrollDialog dialog(text, QStringLiteral("Debug log"), QString(), services_.window, true, true, 450, 550);
  dialog.run();
}

void KMO_HelpController::revealLog() {
  const QString path = debug_log_path();
  if (path.isEmpty() || !QFileInfo(path).isReadable()) return;
  if (services_.reveal) services_.reveal(path);
}

void KMO_HelpController::showTips() {
  QAction* tipsAction = action("ShowTips");
  if (tipsAction && !tipsAction->isEnabled()) return;
  if (KMO_Tips* tips = services_.tips()) {
    tips->show();
    tips->raise();
    return;
  }
  open_help_document(services_.documentsFolder(), QStringLiteral("Kelmora-UsageTips.pdf"));
}

void KMO_HelpController::tipsClosed() {
  KMO_Tips* tips = services_.tips();
  if (!tips) return;
  services_.prefs->setInt(pref_key::TipsShowAtStartup, tips->startupBox->isChecked() ? 1 : 0);
}

void KMO_HelpController::openSomeURL() {
  QObject* from = sender();
  for (const char* id : {"KelmoraSite", "PDFManual", "OnlineManual", "TechSupport"}) {
    const QString actionId = QString::fromLatin1(id);
    QAction* entry = action(id);
    if (!entry || entry != from) continue;
    if (actionId == QLatin1String("PDFManual"))
      open_help_document(services_.documentsFolder(), QStringLiteral("Kelmora2-Manual.pdf"));
    else
      kmo_open_url(helpSiteUrl(actionId));
    return;
  }
  KMO_ApplicationBeep().beep();
}

void KMO_HelpController::generateShortcutsHTML() {
  const QString folder = private_help_folder();
  if (folder.isEmpty()) return;
  const QString path =
      writeShortcutsTable(folder, *services_.shortcuts, services_.featureSet(), [this](const QString& id) {
        const QAction* entry = services_.actions->value(id);
        return entry && entry->isVisible();
      });
  if (!path.isEmpty()) kmo_open_url(QUrl::fromLocalFile(path));
}

QUrl KMO_HelpController::updateQuery(bool manual) const {
  const QString address = KMO_Settings().value(QLatin1String(update_server_address_key)).toString();
  return buildUpdateQueryUrl(address, *services_.runStats, manual, services_.osVersion);
}

void KMO_HelpController::manualUpdateCheck() {
  const QUrl url = updateQuery(true);
  KMO_UpdateDialog dialog(&updates_, url, services_.window);
  connect(this, &KMO_HelpController::ev_fgUpdatesDownloaded, &dialog, &KMO_UpdateDialog::downloaded);
  if (!url.isEmpty()) updates_.doDownload(url, KMO_UpdateDialog::requestSlot);
  const int result = dialog.exec();
  if (url.isEmpty()) return;
  if (result == KMO_UpdateDialog::OpenPage && dialog.downloadPage.size() >= 2) open_update_page(dialog.downloadPage);
  if (result != KMO_UpdateDialog::Cancelled) rememberUpdateCheckTime();
}

void KMO_HelpController::processBgUpdates(QByteArray body) {
  const QMap<QString, QString> reply = parseDownloadUrl(body);
  if (reply.contains(QStringLiteral("URL"))) {
    KMO_UpdateNotification notification(reply.value(QStringLiteral("VERSION")), services_.window);
    if (notification.exec() == 1) open_update_page(reply.value(QStringLiteral("URL")));
  }
  rememberUpdateCheckTime();
}

void KMO_HelpController::rememberUpdateCheckTime() {
  KMO_Settings("LastUsed").setValue(QStringLiteral("lastUpdatesCheck"),
                                    quint32(QDateTime::currentDateTimeUtc().toSecsSinceEpoch()));
}

void KMO_HelpController::runBgUpdateCheck() {
  if (!services_.started()) return;
  const int frequency = std::min(prefClamped(*services_.prefs, pref_key::UpdatesCheckFrequency), kNeverCheck);
  if (frequency == 0 || frequency == kNeverCheck) return;
  const quint32 last = KMO_Settings("LastUsed").value(QStringLiteral("lastUpdatesCheck"), 0u).toUInt();
  const quint32 now = quint32(QDateTime::currentSecsSinceEpoch());
  if (quint32(last + kCheckIntervalDays[frequency] * 86400u) < now) backgroundCheckUpdates();
}

void KMO_HelpController::backgroundCheckUpdates() {
  // Without an allowed server address the query is empty and nothing is asked.
  const QUrl url = updateQuery(false);
  if (!url.isEmpty()) updates_.doDownload(url, kBackgroundSlot);
}

void KMO_HelpController::someDownloaded(QByteArray data, int kind) {
  if (kind == kBackgroundSlot)
    processBgUpdates(data);
  else if (kind == kManualSlot)
    emit ev_fgUpdatesDownloaded(data);
}
