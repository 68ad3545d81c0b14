#pragma once
// The decoder of the H.265 preview that a CR3 file carries in its "CISZ",
// "hvcC" and "IMGD" atoms. It keeps no state between calls.
#include <QByteArray>
#include <QtGlobal>
#include <atomic>

// A decoded preview: `format` holds the channel count in its low three bits
// and the bits per sample above them.
struct heif_decoder_rgbimage {
  qint32 format = 0;
  qint32 width = 0;
  qint32 height = 0;
  QByteArray pixels;
};

class canon_heif_decoder {
 public:
  // 3 when the preview was decoded into `out`; any other value means no
  // image. A megapixel limit below 2 switches the size check off.
  int parse_heif_preview(int priority, std::atomic<int>& run, const quint8* data, qint64 length,
                         int megapixelLimit, int bits, bool rgb, heif_decoder_rgbimage& out);
};

// The call a heif_reader_calls_t holds by default.
int canon_heif_preview(canon_heif_decoder& decoder, int priority, std::atomic<int>& run, const quint8* data,
                       qint64 length, int megapixelLimit, int bits, bool rgb, heif_decoder_rgbimage& out);
