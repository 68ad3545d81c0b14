#pragma once
// The application object: holds the main window, turns the command line into
// the start-up folder or file and receives the system's open-document events.
#include <QApplication>
#include <QStringList>
#include <QVector>

#include <atomic>

#include "app/base/launch_receiver.h"
#include "app/base/share_context_start.h"
#include "mainwindow/kmo_mainwindow.h"

class KMO_App : public QApplication {
  Q_OBJECT

 public:
  // Open-document events of one kind closer than this to the last are ignored.
  static constexpr qint64 openEventQuietMs = 2000;

  // `launchSocket`: this desktop's socket, when this launch got it
  // (launch_handover::claimSocket); the program then serves it.
  KMO_App(int& argc, char** argv, int graphicsMode, bool startupLogging, qint64 startTime,
          const launch_handover::claimed_socket_t& launchSocket = {}, int flags = ApplicationFlags);
  ~KMO_App() override;

  int exec();
  bool event(QEvent* e) override;
  // Sees the main window's close: from then on launches are told that this
  // program is closing.
  bool eventFilter(QObject* watched, QEvent* e) override;

  // Handles one open-document event for `path` at `nowMs` (ms since epoch).
  void openDocument(const QString& path, qint64 nowMs);

  static QString osArch();
  static QVector<int> osVersionNumbers();
  static QString osVersion();

  // The command line sorted into readable folders and files (options skipped).
  struct command_line_t {
    QStringList folders;
    QStringList files;
  };
  static command_line_t readCommandLine(int argc, char** argv);

  // The quiet periods of open-document events: a folder event is handled
  // when more than openEventQuietMs passed since the last folder event and
  // restarts both periods; a file event only looks at and restarts its own.
  struct open_event_times_t {
    qint64 lastFolder = 0;
    qint64 lastFile = 0;
    bool admitFolder(qint64 nowMs);
    bool admitFile(qint64 nowMs);
  };

  static KMO_App* _instance;

  KMO_MainWindow& mainWindow() { return window_; }

 private:
  void chooseStartupTarget(command_line_t& paths);
  void hideSplash();
  // A path a later launch on this desktop handed over: an open-document
  // event, and the window comes to the front. A path that does not exist
  // is named in a box.
  void openLaunchedPath(const QString& path);
  void setProgramIcon();

  open_event_times_t eventTimes_;
  // Serves the socket from before the window is made, so that a launch
  // during the start finds this program.
  KMO_LaunchReceiver launches_;
  bool listening_;
  // Made before the window is built (its GL contexts share with it from
  // their start); ended after it.
  KMO_ShareContextStart shareContext_;
  KMO_MainWindow window_;
  std::atomic<qint32> _appleDropped{0};
};
