#pragma once
// The bottom bar: the main window's status bar filled once with 25 items
// (single buttons, labels and groups of buttons), styled from the interface
// style and the bottom-bar font, and fitted to the bar's width by the
// user's layout settings. The record holds every item and every button of
// a group; the widgets are owned by the status bar.
#include <QHash>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <QVector>

#include "app/base/kmo_fontinfo.h"
#include "panels/base/proc_buttons.h"

class KMO_BB_Button;
class KMO_BB_Combo;
class KMO_BB_Container;
class KMO_BB_FixedTextButton;
class KMO_BB_SVGIconButton;
class KMO_BB_TwoWidthLabel;
class KMO_BB_VariableTextButton;
class KMO_Prefs;
class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QWidget;

struct kmo_bottom_bar_t {
  QStatusBar* bar = nullptr;

  KMO_BB_SVGIconButton* openFile = nullptr;
  KMO_BB_Container* fileNavigation = nullptr;
  KMO_BB_SVGIconButton* prevFile = nullptr;
  KMO_BB_VariableTextButton* filePosition = nullptr;
  KMO_BB_SVGIconButton* nextFile = nullptr;
  KMO_BB_TwoWidthLabel* folderName = nullptr;
  KMO_BB_TwoWidthLabel* fileName = nullptr;
  KMO_BB_TwoWidthLabel* fileNameSelected = nullptr;
  KMO_BB_TwoWidthLabel* selectedCount = nullptr;
  KMO_BB_TwoWidthLabel* imageSize = nullptr;
  KMO_BB_Container* rawJpegSelector = nullptr;
  KMO_BB_FixedTextButton* viewRaw = nullptr;           // "R"
  KMO_BB_FixedTextButton* viewInternalJpeg = nullptr;  // "I"
  KMO_BB_FixedTextButton* viewExternalJpeg = nullptr;  // "E"
  KMO_BB_TwoWidthLabel* exifData = nullptr;
  KMO_BB_Container* zoom = nullptr;
  KMO_BB_SVGIconButton* zoomOut = nullptr;
  KMO_BB_VariableTextButton* zoomRatio = nullptr;  // a click fits the image
  KMO_BB_SVGIconButton* zoomIn = nullptr;
  KMO_BB_TwoWidthLabel* loadTime = nullptr;
  KMO_BB_Container* channelSelector = nullptr;
  KMO_BB_FixedTextButton* channelButtons[4] = {};  // "R", "G", "B", "BW"
  KMO_BB_Container* usmButtons = nullptr;
  KMO_BB_FixedTextButton* usm = nullptr;
  KMO_BB_FixedTextButton* focusPeakEdges = nullptr;    // "E"
  KMO_BB_FixedTextButton* focusPeakDetails = nullptr;  // "D"
  KMO_BB_Container* inspectionButtons = nullptr;
  KMO_BB_FixedTextButton* shadowBoost = nullptr;     // "S"
  KMO_BB_FixedTextButton* highlightBoost = nullptr;  // "H"
  KMO_BB_FixedTextButton* linearMode = nullptr;      // "L"
  KMO_BB_Container* exposureControl = nullptr;
  KMO_BB_SVGIconButton* exposureMinus = nullptr;  // reacts on press
  KMO_BB_VariableTextButton* exposureValue = nullptr;
  KMO_BB_SVGIconButton* exposurePlus = nullptr;
  KMO_BB_Container* oeueControl = nullptr;
  KMO_BB_FixedTextButton* overExposure = nullptr;   // "OE"
  KMO_BB_FixedTextButton* underExposure = nullptr;  // "UE"
  KMO_BB_Combo* wbPresets = nullptr;
  KMO_BB_Container* wbTune = nullptr;
  KMO_BB_VariableTextButton* wbTuneButton = nullptr;  // opens the manual white balance
  KMO_BB_Container* contrastCurve = nullptr;
  KMO_BB_SVGIconButton* contrastDown = nullptr;
  KMO_BB_VariableTextButton* contrastValue = nullptr;
  KMO_BB_SVGIconButton* contrastUp = nullptr;
  KMO_BB_Container* rotationControl = nullptr;
  KMO_BB_SVGIconButton* rotateRight = nullptr;  // clockwise
  KMO_BB_VariableTextButton* rotationAngle = nullptr;
  KMO_BB_SVGIconButton* rotateLeft = nullptr;   // counter-clockwise
  KMO_BB_Container* ratingControl = nullptr;
  KMO_BB_Button* ratingButtons[7] = {};  // reject, clear, one to five stars
  KMO_BB_Container* xmpLabelIndicator = nullptr;
  KMO_BB_Button* labelIndicator = nullptr;
  KMO_BB_Container* labelControl = nullptr;
  KMO_BB_Button* labelButtons[6] = {};  // clear, then labels 1 to 5
  KMO_BB_Container* multiwindowButtons = nullptr;
  KMO_BB_SVGIconButton* twoWindows = nullptr;
  KMO_BB_SVGIconButton* fourWindows = nullptr;
  KMO_BB_Container* statusBarButtons = nullptr;
  KMO_BB_SVGIconButton* gridButton = nullptr;  // single file / grid; may be absent
  KMO_BB_SVGIconButton* fullScreen = nullptr;
  KMO_BB_SVGIconButton* filmstrip = nullptr;
  KMO_BB_SVGIconButton* hidePanels = nullptr;
  KMO_BB_SVGIconButton* settingsButton = nullptr;
  QMenu* settingsMenu = nullptr;  // "Customize Kelmora"
  QLabel* stretch = nullptr;      // pushes the last two items to the right edge

  // The rating buttons' icons: stars, and the plain and bold asterisks of
  // the batch display.
  QIcon starIcon;
  QIcon asteriskIcon;
  QIcon boldAsteriskIcon;

  // The 25 items in bar order (without the stretch label); empty before
  // makeStatusBar.
  QVector<QWidget*> items() const;
};

// The main view's scene as the sharpening and focus-peaking buttons reach
// it.
class KMO_ProcScenePort {
 public:
  virtual ~KMO_ProcScenePort() = default;
  // False when there is no initialised scene; else fills `state`.
  virtual bool sceneState(kmo_proc_scene_t& state) = 0;
  // Builds the sharpener's passes from the sharpening preferences.
  virtual void setupSharpener() = 0;
  // Holds the scene at a sharpening level, within the settings it has.
  virtual void setSceneLevel(int level) = 0;
};

// The actions and the submenu the processing buttons keep in step; any may
// be null.
struct kmo_proc_actions_t {
  QAction* screenSharpening = nullptr;
  QAction* focusPeakEdge = nullptr;
  QAction* focusPeakDetails = nullptr;
  QMenu* focusPeakingMenu = nullptr;
};

// What styling and sizing the bar read.
struct kmo_bottom_bar_env_t {
  const KMO_Prefs& prefs;
  const QHash<QString, QString>& style;
  const QString& menuStyleSheet;
  const kmo_fontinfo_t& fonts;
  const QHash<QString, QVariant>& statusBarSettings;
  kmo_proc_actions_t actions = {};
  KMO_ProcScenePort* scene = nullptr;  // null: no scene to ask
};

// The layout settings from "StatusBarItems" of the settings group "Prefs".
QHash<QString, QVariant> initStatusBarSettings();
// Writes the layout settings to "StatusBarItems" of the group "Prefs".
void storeStatusBarSettings(const QHash<QString, QVariant>& settings);
// Sizes the file and folder name, image size, EXIF and load-time labels for
// a text-width behaviour.
void resizeStatusBarLabels(kmo_bottom_bar_t& bb, const QFontMetrics& metrics, int behaviour);
// Builds every item into `bar` (created with `owner` as parent), styles
// them and sizes the white-balance tune button.
void makeStatusBar(kmo_bottom_bar_t& bb, QStatusBar* bar, QWidget* owner, const kmo_bottom_bar_env_t& env);
// Styles and sizes every item from the interface style and fonts.
void setStatusBarStyles(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env);
// The marker colours of the two focus-peaking buttons.
void setProcButtonsStyle(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env);
// The groups' gap allowances from one spacing, and their widths.
void setStatusBarSpacing(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env, int spacing);
// The sharpening and focus-peaking buttons and actions for the preferences
// and the scene's capabilities; sets the sharpener up and holds the scene's
// sharpening level within the allowed levels. Without an initialised scene
// only the sharpening button's style and check follow the preferences.
void setupProcButtons(kmo_bottom_bar_t& bb, const kmo_bottom_bar_env_t& env);
// The tune button's sample text for the white-balance display mode and
// channel count; fewer than 3 channels change nothing.
void setWBButtonWidth(kmo_bottom_bar_t& bb, int mode, int channels, const kmo_fontinfo_t& fonts);
// Shows the items the settings force, then the if-fits items that fit the
// bar's width.
void setStatusBarVisibility(kmo_bottom_bar_t& bb, const QHash<QString, QVariant>& statusBarSettings,
                            bool useXMP, const QFontMetrics& boldMetrics, bool extraDebug);
// Takes every item and the stretch label out of the bar, last first.
void clearStatusBar(kmo_bottom_bar_t& bb);
