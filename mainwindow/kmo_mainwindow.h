#pragma once
// The main window: lays out the panels, docks and bottom bar, keeps its
// geometry and interface state, and holds the window-wide objects and the
// feature controllers the composition root makes during its construction.
// What the features see of it is KMO_Window (window/).
#include <functional>

#include "mainwindow/kmo_composition.h"
#include "window/kmo_window.h"

class KMO_FileContextMenus;
class KMO_ViewInput;
struct kmo_screen_ratio_t;

class KMO_MainWindow : public KMO_Window {
  Q_OBJECT

 public:
  explicit KMO_MainWindow(bool noCommandLine = true, int graphicsMode = OpenGL21, bool startupLogging = false,
                          int argc = 0, char** argv = nullptr, QWidget* parent = nullptr,
                          Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_MainWindow() override;

  // The composition root's calls that make the window-wide objects and the
  // feature controllers; set once by the program before any window is made.
  static void setComposition(const kmo_composition_t& composition);
  // Whether a construction step could not make one of its objects; the
  // program then ends with exit code 1 without showing the window.
  bool constructionFailed() const;
  // Test code only: the window's state the controllers change, for setting
  // a test up (preferences, styles, messages) before the code under test runs.
  kmo_window_state_t stateForTest();

  // ---- The feature controllers (null until the composition root made them) ----
  KMO_OpeningController* openingController() const;
  KMO_HelpController& help() const;
  KMO_BrowseModesController* browseModesController() const;
  KMO_ThumbnailsController* thumbnailsController() const;
  KMO_FoldersController* foldersController() const;
  KMO_CullingController* cullingController() const;
  KMO_FileOpsController* fileOpsController() const;
  KMO_DisplayController* displayController() const;
  KMO_WindowsController* windowsController() const;
  KMO_LifecycleController* lifecycleController() const;
  KMO_LayoutController* layoutController() const;
  KMO_PrefsController* prefsController() const;

  // ---- What only the composition root hands over ----
  // The window-wide objects and switches the composition root hands to the
  // controllers it makes.
  kmo_window_root_t root() const;

  // ---- The layout ----
  // The window's size at the last bottom-bar fitting; forgetting it makes
  // the next resize fit the bar again.
  QSize lastHandledSize() const;
  void refitBarOnNextResize();
  // Test code only: the size at the last bottom-bar fitting.
  void setLastHandledSizeForTest(const QSize& size);

  // ---- Start-up paths, derived settings ----
  quint32 corvidFlags() const;
  void setStartupFile(const QString& path);
  void setWorkDir();
  void makeSplash(bool logStartup, int graphicsMode, bool withOkButton);
  void connectFileNameCache();
  // The return command's enabled state and its text (unchanged when empty).
  void setReturnCommand(bool enabled, const QString& text);
  void forceImageRefresh_ex(bool force);

 public slots:
  void setSplashPalette(const QPalette& palette);
  void updateAll();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  // The dock and tool-bar areas offer no context menu.
  QMenu* createPopupMenu() override;

 private:
  friend class KMO_WindowConstruction;
  // The feature controllers the composition root made (each null until
  // then) and the window's state they change, both held by the window.
  const kmo_controllers_t& controllers_;
  const kmo_window_state_t state_;
  // Whether a construction step could not make one of its objects.
  bool constructionFailed_ = false;
  // The file context menus of the thumbnails and the image windows.
  KMO_FileContextMenus* fileMenus_ = nullptr;
  // The views' mouse commands and navigation keys.
  KMO_ViewInput* viewInput_ = nullptr;
  // The window's size at the last bottom-bar fitting.
  QSize lastHandledSize_{-1, -1};
  void startupLog(const char* line) const;
  // Ends the timelines and background threads and releases the caches in
  // dependency order; run once, by the destructor.
  void releaseComponents(bool processingLockHeld);
};
