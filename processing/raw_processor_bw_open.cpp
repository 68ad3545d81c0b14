// Opening a monochrome raw file: gray slices, the decoder's slot released
// as soon as the samples are converted, then the levels of the data and the
// first rendering.
#include <sys/time.h>

#include <QDebug>

#include "processing/raw_processor.h"
#include "vocab/cpu_features.h"

namespace {

double millisecondsSince(const timeval& start) {
  timeval end;
  gettimeofday(&end, nullptr);
  return static_cast<double>(end.tv_sec - start.tv_sec) * 1000.0 +
         static_cast<double>(end.tv_usec - start.tv_usec) / 1000.0;
}

}  // namespace

// Returns 0 on success, 2 when the slices cannot be allocated, 3 for a null or incompatible
// source, or else the code of the rendering. Each path with a non-null `raw` calls
// unlockProcessing once; a new early return before the conversion has to do the same.
int KMO_RawProcessor::processBWImage(CorvidData_wrapper* raw, bool skipRendering) {
  if (!raw) return 3;
  // No table of per-camera over-exposure constants is built in.
  const oedata_item_t* constantOE = nullptr;
  if (allocateBWSlices() != 0) {
    raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: not converted to float, no memory"));
    return 2;
  }
  timeval start;
  gettimeofday(&start, nullptr);
  if (gray2slices(raw) != 0) {
    raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: not converted to float, incompatible data"));
    return 3;
  }
  // Decoder information has to be fetched before the unlock, since `raw` is not to be used once
  // its slot is released.
  corvid_decoder_info_t info{};
  raw->get_decoder_info(&info);
  const bool fixedMax = (info.decoder_flags & 256) != 0;
  raw->unlockProcessing(QStringLiteral("RawProcessor::processFile: converted to float, source raw not needed"));

  const quint32 halfOnCpu = PROC_FLAG_HALF_FLOAT | PROC_FLAG_HALF_ON_CPU;
  // Both flags must be set, hence the comparison with the whole mask, and the processor must
  // support the half-float instructions.
  if ((procData.flags & halfOnCpu) == halfOnCpu && kmo_isFC16()) {
    timeval halfStart;
    gettimeofday(&halfStart, nullptr);
    // The highest occupied histogram bin gives the top value for the half-float copy; 128 remains
    // when bins 1 to 255 are empty.
    float top = 128.0f;
    for (int b = 255; b >= 1; --b)
      if (images[0].histogram.bins.at(b).c[0] != 0) {
        top = static_cast<float>(valueOfCode.value(b));
        break;
      }
    allocateAndCopyHalfFloatData(images[0].sliced, top);
    qDebug() << "Half float data allocated/copied in" << millisecondsSince(halfStart);
  }

  // The levels depend on the histogram of the converted slices, and the rendering depends on the
  // levels, so this order matters.
  const quint32 black = calcDataMaxAndBlack(histogram2max(), fixedMax);
  calcOELevels(fixedMax, constantOE, black);
  if (!skipRendering)
    if (const int result = reprocessFile_internal()) return result;
  qDebug() << "BW Processing elapsed=" << millisecondsSince(start);
  return 0;
}
