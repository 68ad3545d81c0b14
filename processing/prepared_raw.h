#pragma once
// KMO_PreparedRaw: a file processed ahead of its display in a spare
// processor: a raw file from its decoder, or a lone image (JPEG, PNG, TIFF,
// HEIF) from the non-RAW cache's decoded slot. The display's processor
// takes the result over in one exchange when it is asked for the same file
// with the same inputs (settings, preferences, white balance, image); any
// difference leaves it to process the file itself. Calls come from one
// thread; the processing itself runs in that thread, or on a oneTBB worker
// for prepareInBackground, which every other call waits for first.
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

#include "processing/raw_processor.h"
#include "vocab/kmo_prefs.h"

class KMO_PreparedRaw {
 public:
  explicit KMO_PreparedRaw(KMO_Prefs* prefs);
  ~KMO_PreparedRaw();
  KMO_PreparedRaw(const KMO_PreparedRaw&) = delete;
  KMO_PreparedRaw& operator=(const KMO_PreparedRaw&) = delete;

  // Processes `file` from its decoder with the settings `shown` holds now,
  // as shown.processFile(raw, nullptr, showIndex, wb, noRender) would, and
  // keeps the result. Releases the decoder's cache slot as processFile does.
  // True when the file was processed without error.
  bool prepare(const QString& file, CorvidData_wrapper* raw, const KMO_RawProcessor& shown,
               const xmp_whitebalance_t& wb, int showIndex, bool noRender);
  // The same for a lone image decoded in the non-RAW cache's slot `item`,
  // as shown.processFile(nullptr, item, showIndex, wb, false) would process
  // it. The slot stays lent to the caller, who gives it back.
  bool prepareImage(const QString& file, JpegItem* item, const KMO_RawProcessor& shown,
                    const xmp_whitebalance_t& wb, int showIndex);

  // The same processing on a oneTBB worker: the inputs are taken from
  // `shown` now, the preferences as a copy of their own, so that `shown` and
  // the preferences stay free for the caller meanwhile. `raw` must stay
  // lent until the next call. Every other call waits for the worker first;
  // the result then counts as prepare's would. `raw` is given back to its
  // cache once processed, as prepare gives it back.
  // `cpuLayoutKnown`, when set, is called on the worker as the spare
  // processor's own (KMO_RawProcessor::cpuLayoutKnown) for this preparation.
  void prepareInBackground(const QString& file, CorvidData_wrapper* raw, const KMO_RawProcessor& shown,
                           const xmp_whitebalance_t& wb, int showIndex, bool noRender,
                           std::function<void(int tiles, int side)> cpuLayoutKnown = {});
  // True while a background preparation has not been waited for.
  bool inBackground() const { return running_; }
  // True once the background preparation's worker has ended: settle() then
  // does not wait.
  bool workerEnded() const { return workerEnded_.load(std::memory_order_acquire); }
  // Waits for the background preparation, if any, and takes its result.
  void settle();

  // When the prepared file is `file`, made from the same source (a decoded
  // image of the non-RAW cache when `fromImage`, else a raw decoder), and
  // `shown` asks for it with the inputs it was prepared with, hands the
  // prepared result to `shown` (which gives up its own open file) and
  // returns true. Otherwise false, and nothing changes in `shown`. Either
  // way nothing stays prepared.
  bool takeInto(KMO_RawProcessor& shown, const QString& file, const xmp_whitebalance_t& wb, int showIndex,
                bool noRender, bool fromImage = false);

  // Forgets the prepared file; its slice memory stays for the next one.
  void drop();

  // holds() without waiting: false while a background preparation has not
  // been waited for.
  bool holdsSettled() const { return !running_ && held_; }
  bool holds() {
    settle();
    return held_;
  }
  const QString& file() {
    settle();
    return file_;
  }
  // The file prepared, or being prepared on the worker, without waiting.
  const QString& target() const { return file_; }
  // The spare processor, holding the prepared file while holds().
  KMO_RawProcessor& processor() {
    settle();
    return spare_;
  }

 private:
  // prepare and prepareImage: from `raw` or from `item`.
  bool prepareFrom(const QString& file, CorvidData_wrapper* raw, JpegItem* item, const KMO_RawProcessor& shown,
                   const xmp_whitebalance_t& wb, int showIndex, bool noRender);
  // Processes `raw` or `item` in the spare with inputs_ taken; true when it
  // holds the result.
  bool process(CorvidData_wrapper* raw, JpegItem* item, const xmp_whitebalance_t& wb, int showIndex,
               bool noRender);

  KMO_RawProcessor spare_;
  KMO_Prefs* prefs_;  // the preferences the spare reads outside a background run
  QString file_;
  KMO_RawProcessor::processing_inputs_t inputs_;
  bool held_ = false;
  bool fromImage_ = false;  // made from a decoded image of the non-RAW cache
  // The background run: its worker, the preferences it reads, its result.
  struct Worker;
  std::unique_ptr<Worker> worker_;
  std::unique_ptr<KMO_Prefs> workerPrefs_;
  bool running_ = false;
  bool workerResult_ = false;
  std::atomic<bool> workerEnded_{false};
};
