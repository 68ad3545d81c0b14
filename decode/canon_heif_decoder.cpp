#include "decode/canon_heif_decoder.h"

// This build decodes no H.265 data: every preview answers that it holds no
// image, and the callers leave the slot as it was.
int canon_heif_decoder::parse_heif_preview(int, std::atomic<int>&, const quint8*, qint64, int, int, bool,
                                           heif_decoder_rgbimage&) {
  return 0;
}

int canon_heif_preview(canon_heif_decoder& decoder, int priority, std::atomic<int>& run, const quint8* data,
                       qint64 length, int megapixelLimit, int bits, bool rgb, heif_decoder_rgbimage& out) {
  return decoder.parse_heif_preview(priority, run, data, length, megapixelLimit, bits, rgb, out);
}
