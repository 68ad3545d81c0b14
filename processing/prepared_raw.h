#pragma once
// KMO_PreparedRaw: a raw file processed ahead of its display in a spare
// processor. The display's processor takes the result over in one exchange
// when it is asked for the same file with the same inputs (settings,
// preferences, white balance, image); any difference leaves it to process
// the file itself. A plain class: every call runs in the caller's thread.
#include <QString>

#include "processing/raw_processor.h"

class KMO_PreparedRaw {
 public:
  explicit KMO_PreparedRaw(KMO_Prefs* prefs) : spare_(prefs) {}
  KMO_PreparedRaw(const KMO_PreparedRaw&) = delete;
  KMO_PreparedRaw& operator=(const KMO_PreparedRaw&) = delete;

  // Processes `file` from its decoder with the settings `shown` holds now,
  // as shown.processFile(raw, nullptr, showIndex, wb, noRender) would, and
  // keeps the result. Releases the decoder's cache slot as processFile does.
  // True when the file was processed without error.
  bool prepare(const QString& file, CorvidData_wrapper* raw, const KMO_RawProcessor& shown,
               const xmp_whitebalance_t& wb, int showIndex, bool noRender);

  // When the prepared file is `file` and `shown` asks for it with the inputs
  // it was prepared with, hands the prepared result to `shown` (which gives
  // up its own open file) and returns true. Otherwise false, and nothing
  // changes in `shown`. Either way nothing stays prepared.
  bool takeInto(KMO_RawProcessor& shown, const QString& file, const xmp_whitebalance_t& wb, int showIndex,
                bool noRender);

  // Forgets the prepared file; its slice memory stays for the next one.
  void drop();

  bool holds() const { return held_; }
  const QString& file() const { return file_; }
  // The spare processor, holding the prepared file while holds().
  KMO_RawProcessor& processor() { return spare_; }

 private:
  KMO_RawProcessor spare_;
  QString file_;
  KMO_RawProcessor::processing_inputs_t inputs_;
  bool held_ = false;
};
