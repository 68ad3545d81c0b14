#pragma once
// The interface state of a run as the settings store keeps it: a plain
// record the main window fills from its panels, views and dialogs, and the
// writer that puts it into the group "LastUsed" (plus the recent lists at
// the top level and two preferences). A part of the interface that does not
// exist is an empty optional, and its keys are left as they were.
#include <QByteArray>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "thumbnails/base/filter_settings.h"

class QSettings;

// One thumbnail view's display options (the filmstrip and the grid share
// the layout; only the grid stores its margin).
struct thumbnail_view_state_t {
  int width = 0;
  bool square = false;
  int filenames = 0;
  int rating = 0;
  unsigned tooltipMode = 0;
  bool showIcons = false;
  int exifFields = 0;
  int exifDisplay = 0;
  bool showLocked = false;
  int hMargin = 0;
};

struct folders_panel_state_t {
  bool favoritesVisible = false;
  // The favourites and the folders panel are both shown: the splitter
  // between them is stored.
  bool storeSplitter = false;
  QByteArray splitter;
  std::optional<QStringList> favorites;
  QString pathFilter;
};

// The folder tree's switches; "FoldersUseHScrollBar" comes from the panel.
struct folder_tree_state_t {
  bool enableDrop = false;
  bool enableEdit = false;
  bool enableExpand = false;
  bool systemFiles = false;
  bool icons = false;
  bool cutNames = false;
  bool useHScrollBar = false;
  bool mediaMonitoring = false;
  bool naturalSort = false;
  bool reverseSort = false;
};

struct rename_dialog_state_t {
  bool completer = false;
  bool useLastUsed = false;
  bool useLastUsedSingle = false;  // both use-last-used boxes are checked
  QString lastPattern;
  QStringList history;
  bool extended = false;
};

// The rename dialog's settings as the last run stored them, which set the
// dialog up when it is made.
struct rename_dialog_setup_t {
  QStringList history;
  bool completer = false;
  bool extended = false;
  bool useLastUsed = false;
  bool useLastUsedSingle = false;
  QString lastPattern;
};

// The rating and label panel's menus as check states, in menu order.
struct xmp_panel_state_t {
  QVector<bool> titleLines;
  QVector<bool> descriptionLines;
  QVector<bool> moveAfter;
};

struct stats_panel_state_t {
  bool alwaysCorrection = false;
  bool inColor = false;
  bool displayCount = false;
  int lines = 0;
};

struct sort_panel_state_t {
  unsigned sortOrder = 0;
  unsigned options = 0;
  QStringList expanded;
};

// The display modes of the image view.
struct view_modes_state_t {
  unsigned benchmarkSettings = 0;
  int channelMask = 0;
  unsigned focusPeakMode = 0;
  bool boostShadows = false;
  bool boostHighlights = false;
  bool linearMode = false;
  int screenSharpening = -1;
  bool exposureCorrection = false;
  bool overExposure = false;
  bool underExposure = false;
  bool gridRawRead = false;
  int overlayGrid = -1;
};

struct program_state_t {
  bool allPanelsHidden = false;
  bool gridMode = false;
  QStringList recentFiles;
  QStringList recentFolders;
  bool fullScreen = false;
  bool maximized = false;
  QByteArray dockLayout;
  QMap<QString, QRect> floatingPanels;
  filterSettings activeFilter;
  filterSettings disabledFilter;
  filterSettings savedFilter;
  QRect currentGeometry;
  QRect normalGeometry;
  // Per panel in the stored order: shown by the user; absent panels are empty.
  QVector<std::optional<bool>> panelShown;
  QVector<std::optional<float>> panelOpacity;
  std::optional<folders_panel_state_t> foldersPanel;
  std::optional<thumbnail_view_state_t> filmstrip;
  thumbnail_view_state_t grid;
  std::optional<folder_tree_state_t> folderTree;
  QString workingFolder;
  std::optional<bool> subfolderCompleter;
  std::optional<rename_dialog_state_t> renameDialog;
  std::optional<xmp_panel_state_t> xmpPanel;
  std::optional<stats_panel_state_t> statsPanel;
  std::optional<int> lockedHistogramHeight;
  std::optional<QByteArray> exifHeader;
  QString dateRanges;
  std::optional<sort_panel_state_t> sortPanel;
  view_modes_state_t view;
  // The image shown for the current file, and the one remembered at start.
  int currentImageIndex = -1;
  int rememberedImageIndex = -1;
  std::optional<int> lastTip;
  int tipsShowAtStartup = 0;
  unsigned multiWindowLock = 0;
};

// The three file filters ("folderFilterActive", "folderFilterDisabled",
// "folderFilterSaved" as four-text lists) and the saved filter's ids as
// "FilesFilter".
void writeFileFilters(QSettings& store, const filterSettings& active, const filterSettings& disabled,
                      const filterSettings& saved);
// "FileSortOrder", "SortPanelOptions" and "SortPanelExpanded".
void writeSortPanel(QSettings& store, const sort_panel_state_t& sort);

// The rename dialog's stored settings ("RenameHistoryList",
// "RenameCompleterEnabled", ...) from `lastUsed`, open on "LastUsed".
rename_dialog_setup_t readRenameDialogSetup(const QSettings& lastUsed);
// The state a rename dialog set up with `setup` holds: what the closing
// writes back for a dialog never made. It takes the history only with
// completion on, and the single-file box counts only with its use-last-used
// box checked.
rename_dialog_state_t renameDialogStateOf(const rename_dialog_setup_t& setup);

// Writes `state`: `lastUsed` is open on the group "LastUsed" and is left
// there; `top` is a store at the top level, flushed once the recent lists
// are in it.
void writeProgramState(QSettings& lastUsed, QSettings& top, const program_state_t& state);
