#pragma once
// The main window: the hub that owns the settings, caches, processors and
// panels. Its member functions live in files named for their topic.
#include <QHash>
#include <QMainWindow>
#include <QString>

#include "app/base/kmo_fontinfo.h"
#include "app/kmo_keyact.h"
#include "app/kmo_logger.h"
#include "app/base/kmo_prefs.h"
#include "app/kmo_slideshow.h"

class QCloseEvent;
class QPalette;

class KMO_MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // The graphics modes the entry point may choose; only OpenGL 2.1+ is used.
  enum KMO_GraphicsMode : int { OpenGL21 = 2 };

  explicit KMO_MainWindow(bool noCommandLine = true, int graphicsMode = OpenGL21, bool startupLogging = false,
                          int argc = 0, char** argv = nullptr, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_MainWindow() override;

  // Processor features (mainwindow_cpu.cpp).
  static void initCPU();
  // Refuses processors without SSE3: a message, then the event loop exits with 1.
  void checkCPU();
  static bool isFC16();
  static bool isAVX2();
  // The "UseAVX2" switch (initially on).
  static void setAVX2Switch(int value);

  // The raw decoders' option word from the live preferences (derived_settings.cpp).
  quint32 corvidFlags() const;

  // Start-up path and working folder (startup_paths.cpp).
  void setStartupFile(const QString& path);
  static QString getHomeDir();
  void setWorkDir();

  // Run statistics (run_statistics.cpp): fills runStats from the store.
  void readRunStats();

  KMO_Prefs prefs;
  KMO_Logger logger;
  kmo_keyact_t keyact;
  kmo_fontinfo_t fonts;
  kmo_slideshow_t slideshow;
  quint32 prefsLoadReport = 0;

  int graphicsMode = OpenGL21;
  // 0 while constructing, 1 after the deferred start-up, -1 once closing.
  int initialised = 0;
  QString startupPath;
  bool runStartupOptions = false;
  // Raw decoding may be switched off by the preferences ("-enableraw" clears it).
  bool disableRawAllowed = true;
  bool folderOpenedSinceStart = false;
  QWidget* splash = nullptr;
  // "d", "w", "m", "t": normal closes today, in 7 days, in 30 days, in all.
  QHash<QString, qint32> runStats;

 public slots:
  // The deferred start-up, queued by the application object.
  void programInit(qint64 startTime);
  void setSplashPalete(const QPalette& palette);
  void aStateChanged(Qt::ApplicationState state);
  void asleep();
  void awake();
  void openDroppedFolder(const QString& path, int flags);
  void openDroppedFile(const QString& path, int row, unsigned flags);

 protected:
  void closeEvent(QCloseEvent* event) override;
};
