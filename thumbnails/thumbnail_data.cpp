// Building and tearing down the thumbnail area.
#include "thumbnails/thumbnail_data.h"

#include <QDebug>
#include <QListView>
#include <QEasingCurve>
#include <QTimeLine>

#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_film_strip_item.h"
#include "thumbnails/kmo_thumb_view.h"

namespace {

// The decoder's thumbnail sizes and their memory budget.
const QSize decoderThumbSize(150, 133);
const QSize decoderSecondSize(60, 40);
constexpr int decoderBudgetKB = 102400;

// The cache-cleanup clock: 11 frames in 10 s, about one trim a second.
constexpr int cleanupPeriodMs = 10000;
constexpr int cleanupFrames = 11;

}  // namespace

// Both views show the same model, but each has its own options. Views and delegates receive the
// addresses of the params members, so these members have to stay in place while the views are in
// use.
thumbnail_data_t::thumbnail_data_t(KMO_Context& context, uint decoderOptions, uint shiftClickRangeStart,
                                   uint shiftClickExpand, const QSize& printSize,
                                   KMO_ThreadController* threads, KMO_Shortcuts* shortcuts, QWidget* parent)
    : QObject(parent),
      folderStats(this),
      gridParams(true, true, 10, 12, parent),
      filmstripParams(false, false, 3, 3, parent),
      shiftClickRangeStart(shiftClickRangeStart),
      shiftClickExpand(shiftClickExpand != 0),
      context_(context) {
  // Stays set while views and model are wired together, so that slots testing the flag ignore
  // signals arriving before both views are ready.
  initializing = true;

  filmstripView = new KMO_ThumbView(&filmstripParams, shortcuts, parent);
  connect(filmstripView, &KMO_ThumbView::ev_mouseclick, this, &thumbnail_data_t::ev_mouseclick);
  filmstripView->setObjectName("Filmstrip");
  gridView = new KMO_ThumbView(&gridParams, shortcuts, parent);
  connect(gridView, &KMO_ThumbView::ev_mouseclick, this, &thumbnail_data_t::ev_mouseclick);
  gridView->setObjectName("Grid");
  gridView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

  model = new KMO_ThumbModel(parent);
  connect(model, &KMO_ThumbModel::dataChanged, this, &thumbnail_data_t::raiseCurrentFileChangedSignal);

  filmstripView->setModel(model);
  filmstripView->setItemDelegate(new KMO_FilmStripItem(&filmstripParams, filmstripView));
  connect(&filmstripParams, &thumb_params_t::paramsChanged, model, &KMO_ThumbModel::signalSizeChanged);

  gridView->setModel(model);
  gridView->setItemDelegate(new KMO_FilmStripItem(&gridParams, gridView));
  gridView->setViewMode(QListView::IconMode);
  gridView->setResizeMode(QListView::Adjust);
  gridView->setFlow(QListView::LeftToRight);
  gridView->setLayoutMode(QListView::SinglePass);
  connect(&gridParams, &thumb_params_t::paramsChanged, model, &KMO_ThumbModel::signalSizeChanged);

  // Both views feed the same slots, which receive only an index; since the model is shared, that
  // index means the same file whichever view sent it.
  for (KMO_ThumbView* view : {gridView, filmstripView}) {
    connect(view, &KMO_ThumbView::itemCLK, this, &thumbnail_data_t::thumbIndexChanged);
    connect(view, &KMO_ThumbView::itemPrevSelect, this, &thumbnail_data_t::moveToPrevSelect);
    connect(view, &KMO_ThumbView::itemNextSelect, this, &thumbnail_data_t::moveToNextSelect);
    connect(view, &KMO_ThumbView::itemDCL, this, &thumbnail_data_t::thumbActivated);
    connect(view, &KMO_ThumbView::itemCheckChanged, this, &thumbnail_data_t::itemCheckedUnchecked);
    connect(view, &KMO_ThumbView::itemShiftClicked, this, &thumbnail_data_t::itemShiftClicked);
  }
  initializing = false;

  decoder = new KMO_MetadataDecoder(decoderThumbSize, decoderSecondSize, decoderBudgetKB, decoderOptions,
                                    printSize, threads, parent);
  connect(decoder, &KMO_MetadataDecoder::metadataDecoded, model, &KMO_ThumbModel::updateMetadata);
  connect(decoder, &KMO_MetadataDecoder::invalidateAll, model, &KMO_ThumbModel::invalidateAllSlot);
  connect(decoder, &KMO_MetadataDecoder::invalidateList, model, &KMO_ThumbModel::invalidateListSlot);

  cleanupTimeline = new QTimeLine(cleanupPeriodMs, this);
  // A loop count of 0 makes the timeline repeat until it is stopped.
  cleanupTimeline->setLoopCount(0);
  // Linear progress spaces the ticks evenly, about 10000 / 11 = 909 ms apart. The default curve
  // starts and ends slowly and would bunch them in the middle of each round.
  cleanupTimeline->setEasingCurve(QEasingCurve::Linear);
  cleanupTimeline->setFrameRange(0, cleanupFrames);
  connect(cleanupTimeline, &QTimeLine::frameChanged, this, &thumbnail_data_t::cacheCleanup);
  cleanupTimeline->start();
}

thumbnail_data_t::~thumbnail_data_t() {
  // Signals arriving while the members go are ignored from here on.
  initializing = true;
  // The timeline is a child object and is deleted only by the QObject base destructor, after the
  // members are gone. Stopping it here keeps a tick from reaching cacheCleanup during that time.
  if (cleanupTimeline) cleanupTimeline->stop();
  thumbq.clear();
}

// Callers return at once when this answers true. If both flags are set, the log names closing as
// the reason; the destructor sets only `initializing`, so calls dropped during teardown may be
// logged as initializing.
bool thumbnail_data_t::dropWhileInitializing(const char* call) const {
  if (!initializing && !closing) return false;
  qDebug() << "thumbnail_data_t:" << call << (closing ? "ignored while closing" : "ignored while initializing");
  return true;
}
