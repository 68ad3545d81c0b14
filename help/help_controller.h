#pragma once
// The Help menu's controller: the About window, the what's-new page, the
// supported cameras, the agreement, the debug log, the tips, the documents
// and site pages, the table of actions and keys, and the update check with
// its background timeline.
#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

#include "widgets/kmo_updates.h"

class KMO_Prefs;
class KMO_Shortcuts;
class KMO_Tips;
class QAction;
class QTimeLine;
class QWidget;

class KMO_HelpController : public QObject {
  Q_OBJECT

 public:
  // What the Help menu works through; each object outlives the controller.
  struct services_t {
    QWidget* window = nullptr;                            // the dialogs' parent
    KMO_Prefs* prefs = nullptr;
    const QMap<QString, QAction*>* actions = nullptr;     // action id -> action
    const KMO_Shortcuts* shortcuts = nullptr;             // the keys of the table of actions
    const QHash<QString, qint32>* runStats = nullptr;     // sent with the update query
    const QString* dialogStyle = nullptr;                 // the dialogs' style sheet
    std::function<quint32()> featureSet;                  // the optional features in force
    std::function<QDir()> documentsFolder;                // the PDFs and scripts beside the program
    std::function<QWidget*(bool make)> splash;            // the splash window; made on demand when `make`
    std::function<KMO_Tips*()> tips;                      // the tips window, null when not made
    std::function<bool()> started;                        // the window has finished its start
    std::function<QString(const QString& separator)> logText;  // the debug log's lines
    std::function<void(const QString& path)> reveal;      // shows a file in the file manager
    QString osVersion;                                    // sent with the update query
  };

  explicit KMO_HelpController(services_t services, QObject* parent = nullptr);
  ~KMO_HelpController() override;

  // Starts the background update check's timeline and, when a check is due,
  // a check five seconds later.
  void startUpdateCheck(quint64 lastCheckSecs);
  // Stops the update check's timeline (at close).
  void stopUpdateCheck();
  QTimeLine* updateCheckTimeline() const { return updateCheckTimeline_.get(); }

  // A background check's reply: offers the download page when the reply
  // names one; the check time is recorded in any case.
  void processBgUpdates(QByteArray body);
  // Stores the current time as "lastUpdatesCheck".
  static void rememberUpdateCheckTime();
  // The update check's request on the server address setting; empty when
  // no address (or one other than https) is set.
  QUrl updateQuery(bool manual) const;

 signals:
  // The reply of the update check the user asked for, to its open window.
  void ev_fgUpdatesDownloaded(QByteArray body);

 public slots:
  // Commands of the Help menu.
  void showAbout();
  void showWhatsNew();
  void showCameraList();
  void showLicense();
  void showLog();
  void revealLog();
  void showTips();
  void openSomeURL();
  void generateShortcutsHTML();
  void manualUpdateCheck();
  // The tips window closing: its start-up box becomes "TipsShowAtStartup".
  void tipsClosed();
  // The update check's timeline frame: a background check when one is due.
  void runBgUpdateCheck();
  void backgroundCheckUpdates();
  // A reply of the downloader, by its request slot.
  void someDownloaded(QByteArray data, int kind);

 private:
  QAction* action(const char* id) const;

  services_t services_;
  KMO_updates updates_;
  std::unique_ptr<QTimeLine> updateCheckTimeline_;
};
