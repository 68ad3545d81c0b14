/*
 * Runs a file through a spare processor ahead of need and later swaps the outcome into the
 * processor on display. Each preparation drops the previous one, records the shown processor's
 * inputs in inputs_ and processes in spare_; takeInto() goes ahead only if the inputs asked for
 * then still equal that record. While running_ is true the worker writes spare_ and workerResult_,
 * so the calling thread must pass through settle() before it touches either.
 */
#include "processing/prepared_raw.h"

// oneTBB before Qt's keywords: Qt's "emit" would break its headers.
#pragma push_macro("emit")
#undef emit
#include <tbb/task_group.h>

#include "processing/base/slice_loops.h"
#pragma pop_macro("emit")

#include <QDebug>

#include "decode/corvid_data_wrapper.h"

// The task group hands the work to its thread and back through oneTBB,
// which the thread sanitizer cannot see; the hand-over states both ends.
struct KMO_PreparedRaw::Worker {
  tbb::task_group group;
  kmo_SliceLoopHandOver handOver;
};

KMO_PreparedRaw::KMO_PreparedRaw(KMO_Prefs* prefs)
    : spare_(prefs), prefs_(prefs), worker_(std::make_unique<Worker>()) {}

// The worker uses this object and its task group, so it must end before any member is destroyed.
KMO_PreparedRaw::~KMO_PreparedRaw() { settle(); }

bool KMO_PreparedRaw::process(CorvidData_wrapper* raw, JpegItem* item, const xmp_whitebalance_t& wb,
                              int showIndex, bool noRender) {
  spare_.takeSettings(inputs_);
  if (spare_.processingInputs(wb, showIndex, noRender) != inputs_) {
    // The slice side could not follow (the spare still holds an image).
    spare_.clearData();
    // clearData() zeroes the image flags, and with no image held setMaxTileSide() accepts a new
    // slice side, so this second attempt can take.
    spare_.takeSettings(inputs_);
  }
  const int result = spare_.processFile(raw, item, showIndex, wb, noRender);
  if (result != 0 || !spare_.holdsDecodedImage()) {
    spare_.clearData();
    return false;
  }
  return true;
}

bool KMO_PreparedRaw::prepare(const QString& file, CorvidData_wrapper* raw, const KMO_RawProcessor& shown,
                              const xmp_whitebalance_t& wb, int showIndex, bool noRender) {
  return prepareFrom(file, raw, nullptr, shown, wb, showIndex, noRender);
}

bool KMO_PreparedRaw::prepareImage(const QString& file, JpegItem* item, const KMO_RawProcessor& shown,
                                   const xmp_whitebalance_t& wb, int showIndex) {
  return prepareFrom(file, nullptr, item, shown, wb, showIndex, false);
}

bool KMO_PreparedRaw::prepareFrom(const QString& file, CorvidData_wrapper* raw, JpegItem* item,
                                  const KMO_RawProcessor& shown, const xmp_whitebalance_t& wb, int showIndex,
                                  bool noRender) {
  drop();
  if (!raw && !item) return false;
  inputs_ = shown.processingInputs(wb, showIndex, noRender);
  if (!process(raw, item, wb, showIndex, noRender)) return false;
  file_ = file;
  // Reached only on success; after a failure drop() has already left held_ false and file_ empty.
  held_ = true;
  fromImage_ = item != nullptr;
  return true;
}

void KMO_PreparedRaw::prepareInBackground(const QString& file, CorvidData_wrapper* raw,
                                          const KMO_RawProcessor& shown, const xmp_whitebalance_t& wb,
                                          int showIndex, bool noRender,
                                          std::function<void(int tiles, int side)> cpuLayoutKnown) {
  // Comes before the callback is stored, because settling an earlier run clears
  // spare_.cpuLayoutKnown.
  drop();
  if (!raw) return;
  spare_.cpuLayoutKnown = std::move(cpuLayoutKnown);
  inputs_ = shown.processingInputs(wb, showIndex, noRender);
  // The worker reads a copy of the preferences: the caller's may change
  // meanwhile. The copy holds what inputs_ holds, so the comparison at the
  // take-over sees the preferences of the preparation.
  if (prefs_) {
    workerPrefs_ = std::make_unique<KMO_Prefs>(*prefs_);
    workerPrefs_->strings = inputs_.prefStrings;
    workerPrefs_->ints = inputs_.prefInts;
    workerPrefs_->floats = inputs_.prefFloats;
    spare_.prefs = workerPrefs_.get();
  }
  file_ = file;
  running_ = true;
  workerResult_ = false;
  workerEnded_.store(false, std::memory_order_release);
  kmo_SliceLoopHandOver& handOver = worker_->handOver;
  handOver.release(handOver.start);
  // wb is captured by value since the caller's reference may be gone when the task runs; raw is
  // only a pointer and must outlive the task.
  worker_->group.run([this, raw, wb, showIndex, noRender, &handOver] {
    handOver.acquire(handOver.start);
    workerResult_ = process(raw, nullptr, wb, showIndex, noRender);
    // Processing gives the slot back; a refused preparation must too.
    raw->unlockProcessing(QStringLiteral("Processed ahead"));
    handOver.release(handOver.done);
    // Stored last, so whoever sees true finds the result written and the slot given back.
    workerEnded_.store(true, std::memory_order_release);
  });
}

void KMO_PreparedRaw::settle() {
  if (!running_) return;
  worker_->group.wait();
  worker_->handOver.acquire(worker_->handOver.done);
  running_ = false;
  spare_.cpuLayoutKnown = nullptr;
  // The spare must leave the private copy before reset() frees it, or its prefs would dangle.
  spare_.prefs = prefs_;
  workerPrefs_.reset();
  held_ = workerResult_;
  if (!held_) file_.clear();
}

bool KMO_PreparedRaw::takeInto(KMO_RawProcessor& shown, const QString& file, const xmp_whitebalance_t& wb,
                               int showIndex, bool noRender, bool fromImage) {
  settle();
  if (!held_ || file != file_ || fromImage != fromImage_) {
    drop();
    return false;
  }
  // For example, an exposureShift of 0 at preparation and 0.5 now makes the two differ.
  if (shown.processingInputs(wb, showIndex, noRender) != inputs_) {
    qDebug() << "Prepared file" << file << "processed again: the settings changed";
    drop();
    return false;
  }
  if (spare_.sliceMemory.sliceSize != shown.sliceMemory.sliceSize) {
    drop();
    return false;
  }
  if (fromImage_)
    shown.exchangeOpenImage(spare_);
  else
    shown.exchangeOpenFile(spare_);
  // After the exchange the spare holds what shown had open; dropping it returns those slices to
  // the spare's pools.
  drop();
  return true;
}

void KMO_PreparedRaw::drop() {
  settle();
  held_ = false;
  fromImage_ = false;
  file_.clear();
  // clearData() does not touch the slices, so they go back to the pools first, ready for the next
  // preparation.
  for (SubImage_data& image : spare_.images) image.sliced.release(spare_.sliceMemory);
  spare_.clearData();
}
