#include "processing/prepared_raw.h"

#include <QDebug>

bool KMO_PreparedRaw::prepare(const QString& file, CorvidData_wrapper* raw, const KMO_RawProcessor& shown,
                              const xmp_whitebalance_t& wb, int showIndex, bool noRender) {
  drop();
  if (!raw) return false;
  inputs_ = shown.processingInputs(wb, showIndex, noRender);
  spare_.takeSettings(inputs_);
  if (spare_.processingInputs(wb, showIndex, noRender) != inputs_) {
    // The slice side could not follow (the spare still holds an image).
    spare_.clearData();
    spare_.takeSettings(inputs_);
  }
  const int result = spare_.processFile(raw, nullptr, showIndex, wb, noRender);
  if (result != 0 || !spare_.holdsDecodedImage()) {
    spare_.clearData();
    return false;
  }
  file_ = file;
  held_ = true;
  return true;
}

bool KMO_PreparedRaw::takeInto(KMO_RawProcessor& shown, const QString& file, const xmp_whitebalance_t& wb,
                               int showIndex, bool noRender) {
  if (!held_ || file != file_) {
    drop();
    return false;
  }
  if (shown.processingInputs(wb, showIndex, noRender) != inputs_) {
    qDebug() << "Prepared file" << file << "processed again: the settings changed";
    drop();
    return false;
  }
  if (spare_.sliceMemory.sliceSize != shown.sliceMemory.sliceSize) {
    drop();
    return false;
  }
  shown.exchangeOpenFile(spare_);
  drop();
  return true;
}

void KMO_PreparedRaw::drop() {
  held_ = false;
  file_.clear();
  for (SubImage_data& image : spare_.images) image.sliced.release(spare_.sliceMemory);
  spare_.clearData();
}
