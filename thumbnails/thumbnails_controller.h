#pragma once
// The thumbnail list's controller: the commands on its file filter and the
// fetching of a whole folder's thumbnails, the sort and filter panel's
// requests, the periodic filtering pass, statistics recount, metadata
// progress and grid fitting, and the thumbnail sizes of the grid and the
// filmstrip.
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include "services/kmo_file_list_service.h"
#include "thumbnails/base/kmo_thumb_model.h"

class KMO_MainWindow;
class kmo_image_service;
class QTimeLine;

class KMO_ThumbnailsController : public QObject, public kmo_file_list_service {
  Q_OBJECT

 public:
  // Made with the window whose thumbnail controller, panels, filter and
  // statistics hosts it works through; `images` answers the filmstrip's
  // prefetch.
  KMO_ThumbnailsController(KMO_MainWindow& window, kmo_image_service& images);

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

 private:
  KMO_MainWindow& w;
  kmo_image_service& images_;
  // The grid view's cell width at the last fitting pass.
  int lastGridItemWidth_ = 0;
  // Set while fetchAllThumbnails waits for its thumbnails.
  bool fetchingAllThumbnails_ = false;
};
