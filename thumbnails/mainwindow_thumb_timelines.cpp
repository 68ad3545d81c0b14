// The thumbnail list's work on the main window's periodic timeline: the
// metadata reading progress.
#include "app/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/metadata_progress.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumbnail_data.h"

namespace {

// The progress row of the sort and filter panel, fed from the window's
// thumbnail controller.
class WindowMetadataProgress : public KMO_MetadataProgressPort {
 public:
  explicit WindowMetadataProgress(KMO_MainWindow& window) : w(window) {}
  bool startupComplete() const override { return w.initialised > 0; }
  bool progressReady() const override {
    return w.gui.sortFilterWindow && w.thumbnailData && w.thumbnailData->model && w.thumbnailData->decoder;
  }
  int fileCount() const override { return w.thumbnailData->model->fullList.size(); }
  int metadataPending() const override { return w.thumbnailData->decoder->pendingMetadataJobs(); }
  int thumbnailsPending() const override { return w.thumbnailData->decoder->pendingThumbnailJobs(); }
  int thumbnailsRequested() const override { return w.thumbnailData->thumbnailsRequested; }
  void setProgressData(int files, int metadata, int requested, int thumbnails) override {
    w.gui.sortFilterWindow->setProgressData(files, metadata, requested, thumbnails);
  }

 private:
  KMO_MainWindow& w;
};

}  // namespace

void KMO_MainWindow::displayMDFetcherProgress(int frame) {
  WindowMetadataProgress port(*this);
  ::displayMDFetcherProgress(frame, port);
}
