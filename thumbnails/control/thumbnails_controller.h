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
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

#include "services/kmo_file_list_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/control/thumbnails_list_receiver.h"
#include "thumbnails/control/thumbnails_parts.h"

class KMO_WindowFilmstrip;
class KMO_WindowFilterHost;
class KMO_WindowStatsHost;
class QTimeLine;
class kmo_display_service;
class kmo_image_service;
class kmo_windows_service;

class KMO_ThumbnailsController : public QObject,
                                 public kmo_file_list_service,
                                 private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // A child of `parts.window`, working through `parts`; `images` answers
  // the filmstrip's prefetch and holds the road.
  KMO_ThumbnailsController(const kmo_thumbnails_parts_t& parts, kmo_image_service& images);
  ~KMO_ThumbnailsController() override;
  // The display and the side-by-side windows, made after this controller:
  // the display repaints the shown image when the thumbnail sizes change
  // and writes the sidecar and the fit check marks on leaving the grid; the
  // windows follow the grid switch and the delivered lists.
  void connectServices(kmo_display_service& display, kmo_windows_service& windows);
  // What the opening road's list deliveries reach: the window's and the
  // metadata decoder's side of a delivered list.
  KMO_ThumbnailsListReceiver& listReceiver() { return *list_; }
  // The switch between the grid and the single image the grid commands run.
  KMO_ThumbnailsGridSwitch& gridSwitch() { return *grid_; }

  // The window's side of the filtering and sorting pass and of the
  // statistics recounts: handed over once the thumbnail views, the panels
  // and the restored filter exist, released before the caches and threads end.
  void setHosts(std::unique_ptr<KMO_WindowFilterHost> filter, std::unique_ptr<KMO_WindowStatsHost> stats);
  void releaseHosts();
  // The filmstrip's and grid's requests and place memory, made with the
  // opening road; none before.
  void setFilmstripParts(KMO_WindowFilmstrip* parts);
  KMO_WindowFilterHost* filterHost() const { return filterHost_.get(); }
  KMO_WindowStatsHost* statsHost() const { return statsHost_.get(); }

  // The thumbnail model's check marks, the thumbnail parameters and the
  // sort and filter panel reach this controller; made once they exist.
  void connectSignals();
  // The frames of the window's periodic timeline that drive the metadata
  // progress, the statistics recount, the filtering pass and grid fitting.
  void connectTimeline(QTimeLine* periodic);

 signals:
  // The thumbnails grew past what the thumbnail database stores, after the
  // user changed their size.
  void thumbsDBOutgrown();
  // What the grid commands ask of the opening: the grid's active file
  // opened behind it with the processing lock held, and the open-file
  // dialog.
  void wantRowFileOpened(const QString& path);
  void wantFileDialog();

 public slots:
  // The actions "FolderFilterToggle", "FolderFilterRemember",
  // "FolderFilterRecall" and "BuildThumbs".
  void toggleFileFiltering();
  void rememberCurrentFiltering();
  void recallCurrentFiltering();
  void fetchAllThumbnails();

  // Frames of the periodic timeline.
  void displayMDFetcherProgress(int frame);
  void recalculateGridSizeTimed(int frame);
  // The grid view asks to be laid out again on the next periodic frame.
  void gridWantResize();
  // The grid's size at the last fitting pass, and whether one is due.
  QSize lastGridSize() const { return lastGridSize_; }
  bool gridResizeWanted() const { return gridResizeWanted_; }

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
  // A double click on the empty image view asks for a file, on an image
  // may return to the grid.
  void doubleClickOnView();

 private:
  // The grid switch's mode and switch.
  bool gridShown() const override;
  void switchGrid(bool grid, bool keepFile) override;

  // The list shown, over the thumbnail model.
  QStringList listedPaths() const override;
  int rowOfPath(const QString& path) const override;
  // The grid's caption and the selection commands, as the list receiver
  // sets them for a delivered list.
  void setFolderCaption(const QString& text) override { list_->setFolderCaption(text); }
  void enableFilesSelectionActions(bool on) override { list_->enableFilesSelectionActions(on); }
  // Frames of the periodic timeline: the statistics recount and the
  // filtering pass.
  void recalculateStats(int frame) override;
  void doFilesFilter(int frame) override;

  kmo_image_service& images_;
  kmo_display_service* display_ = nullptr;
  KMO_ThumbnailsListReceiver* list_;
  KMO_ThumbnailsGridSwitch* grid_;
  std::unique_ptr<KMO_WindowFilterHost> filterHost_;
  std::unique_ptr<KMO_WindowStatsHost> statsHost_;
  KMO_WindowFilmstrip* filmstrip_ = nullptr;
  // The grid view's size and cell width at the last fitting pass, and
  // whether the next frame lays the grid out again.
  QSize lastGridSize_{-1, -1};
  int lastGridItemWidth_ = 0;
  bool gridResizeWanted_ = true;
  // Set while fetchAllThumbnails waits for its thumbnails.
  bool fetchingAllThumbnails_ = false;
};
