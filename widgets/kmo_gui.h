#pragma once
// The main window's interface record: pointers to the central stack, the
// view grid, the seven side panels, the thumbnail-grid area with its header
// bar and message label, and the dialogs that live as long as the window.
// It owns nothing: every widget it points to is a Qt child of the main
// window. Besides the pointers it carries the operations that treat the
// side panels as a group.
#include <QMap>
#include <QRect>
#include <QString>
#include <QVector>

#include "panels/kmo_bottom_bar.h"

class KMO_DateRangeEdit;
class KMO_DockWidget;
class KMO_DND_Label;
class KMO_ExifWindow;
class KMO_Filmstrip;
class KMO_Folders;
class KMO_GI_XMPWindow;
class KMO_HistogramWindow;
class KMO_Settings;
class KMO_SetManualWB;
class KMO_SortFilterPanel;
class KMO_StatsWindow;
class KMO_Tips;
class KMO_ViewGrid;
class KMO_XMP_Feedback;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

struct kmo_gui_t {
  QStackedWidget* centralStack = nullptr;  // page 0 the view grid, page 1 the grid container
  KMO_ViewGrid* viewGrid = nullptr;
  KMO_GI_XMPWindow* xmpWindow = nullptr;            // "Window_XMP"
  KMO_SortFilterPanel* sortFilterWindow = nullptr;  // "Window_SortFilter"
  KMO_ExifWindow* exifWindow = nullptr;             // "Window_EXIF"
  KMO_HistogramWindow* histogramWindow = nullptr;   // "Window_Histogram"
  KMO_StatsWindow* statsWindow = nullptr;           // "Window_Stats"
  KMO_Filmstrip* filmstripWindow = nullptr;         // "Window_Filmstrip"
  KMO_Folders* foldersWindow = nullptr;             // "Window_Folders"
  QWidget* gridContainer = nullptr;                 // "gridContainer"
  QStackedWidget* gridStack = nullptr;  // page 0 the thumbnail grid, page 1 the message label
  KMO_DND_Label* gridMessageLabel = nullptr;
  // The bar above the thumbnail grid.
  QWidget* gridHeader = nullptr;
  QVBoxLayout* gridContainerLayout = nullptr;
  QHBoxLayout* gridHeaderLayout = nullptr;
  QLabel* gridHeaderLabel1 = nullptr;
  QLabel* gridHeaderLabel2 = nullptr;
  QPushButton* gridParamsButton = nullptr;  // "Thumbnail display parameters"
  KMO_Tips* tips = nullptr;
  KMO_SetManualWB* manualWBDialog = nullptr;
  KMO_XMP_Feedback* xmpFeedback = nullptr;
  KMO_DateRangeEdit* dateRangeEdit = nullptr;
  // The primary view's remembered centre; -1, -1 while none is remembered.
  double rememberedViewCenter[2] = {-1.0, -1.0};
  // The bottom bar's items and its three rating icons.
  kmo_bottom_bar_t bottomBar;

  // The panels in the order their stored lists use: XMP, EXIF, histogram,
  // statistics, filmstrip, folders, sort and filter; null for a panel not
  // made yet.
  QVector<KMO_DockWidget*> persistencePanels() const;
  // Gives each panel its floating opacity stored under `name` in the open
  // group; nothing changes when none is stored.
  void loadOpacity(KMO_Settings& settings, const QString& name);
  // Gives each panel the user's shown or hidden choice stored under `key`
  // in the open group (eight ";"-joined flags, the first a constant); a
  // panel without a stored flag keeps its state. With `foldersHidden` the
  // folders panel starts hidden whatever was stored.
  void loadVisibility(KMO_Settings& settings, const QString& key, bool foldersHidden);
  // Places each floating panel named in `geometries` (object name ->
  // rectangle) as a window of its own at its rectangle.
  void restoreFloatingGeometryMap(const QMap<QString, QRect>& geometries);
  // Object name to geometry of each panel that floats as a window of its own.
  QMap<QString, QRect> floatingGeometryMap() const;
  // Writes the panels' opacities (thousandths) and the user's wish to see
  // each panel as ";"-joined texts under "oxs_" + `name` in the open group.
  void storeOpacity(KMO_Settings& settings, const QString& name) const;
  void storeVisibility(KMO_Settings& settings, const QString& name) const;

  // The hide-all command: docked panels are hidden; floating ones by `mode`
  // (0 all, 1 those over `area`, other values none).
  void hideAll(const QRect& area, int mode);
  void restoreAllVisibility();
  // Shows or hides, for `cause`, the floating panels over `area`.
  void showHideFloating(const QRect& area, int show, int cause);
  void hideAllGrid(const QRect& area);
  void restoreGridVisibility(const QRect& area);

  // Message area 0 lies over the image, 1 over the thumbnail grid. A text
  // wider than eight ninths of the central area is shown only when forced.
  void showMessage(const QString& text, int area, int pointSize, bool force);
  void hideMessage(int area);

 private:
  // The panels in the order the program hides and restores them.
  QVector<KMO_DockWidget*> programHidePanels() const;
};
