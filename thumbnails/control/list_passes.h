#pragma once
// The thumbnail list's passes on the frames of the periodic timeline: the
// metadata progress of the sort and filter panel, the statistics recount
// and the deferred filtering and sorting pass. The statistics follow the
// displayed list and its check marks as the context announces them.
#include <QObject>

#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailHosts;

class KMO_ListPasses : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // The recount and the filtering pass run on the hosts of `hosts`.
  KMO_ListPasses(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailHosts& hosts, QObject* parent);

 public slots:
  void displayMDFetcherProgress(int frame);
  void recalculateStats(int frame);
  void doFilesFilter(int frame);

 private:
  const KMO_ThumbnailHosts& hosts_;
};
