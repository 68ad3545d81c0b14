#pragma once
// The H.265 preview of a CR3 file, handed over by the raw library as a
// buffer of atoms ("CISZ" size, "hvcC" decoder configuration, "IMGD" coded
// picture), decoded through the H.265 engine into 8-bit RGB or RGBA with
// BT.2020 coefficients. Holds no state.
#include <QByteArray>
#include <QList>

#include <atomic>

#include "decode/heif_decoder_rgbimage.h"
#include "decode/image_atom.h"
#include "decode/k265_prio.h"

struct kmo_h265_picture;

class canon_heif_decoder {
 public:
  enum Result : int { TOO_LARGE = 1, NOTHING_DECODED = 2, DECODED = 3 };

  // megapixelLimit: -1 (or below 2) for no limit; dropRows: rows cut off
  // the bottom of the reported height.
  int parse_heif_preview(K265_prio_t priority, const std::atomic<int>& cancelFlag, const uchar* data, qint64 size,
                         int megapixelLimit, int dropRows, bool rgba, heif_decoder_rgbimage& image) const;

  static QList<image_atom_t> getAtoms(const uchar* data, qint64 size);
  static int find_atom(const QList<image_atom_t>& atoms, const char* type);
  // The parameter-set NAL units of an hvcC record, each behind a 4-byte
  // length; empty when the record is short or cut.
  static QByteArray readhvcC(const uchar* payload, quint32 size);
  static void readCISZ(const uchar* payload, quint32 size, quint32& width, quint32& height);
  static quint32 size4(const uchar* p);
  static quint16 size2(const uchar* p);

  // Deep pictures to 8-bit pixels; false for an 8-bit or monochrome
  // picture, planes of mixed depth or a dropped cancel flag.
  static bool convert(const kmo_h265_picture& picture, const std::atomic<int>& cancelFlag, bool rgba,
                      heif_decoder_rgbimage& image);
};

// The call a heif_reader_calls_t holds by default: the decoder at a plain
// priority number (2 the image on screen, 1 prefetch, 0 background work).
int canon_heif_preview(canon_heif_decoder& decoder, int priority, std::atomic<int>& run, const quint8* data,
                       qint64 length, int megapixelLimit, int dropRows, bool rgba, heif_decoder_rgbimage& out);
