#pragma once
// The window of an update check the user asked for: it waits for the reply
// with a Cancel button, then either offers the new release's download page
// or says that the program is up to date. Cancel and Escape abort the
// request, so that a reply arriving later changes nothing.
#include <QByteArray>
#include <QDialog>
#include <QGridLayout>
#include <QMutex>
#include <QString>
#include <QUrl>

class KMO_updates;
class QLabel;
class QPushButton;

class KMO_UpdateDialog : public QDialog {
  Q_OBJECT
 public:
  // The request slot of the check the user asked for.
  static constexpr int requestSlot = 1;
  // Result codes.
  enum { Cancelled = 0, OpenPage = 1, Skipped = 2, UpToDate = 3 };

  // `downloader` is not owned. An address that makes no request (none set,
  // or not https) shows that no update server is set instead of waiting.
  KMO_UpdateDialog(KMO_updates* downloader, const QUrl& url, QWidget* parent);
  ~KMO_UpdateDialog() override;

  KMO_updates* downloader;
  QGridLayout layout;
  QLabel* message = nullptr;
  QPushButton* downloadButton = nullptr;  // "Open download page"
  QPushButton* skipButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* okButton = nullptr;
  QMutex mutex;
  QUrl url;
  // The download page the reply named; empty until then.
  QString downloadPage;

 public slots:
  // The reply body (empty when the request failed); ignored once the
  // dialog was cancelled or has shown a reply.
  void downloaded(QByteArray body);
  void cancelPressed();
  void downloadPressed();
  void skipPressed();
  void okPressed();
  // Escape and the window's close request cancel like the Cancel button.
  void reject() override;

 private:
  bool answered_ = false;
};

// Opens a download page that the update server named, through the program's
// opener, only when its address is https; whether it was handed over.
bool open_update_page(const QString& address);
