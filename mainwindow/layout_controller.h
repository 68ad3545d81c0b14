#pragma once
// The window's layout commands: the side panels' show-and-hide commands,
// hiding and showing them all, their default places, the keyboard focus for
// the folder tree, the favourites, the filmstrip and the grid, full screen,
// minimising, the return command, the bottom bar's making, styling, fitting
// and editor, and the feeds of the histogram and statistics panels.
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QRect>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

#include "services/layout_ports.h"

struct kmo_fontinfo_t;
struct kmo_gui_t;
class folders_data_t;
struct kmo_interface_style_t;
class KMO_DockWidget;
class KMO_MainWindow;
class KMO_Prefs;
class KMO_RawProcessor;
class QAction;
class QMainWindow;
class QMenu;
class thumbnail_data_t;
struct kmo_window_state_t;

class KMO_LayoutController : public QObject,
                             public KMO_InfoPanelsPort,
                             public KMO_BarLayoutPort,
                             public KMO_ReturnStepsPort {
  Q_OBJECT

 public:
  // What the layout commands work through; each object outlives the
  // controller.
  struct services_t {
    QMainWindow* window = nullptr;                       // its docks, bar and screen state change
    kmo_gui_t* gui = nullptr;                            // the panels, the bottom bar, the central area
    const KMO_Prefs* prefs = nullptr;
    const QMap<QString, QAction*>* actions = nullptr;    // action id -> action
    const QMap<int, QMenu*>* submenus = nullptr;         // menu place -> submenu
    thumbnail_data_t* thumbnails = nullptr;              // the grid and the filmstrip views
    folders_data_t* folders = nullptr;                   // the folder tree's view
    const kmo_fontinfo_t* fonts = nullptr;
    const kmo_interface_style_t* style = nullptr;        // style tables and sheets
    // The side panels in their stored order; hiding them for the hide-all
    // command (floating ones by `mode` over `area`) and showing them again.
    std::function<QVector<KMO_DockWidget*>()> panels;
    std::function<void(const QRect& area, int mode)> hideAllPanels;
    std::function<void()> restoreAllPanels;
    std::function<bool()> gridShown;                     // the thumbnail grid fills the central area
    std::function<void()> turnGrid;                      // between the grid and the single image
    std::function<void(bool enabled, const QString& text)> setReturnCommand;
    std::function<void()> repaintImage;                  // the primary image window repainted
    std::function<void()> updateZoomTexts;               // the bar's zoom and cursor texts
    std::function<void()> refitBarOnNextResize;          // the next resize fits the bar whatever its size
    std::function<void()> cancelManualWB;                // the manual white balance given up
    std::function<void()> showShownFolderInTree;         // the tree goes to the shown or opened folder
    std::function<void()> setupPrimarySharpener;         // the primary scene's sharpener from the preferences
    std::function<void()> showNoLabel;                   // the label indicator and buttons without a label
    std::function<KMO_RawProcessor*()> rawProcessor;     // the main view's processor, null before it exists
    std::function<int()> shownImageIndex;                // which of the processor's images is shown (0 to 2)
    std::function<bool()> displayGridMode;               // the display controls act on the grid
    std::function<int()> channelMask;                    // the primary window's channel choice
    std::function<float()> effectiveExposure;            // the exposure correction in force
  };

  explicit KMO_LayoutController(services_t services, QObject* parent = nullptr);
  ~KMO_LayoutController() override;

  // The bottom bar (mainwindow/layout_bottom_bar.cpp): its layout settings
  // from the store, its items made into the window's status bar, their
  // styles, sizes and spacing, the processing buttons, the white-balance
  // tune button's width for a display mode and channel count (fewer than 3
  // channels change nothing), and taking the items out at close.
  void initStatusBarSettings();
  void makeStatusBar();
  void setStatusBarStyles();
  void setProcButtonsStyle() override;
  void setStatusBarSpacing(int spacing);
  void setupProcButtons() override;
  void setWBButtonWidth(int mode, int channels) override;
  void clearStatusBar();
  int statusBarItem(const QString& key) const override;
  void restyleStatusBar() override;
  // The label indicator without a label; the label buttons coloured.
  void showBottomBarLabels();

  // The information panels (mainwindow/layout_info_panels.cpp): the
  // histogram and the exposure statistics from the raw processor after a
  // display, an exposure or an image change, and dimmed while the next
  // file opens.
  void updateHistogram() override;
  void updateStatsWindow() override;
  void dimInformationPanels() override;

  // The return command's steps, after the grid came on screen or left it.
  void gridEntered() override;
  void gridLeft() override;
  QList<int> returnSteps() const override { return returnSteps_; }

 public slots:
  // The panels' show-and-hide commands. The information panels and the
  // sort and filter panel follow their own actions; the filmstrip and the
  // folders panel are also turned by the bottom bar.
  void histogramOnOff();
  void exifWindowOnOff();
  void statsWindowOnOff();
  void xmpWindowOnOff();
  void filmstripOnOff();
  void foldersOnOff();
  void filterWindowOnOff();
  // Hides the panels (and, as the preferences say, the bottom bar), or
  // shows them again, after the "HideAll" action's check mark.
  void hideAllWindows();
  // Every panel docked again in its default place and shown.
  void resetDockPositions();
  // The bottom bar's filmstrip button follows the panel.
  void filmstripVisibilityChanged(bool visible);
  // Keyboard focus to a panel's list.
  void setFocusToFolders();
  void setFocusToFavoriteFolders();
  void setFocusToGrid();
  void setFocusToFilmstrip();
  // Full screen on or off; a step of the return command.
  void fullScreen();
  // Closes the manual white-balance panel, or undoes the last step into
  // full screen or into a single image opened from the grid.
  void returnFromSomething();
  void minimize();
  // The bottom bar's editor; accepted choices are fitted and stored.
  void runStatusBarEdit();
  // Shows the items the settings force, then the if-fits items that fit.
  void setStatusBarVisibility() override;
  // The folder tree's limit: the filter bar and its commands follow it.
  void foldersFilteringChanged(bool on, const QString& path);

 private:
  QAction* action(const char* id) const;
  // Runs `f` with the bar's environment: the preferences, styles, fonts,
  // layout settings, the processing actions and the primary scene.
  void withBottomBarEnv(const std::function<void(const struct kmo_bottom_bar_env_t&)>& f);

  services_t s_;
  // The return command's steps, last first to undo.
  QList<int> returnSteps_;
  // The bottom bar's layout settings: each item's mode and the text behaviour.
  QHash<QString, QVariant> statusBarSettings_;
};

// The window's layout controller over its panels, bar and state
// (mainwindow/layout_controller_make.cpp).
KMO_LayoutController* makeLayoutController(KMO_MainWindow& window, const kmo_window_state_t& state);
