// Lossless JPEG: the stream header, the row decoder with its fast form, the
// difference decoder and the plain loader with the sliced layout.
#include <algorithm>
#include <cstring>
#include <vector>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/lossless_jpeg.h"
#include "rawlib/decoders/scratch.h"

namespace {

constexpr int kMaxSegments = 1025;
constexpr size_t kSegmentBuffer = 65536;
// Bytes past a segment's body that the marker handlers may look at; they are
// cleared so a short segment reads zeros, not the previous segment.
constexpr size_t kSegmentSlack = 1024;

inline int be16(const unsigned char* p) { return p[0] << 8 | p[1]; }

}  // namespace

void Corvid::ljpeg_end(jhead* jh) {
  for (int c = 0; c < 4; c++)
    if (jh->owned_tables[c]) {
      free(jh->owned_tables[c]);
      jh->owned_tables[c] = jh->tables[c] = nullptr;
    }
  free(jh->rows);
  jh->rows = nullptr;
}

namespace {

// Releases every table and the row buffer a failed header left behind.
void release_all_tables(Corvid* corvid, jhead* jh) {
  for (auto& t : jh->owned_tables)
    if (t) {
      corvid->free(t);
      t = nullptr;
    }
  std::memset(jh->tables, 0, sizeof jh->tables);
}

}  // namespace

int Corvid::ljpeg_start(jhead* jh, int info_only) {
  std::memset(jh, 0, sizeof *jh);
  jh->restart_interval = 2147483647;
  Corvid_abstract_datastream* in = internal_data.input;
  unsigned char head[4];
  if (in->read(head, 1, 2) != 2 || head[1] != 0xD8) return 0;

  std::vector<unsigned char> buffer(kSegmentBuffer + kSegmentSlack);
  unsigned char* body = buffer.data();
  for (int segments = 0;; segments++) {
    if (in->eof() || segments >= kMaxSegments) return release_all_tables(this, jh), 0;
    if (in->read(head, 1, 4) != 4) return release_all_tables(this, jh), 0;
    const int marker = be16(head);
    if (marker < 0xFF01) return release_all_tables(this, jh), 0;
    const size_t len = (unsigned short)(be16(head + 2) - 2);
    if ((size_t)in->read(body, 1, len) != len) return release_all_tables(this, jh), 0;
    std::memset(body + len, 0, kSegmentSlack);

    switch (marker) {
      case 0xFFC3:
        jh->extra_luma = ((body[7] >> 4) * (body[7] & 15) - 1) & 3;
        // fall through
      case 0xFFC0:
      case 0xFFC1:
        jh->sof_type = marker & 0xFF;
        jh->precision = body[0];
        jh->lines = be16(body + 1);
        jh->line_width = be16(body + 3);
        jh->components = body[5] + jh->extra_luma;
        if (len == 9 && !imgdata.identity.dng_version) in->get_char();
        break;
      case 0xFFC4: {
        if (info_only) break;
        const unsigned char* walk = body;
        const unsigned char* end = body + len;
        while (walk < end) {
          const int id = *walk++;
          if (id & 0xEC) break;
          unsigned short* table = make_decoder_ref(&walk, end);
          if (!table) return release_all_tables(this, jh), 0;
          if (jh->owned_tables[id]) free(jh->owned_tables[id]);
          jh->tables[id] = jh->owned_tables[id] = table;
        }
        break;
      }
      case 0xFFDA: {
        const int n = body[0];
        jh->predictor = body[1 + 2 * n];
        jh->precision -= body[3 + 2 * n] & 15;
        break;
      }
      case 0xFFDB:
        for (int i = 0; i < 64; i++) jh->quant[i] = (unsigned short)be16(body + 1 + 2 * i);
        break;
      case 0xFFDD:
        jh->restart_interval = be16(body);
        break;
      default:
        break;
    }
    if (marker == 0xFFDA) break;
  }

  // A point transform larger than the precision leaves nothing to decode.
  if (jh->precision > 16 || jh->precision <= 0 || jh->components > 6 || !jh->lines ||
      !jh->components || !jh->line_width)
    return release_all_tables(this, jh), 0;
  if (info_only) return 1;
  if (!jh->tables[0]) return release_all_tables(this, jh), 0;
  for (int c = 1; c < 20; c++)
    if (!jh->tables[c]) jh->tables[c] = jh->tables[c - 1];
  if (jh->extra_luma) {
    for (int c = 2; c <= 5; c++) jh->tables[c] = jh->tables[1];
    for (int c = 1; c <= jh->extra_luma; c++) jh->tables[c] = jh->tables[0];
  }
  const size_t per_row = (size_t)jh->line_width * jh->components;
  jh->rows = static_cast<unsigned short*>(calloc(2 * per_row, sizeof(unsigned short)));
  unpacker_data.ff_stuffing = 1;
  return 1;
}
