/*
 * Requests thumbnails for a range of files and shows a progress dialog, with the run itself left
 * to KMO_ThumbnailFetch, which works through the port defined here. The port's requestThumbnails
 * picks the range and queues the files; remaining then counts those still without an outcome.
 * Whether the thumbnail database is in use settles both list and range: the whole full list with
 * it, a stretch of the displayed list around the active row without it. Both counts depend on that
 * choice, so requestThumbnails has to come first.
 */
#include "thumbnails/control/thumbnail_fetch_command.h"

#include <QApplication>
#include <QDateTime>
#include <QFontMetrics>
#include <QMutexLocker>
#include <QProgressDialog>

#include <algorithm>
#include <climits>
#include <memory>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "metadata/kmo_metadata_decoder.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/base/kmo_thumbnail_fetch.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// Metadata bits that mark a thumbnail outcome, good or bad.
constexpr unsigned kThumbOutcomeBits = 0x3c80;
// The request: metadata and the thumbnail; to the urgent queue, clearing it.
constexpr unsigned kFetchMask = 158;
constexpr unsigned kFetchQueueFlags = 0x1004;
// Equals 7 x 1048576; the division by 10 where it is used makes that 0.7 MiB for each unit of the
// cache setting.
constexpr quint64 kSeventyPercentOfMiB = 7340032;
constexpr int kEventSliceMs = 50;
constexpr int kDialogWidthInW = 40;

class WindowThumbnailFetchPort : public KMO_ThumbnailFetchPort {
 public:
  WindowThumbnailFetchPort(QWidget& parent, const KMO_Prefs& prefs, thumbnail_data_t& data)
      : parent_(parent), prefs_(prefs), data_(data) {}

  int requestThumbnails() override {
    KMO_ThumbModel* model = data_.model;
    databaseMode_ = prefInt(prefs_, pref_key::p_ThumbnailDatabaseUse) > 0;
    if (databaseMode_) {
      range_ = QPoint(0, model->fullList.size() - 1);
    } else {
      const QSize a = data_.decoder->thumbSize, b = data_.decoder->secondSize;
      const quint64 perFile = std::max<quint64>(
          1, 4ull * quint64(std::max(0, a.width() * a.height()) + std::max(0, b.width() * b.height())));
      // With a clamped setting of 100 and sizes of 200 x 150 and 100 x 50, a file takes 140000,
      // and 73400320 / 140000 + 2 gives 526 files.
      const quint64 count =
          quint64(prefClamped(prefs_, pref_key::ThumbnailCacheSize2)) * kSeventyPercentOfMiB / 10 / perFile +
          2;
      const QModelIndex active = data_.activeIndex();
      const qint64 activeRow = active.isValid() ? active.row() : 0;
      // About two fifths of the stretch lie before the active row: with 526 files and active row
      // 1000, the start is 1000 - 210 = 790 and the last row 1315, if the list is that long. Near
      // the top the start stops at 0.
      const qint64 start = std::max<qint64>(0, activeRow - qint64(count / 5) * 2);
      const qint64 end =
          std::min<qint64>(start + qint64(std::min<quint64>(count, INT_MAX)), model->rowCount()) - 1;
      range_ = QPoint(int(start), int(end));
    }
    const QList<DualFileInfo> files =
        KMO_ThumbModel::getItemsForRange_gen(list(), range_, databaseMode_, kThumbOutcomeBits, false);
    if (!files.isEmpty()) data_.decoder->decodeFiles(files, kFetchMask, kFetchQueueFlags);
    return files.size();
  }

  void openDialog(int listed) override {
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Fetching thumbnails"),
                                                QStringLiteral("Cancel"), 1, listed, &parent_);
    dialog_->setWindowFlags(dialog_->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    dialog_->setMinimumWidth(kDialogWidthInW *
                             QFontMetrics(dialog_->font()).horizontalAdvance(QLatin1Char('w')));
    dialog_->show();
  }

  void closeDialog() override {
    if (dialog_) dialog_->hide();
    dialog_.reset();
  }

  int pendingThumbnailJobs() override { return data_.decoder->pendingThumbnailJobs(); }
  void processEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents, kEventSliceMs); }
  // A dialog the user closed counts as cancelled, and so does one not yet opened. QProgressDialog
  // by default also hides itself when its value reaches the maximum, and the answer is then true
  // as well.
  bool cancelled() override { return !dialog_ || dialog_->wasCanceled() || !dialog_->isVisible(); }
  void cancelThumbnailJobs() override { data_.decoder->cancelThumbnailJobs(); }

  // The range is cut to the list's present size, which may have shrunk since the request. A row
  // without metadata counts as left, as does one whose record has none of the outcome bits.
  int remaining() override {
    const QList<fileInfoData>& rows = list();
    int left = 0;
    const int last = std::min(range_.y(), rows.size() - 1);
    for (int row = std::max(0, range_.x()); row <= last; ++row) {
      const fileInfoData& r = rows[row];
      if (r.metadata.isNull() || (r.metadata->flags & kThumbOutcomeBits) == 0) ++left;
    }
    return left;
  }

  void setProgress(int value) override {
    if (dialog_) dialog_->setValue(value);
  }
  qint64 nowMs() override { return QDateTime::currentMSecsSinceEpoch(); }

 private:
  const QList<fileInfoData>& list() const {
    return databaseMode_ ? data_.model->fullList : data_.model->displayedList;
  }

  QWidget& parent_;
  const KMO_Prefs& prefs_;
  thumbnail_data_t& data_;
  bool databaseMode_ = false;
  QPoint range_;
  std::unique_ptr<QProgressDialog> dialog_;
};

}  // namespace

KMO_ThumbnailFetchCommand::KMO_ThumbnailFetchCommand(const kmo_thumbnails_parts_t& parts,
                                                     kmo_image_service& images, QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), images_(images) {}

void KMO_ThumbnailFetchCommand::fetchAllThumbnails() {
  if (!images_.road() || !context.listModel() || !thumbnailData->decoder) return;
  const KMO_OpeningState& state = images_.road()->state();
  // Either folder is enough to go on; with both empty there is nothing to fetch for.
  if (state.currentFolder.isEmpty() && state.openedFolder.isEmpty()) return;
  WindowThumbnailFetchPort port(window, prefs, *thumbnailData);
  KMO_ThumbnailFetch(fetchingAllThumbnails_).run(port);
}

#include "moc_thumbnail_fetch_command.cpp"
