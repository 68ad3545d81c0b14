#pragma once
// The thumbnail list's controller: the commands on its file filter and the
// fetching of a whole folder's thumbnails, the sort and filter panel's
// requests, the periodic filtering pass, statistics recount, metadata
// progress and grid fitting, the thumbnail sizes of the grid and the
// filmstrip, the switch between the thumbnail grid and the single image
// with the grid's raw reading, and the file-name filter command.
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

#include "services/kmo_file_list_service.h"
#include "thumbnails/base/kmo_thumb_model.h"

class KMO_MainWindow;
class KMO_WindowFilterHost;
class KMO_WindowStatsHost;
class kmo_image_service;
class QTimeLine;
class kmo_display_service;

class KMO_ThumbnailsController : public QObject, public kmo_file_list_service {
  Q_OBJECT

 public:
  // The work of other features that switching the grid starts, handed over
  // by the composition root. An unset entry does nothing.
  struct services_t {
    // The side-by-side windows: their controls on or off, back to one
    // window, and the copy-settings buttons following the shown image.
    std::function<void(bool enabled)> enableMultiWindowControls;
    std::function<void()> leaveMultiWindowMode;
    std::function<void()> enableCopySettingsButtons;
    // The XMP buttons' remembered states are forgotten.
    std::function<void()> clearXMPButtonsCache;
    // Opening: the thumbnail views changed, a file opened as if dropped
    // (path, its row, opening flags), and the open-file dialog.
    std::function<void(bool doPrefetch)> filmstripViewChanged;
    std::function<void(const QString& path, int row, unsigned flags)> openDroppedFile;
    std::function<void()> openFile;
    // The display: the current file's sidecar written, and a display
    // action's check mark set.
    std::function<void(unsigned flags)> writeFullXMP;
    std::function<void(const QString& id, bool checked)> setActionCheckedIfChanged;
  };

  // Made with the window whose thumbnail controller, panels, filter and
  // statistics hosts it works through; `images` answers the filmstrip's
  // prefetch.
  KMO_ThumbnailsController(KMO_MainWindow& window, kmo_image_service& images, services_t services = {});
  ~KMO_ThumbnailsController() override;
  // The display, made after this controller: repaints the shown image when
  // the thumbnail sizes change.
  void connectServices(kmo_display_service& display) { display_ = &display; }

  // The window's side of the filtering and sorting pass and of the
  // statistics recounts: made once the thumbnail views, the panels and the
  // restored filter exist, released before the caches and threads end.
  bool makeHosts();
  void releaseHosts();
  KMO_WindowFilterHost* filterHost() const { return filterHost_.get(); }
  KMO_WindowStatsHost* statsHost() const { return statsHost_.get(); }

  // Grid mode: the thumbnail grid fills the central area.
  bool gridShown() const;
  // Switches the central area to the grid or to the single image; the
  // commands, the bottom bar, the panels and the focus follow. Leaving the
  // grid without `keepFile` shows the grid's active file.
  void switchGrid(bool grid, bool keepFile);

  // The thumbnail model's check marks, the thumbnail parameters and the
  // sort and filter panel reach this controller; made once they exist.
  void connectSignals();
  // The frames of the window's periodic timeline that drive the metadata
  // progress, the statistics recount, the filtering pass and grid fitting.
  void connectTimeline(QTimeLine* periodic);

  // The list shown, over the thumbnail model.
  QStringList listedPaths() const override;
  int rowOfPath(const QString& path) const override;

 signals:
  // The thumbnails grew past what the thumbnail database stores, after the
  // user changed their size.
  void thumbsDBOutgrown();

 public slots:
  // The actions "FolderFilterToggle", "FolderFilterRemember",
  // "FolderFilterRecall" and "BuildThumbs".
  void toggleFileFiltering();
  void rememberCurrentFiltering();
  void recallCurrentFiltering();
  void fetchAllThumbnails();

  // Frames of the periodic timeline.
  void displayMDFetcherProgress(int frame);
  void recalculateStats(int frame) override;
  void doFilesFilter(int frame) override;
  void recalculateGridSizeTimed(int frame);

  // The sort and filter panel's requests and the check marks' changes.
  void editDateRange(unsigned code, const QPoint& globalPosition);
  void filterByNameSet(const QString& text, bool invert);
  void filterByNameCleared();
  void filterOptionsChanged(unsigned oldOptions, unsigned newOptions);
  void selectionUpdateStats(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                            QSet<QString> removed);

  // The thumbnail sizes the metadata decoder makes for the grid and the
  // filmstrip follow their parameters; the manual form may offer to empty
  // the thumbnail database.
  void thumbnailSizeChanged();
  void thumbnailSizeChangedManual();
  void filmstripSizeChanged();

  // The actions "ToggleFSGrid", "ToggleGridView", "ToggleSingleView" (and
  // the bottom bar's grid button), "GridRawRead" (and the histogram's
  // statistics button) and "FolderFilterFilterByName".
  void turnGrid();
  void switchGridRawRead();
  void turnFilenameFilter();
  // A thumbnail activated in the grid shows its image; a double click on
  // the empty image view asks for a file, on an image may return to the grid.
  void thumbActivated(const QString& path);
  void doubleClickOnView();

 private:
  // Whether the filmstrip panel leaves the window in grid mode, from
  // "GridHideFilmstripPanel" and where the panel is docked.
  bool gridHidesFilmstrip() const;
  // Brings the fit actions and the view's fit mode in line after leaving
  // the grid onto the image that stayed open.
  void alignZoomAfterGrid();

  KMO_MainWindow& w;
  kmo_image_service& images_;
  kmo_display_service* display_ = nullptr;
  services_t services_;
  std::unique_ptr<KMO_WindowFilterHost> filterHost_;
  std::unique_ptr<KMO_WindowStatsHost> statsHost_;
  // The grid view's cell width at the last fitting pass.
  int lastGridItemWidth_ = 0;
  // Set while fetchAllThumbnails waits for its thumbnails.
  bool fetchingAllThumbnails_ = false;
};
