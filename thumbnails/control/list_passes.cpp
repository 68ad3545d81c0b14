/*
 * Runs the periodic work on the thumbnail list and tells the statistics host about changes of the
 * list and its check marks. Each frame slot hands its frame number on, the progress slot to a free
 * function through a small port, the other two to the window's hosts. Hosts are looked up at the
 * call, so frames and announcements that come while a host is absent are dropped, not queued.
 */
#include "thumbnails/control/list_passes.h"

#include "context/kmo_context.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/metadata_progress.h"
#include "thumbnails/control/thumbnail_hosts.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"
#include "window/kmo_window_stats_host.h"

namespace {

// The progress row of the sort and filter panel, fed from the thumbnail
// list and its metadata decoder.
class WindowMetadataProgress : public KMO_MetadataProgressPort {
 public:
  explicit WindowMetadataProgress(const kmo_thumbnails_parts_t& parts) : w(parts) {}
  bool startupComplete() const override { return w.initialised > 0; }
  // The members below follow these pointers without a check, so they may be called only after this
  // has returned true.
  bool progressReady() const override {
    return w.gui.sortFilterWindow && w.context.listModel() && w.thumbnailData->decoder;
  }
  int fileCount() const override { return w.context.listModel()->fullList.size(); }
  int metadataPending() const override { return w.thumbnailData->decoder->pendingMetadataJobs(); }
  int thumbnailsPending() const override { return w.thumbnailData->decoder->pendingThumbnailJobs(); }
  int thumbnailsRequested() const override { return w.thumbnailData->thumbnailsRequested; }
  void setProgressData(int files, int metadata, int requested, int thumbnails) override {
    w.gui.sortFilterWindow->setProgressData(files, metadata, requested, thumbnails);
  }

 private:
  const kmo_thumbnails_parts_t& w;
};

}  // namespace

// Qt calls directly connected slots in the order of their connection, so this object has to be
// built before the file commands connect theirs; otherwise they would read statistics not yet
// updated.
KMO_ListPasses::KMO_ListPasses(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailHosts& hosts,
                               QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), hosts_(hosts) {
  // The statistics follow the list and its check marks first: the file
  // commands, which answer the same announcements after them, read the
  // checked files' statistics.
  connect(&context, &KMO_Context::listChanged, this, [this](uint what) {
    if (hosts_.stats()) hosts_.stats()->listChanged(what);
  });
  connect(&context, &KMO_Context::selectionChanged, this,
          [this](int, KMO_SELECTION_CHANGED_FLAGS flags, const QSet<QString>& added,
                 const QSet<QString>& removed) {
            if (hosts_.stats()) hosts_.stats()->selectionChanged(int(flags), added, removed);
          });
}

void KMO_ListPasses::displayMDFetcherProgress(int frame) {
  // The port refers to this object's parts and lasts for this call only. The leading :: on the
  // call below is needed, since the bare name would find this member function.
  WindowMetadataProgress port(*this);
  ::displayMDFetcherProgress(frame, port);
}

void KMO_ListPasses::recalculateStats(int frame) {
  if (hosts_.stats()) hosts_.stats()->recalculateStats(frame);
}

void KMO_ListPasses::doFilesFilter(int frame) {
  if (hosts_.filter()) hosts_.filter()->doFilesFilter(frame);
}

#include "moc_list_passes.cpp"
