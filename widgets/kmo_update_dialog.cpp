/*
 * Runs the window of one update check as a small state machine: waiting, then an offer, an "up to
 * date" message or a cancel. It neither starts the request nor connects to the downloader; its
 * user does both, on requestSlot, and passes the body to downloaded. answered_ marks the end of
 * waiting and is set once, by whichever of the reply, the cancel or a refused address comes first.
 */
#include "widgets/kmo_update_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QPushButton>

#include "help/base/update_query.h"
#include "help/base/update_reply.h"
#include "widgets/kmo_updates.h"
#include "widgets/kmo_url_opener.h"

KMO_UpdateDialog::KMO_UpdateDialog(KMO_updates* downloader, const QUrl& url, QWidget* parent)
    : QDialog(parent), downloader(downloader), layout(this), url(url) {
  setMinimumSize(440, 120);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("Kelmora: update check"));
  message = new QLabel(QStringLiteral("Downloading update data...."), this);
  cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  downloadButton = new QPushButton(QStringLiteral("Open download page"), this);
  skipButton = new QPushButton(QStringLiteral("Skip"), this);
  // Cancel, OK and Skip share one cell, so at most one of them may be visible: Cancel has to be
  // hidden before another is shown.
  layout.addWidget(message, 0, 0, 1, 5);
  layout.addWidget(cancelButton, 1, 4);
  layout.addWidget(okButton, 1, 4);
  layout.addWidget(downloadButton, 1, 3);
  layout.addWidget(skipButton, 1, 4);
  okButton->hide();
  downloadButton->hide();
  skipButton->hide();
  const int textWidth = downloadButton->fontMetrics().horizontalAdvance(downloadButton->text());
  // A quarter wider than its text: 160 pixels give 200, and the window then gets a minimum width
  // of 480.
  downloadButton->setMinimumWidth(textWidth * 10 / 8);
  setMinimumWidth(3 * textWidth);
  connect(cancelButton, &QPushButton::pressed, this, &KMO_UpdateDialog::cancelPressed);
  connect(okButton, &QPushButton::pressed, this, &KMO_UpdateDialog::okPressed);
  connect(downloadButton, &QPushButton::pressed, this, &KMO_UpdateDialog::downloadPressed);
  connect(skipButton, &QPushButton::pressed, this, &KMO_UpdateDialog::skipPressed);
  if (!update_address_allowed(url)) {
    // Nothing is asked: say so rather than report the program up to date.
    answered_ = true;
    cancelButton->hide();
    message->setText(QStringLiteral("No update server address is set."));
    okButton->show();
  }
}

KMO_UpdateDialog::~KMO_UpdateDialog() {
  // A cancel in progress finishes before the widgets go.
  if (mutex.tryLock(1000)) mutex.unlock();
}

void KMO_UpdateDialog::downloaded(QByteArray body) {
  if (answered_) return;
  answered_ = true;
  cancelButton->hide();
  const QMap<QString, QString> reply = parseDownloadUrl(body);
  // The "URL" entry alone decides between the two outcomes; "VERSION" is only displayed.
  if (reply.contains(QStringLiteral("URL"))) {
    setWindowTitle(QStringLiteral("Kelmora: new version available"));
    message->setText(
        QStringLiteral("Kelmora update (<b>%1</b>) available.").arg(reply.value(QStringLiteral("VERSION"))));
    downloadButton->show();
    skipButton->show();
    downloadPage = reply.value(QStringLiteral("URL"));
  } else {
    setWindowTitle(QStringLiteral("Kelmora: up to date"));
    message->setText(QStringLiteral("Your Kelmora is up to date"));
    okButton->show();
  }
}

void KMO_UpdateDialog::cancelPressed() {
  QMutexLocker lock(&mutex);
  // The aborted request's empty answer must not turn into "up to date".
  const bool waiting = !answered_;
  answered_ = true;
  // Aborting delivers the empty body before this call returns, so answered_ must be set first. If
  // that body reaches downloaded directly, it arrives with the mutex held; downloaded must not
  // lock it, as the mutex is not recursive. Once a reply is shown there is nothing to abort.
  if (waiting && downloader) downloader->abortDownload(requestSlot);
  done(Cancelled);
}

void KMO_UpdateDialog::downloadPressed() { done(OpenPage); }

void KMO_UpdateDialog::skipPressed() { done(Skipped); }

void KMO_UpdateDialog::okPressed() { done(UpToDate); }

// cancelPressed ends through done and not reject, so this does not call itself.
void KMO_UpdateDialog::reject() { cancelPressed(); }

bool open_update_page(const QString& address) {
  // False stands for a refused address as well as for an opener that failed.
  if (!update_page_allowed(address)) return false;
  return kmo_open_url(QUrl(address, QUrl::TolerantMode));
}
