/*
 * Builds a lossless JPEG stream in memory: header segments first, then a scan in which each sample
 * is predicted and its difference written as a category code plus extra bits. Prediction works
 * from the original samples and carries state from row to row, so its order and restarts must stay
 * in step with the decoder's. A helper slips extra tables into a finished stream.
 */
#include "tests/support/rawlib/ljpeg_encoder.h"

#include <stdexcept>

namespace kmo::test {

namespace {

void put16(std::vector<uint8_t>& out, int v) {
  out.push_back((uint8_t)(v >> 8));
  out.push_back((uint8_t)v);
}

void segment(std::vector<uint8_t>& out, int marker, const std::vector<uint8_t>& body) {
  put16(out, marker);
  // The length field counts its own two bytes but not the marker.
  put16(out, (int)body.size() + 2);
  out.insert(out.end(), body.begin(), body.end());
}

int category(int d) {
  int n = 0;
  for (unsigned a = (unsigned)(d < 0 ? -d : d); a; a >>= 1) n++;
  return n;
}

// The table each decoded component is read with, as the decoder maps them.
int table_of(const LjpegParams& s, int c) {
  // Sampling of 2 x 1 gives 1 extra luma value, 2 x 2 gives 3; components 0 to extra are then luma
  // and share table 0.
  const int extra = (s.h * s.v - 1) & 3;
  if (!s.second_table) return 0;
  if (extra) return c <= extra ? 0 : 1;
  return c == 0 ? 0 : 1;
}

}  // namespace

HuffmanDefinition ljpeg_table(int id) {
  HuffmanDefinition d = ljpeg_category_table();
  if (id == 1)  // the same lengths, symbols in reverse order
    for (size_t i = 0; i < d.symbols.size(); i++) d.symbols[i] = (uint8_t)(16 - i);
  if (id == 2) {  // one code of each length from 1 bit (category 0) to 16 (category 15)
    d.counts = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // Category 16 has no code here, so samples coded with this table must not give a difference of
    // -32768.
    d.symbols = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  }
  return d;
}

std::vector<uint8_t> with_replaced_tables(const std::vector<uint8_t>& stream, int count) {
  std::vector<uint8_t> dht;
  for (int i = 0; i < count; i++) {
    dht.push_back(0x00);
    for (uint8_t b : ljpeg_table(1).bytes()) dht.push_back(b);
  }
  std::vector<uint8_t> out(stream.begin(), stream.begin() + 2);
  segment(out, 0xFFC4, dht);
  out.insert(out.end(), stream.begin() + 2, stream.end());
  return out;
}

std::vector<uint8_t> encode_ljpeg(const LjpegParams& s, const std::vector<uint16_t>& rows) {
  const int extra = (s.h * s.v - 1) & 3;
  const int nc = s.decoded_components();
  const size_t per_row = (size_t)s.width * nc;
  if (rows.size() != per_row * s.height) throw std::runtime_error("sample count");

  std::vector<uint8_t> out = {0xFF, 0xD8};
  if (s.restart_interval) segment(out, 0xFFDD, {(uint8_t)(s.restart_interval >> 8),
                                                (uint8_t)s.restart_interval});
  std::vector<uint8_t> dht = {0x00};
  for (uint8_t b : ljpeg_table(s.first_table).bytes()) dht.push_back(b);
  if (s.second_table) {
    dht.push_back(0x01);
    for (uint8_t b : ljpeg_table(1).bytes()) dht.push_back(b);
  }
  segment(out, 0xFFC4, dht);
  // The frame header carries the sum: precision 12 with point transform 2 is written as 14, and
  // the standard's first prediction, 2^(14 - 2 - 1), is the 2048 used below.
  std::vector<uint8_t> sof = {(uint8_t)(s.precision + s.point_transform), (uint8_t)(s.height >> 8),
                              (uint8_t)s.height, (uint8_t)(s.width >> 8), (uint8_t)s.width,
                              (uint8_t)s.components};
  for (int c = 0; c < s.components; c++) {
    sof.push_back((uint8_t)(c + 1));
    sof.push_back(c == 0 ? (uint8_t)(s.h << 4 | s.v) : 0x11);
    sof.push_back(0);
  }
  segment(out, 0xFFC3, sof);
  if (sof.size() == 9 && !s.dng) out.push_back(0x00);  // the filler such files carry
  std::vector<uint8_t> sos = {(uint8_t)s.components};
  for (int c = 0; c < s.components; c++) {
    sos.push_back((uint8_t)(c + 1));
    sos.push_back(0);
  }
  sos.push_back((uint8_t)s.predictor);
  sos.push_back(0);
  sos.push_back((uint8_t)s.point_transform);
  segment(out, 0xFFDA, sos);

  const HuffmanWriter writers[2] = {HuffmanWriter(ljpeg_table(s.first_table)), HuffmanWriter(ljpeg_table(1))};
  MsbBitWriter bits(true);
  int first_pred[6] = {};
  int restarts = 0;
  for (int jrow = 0; jrow < s.height; jrow++) {
    // Without a DRI segment the interval is the largest int: row 0 only.
    const long long interval = s.restart_interval ? s.restart_interval : 2147483647;
    // Restarts fall only on row starts: width 8 and interval 16 restart at rows 2, 4 and so on.
    if (((long long)jrow * s.width) % interval == 0) {
      for (int& f : first_pred) f = 1 << (s.precision - 1);
      if (jrow > 0) {
        // A marker must begin on a whole byte. Its low three bits count from 0 to 7 and start
        // over.
        bits.flush(true);
        bits.put_byte_raw(0xFF);
        bits.put_byte_raw((uint8_t)(0xD0 + (restarts++ & 7)));
      }
    }
    const uint16_t* row = rows.data() + per_row * jrow;
    const uint16_t* prev = jrow ? row - per_row : nullptr;
    int last_luma = 0;
    for (int k = 0; k < s.width; k++) {
      for (int c = 0; c < nc; c++) {
        const int at = k * nc + c;
        const int value = row[at];
        int pred;
        bool first = false;
        // Luma values form one chain in coding order: with 2 x 1, the second is predicted from the
        // first, and the next group's first from this second.
        if (extra && (k || c) && c <= extra) {
          pred = last_luma;
        } else if (k == 0) {
          pred = first_pred[c];
          first = true;
        } else {
          pred = row[at - nc];
        }
        // Row 0 and column 0 lack neighbours, so the chosen predictor applies only past them. With
        // left 100, up 110 and diag 104, predictor 5 gives 100 + 3 = 103.
        if (!first && jrow > 0 && k > 0) {
          const int up = prev[at], diag = prev[at - nc];
          switch (s.predictor) {
            case 1: break;
            case 2: pred = up; break;
            case 3: pred = diag; break;
            case 4: pred = pred + up - diag; break;
            case 5: pred = pred + ((up - diag) >> 1); break;
            case 6: pred = up + ((pred - diag) >> 1); break;
            case 7: pred = (pred + up) >> 1; break;
            default: pred = 0; break;
          }
        }
        // Differences wrap modulo 65536: 65535 predicted as 0 gives -1, which needs one bit.
        const int d = (int16_t)(uint16_t)(value - pred);
        const HuffmanWriter& w = writers[table_of(s, c)];
        // Only -32768 needs category 16, normally without extra bits; the 32767 written for DNG
        // 1.0 is -32768 + 65536 - 1.
        if (d == -32768) {
          w.put(bits, 16);
          if (s.dng_v1_0) bits.put(32767, 16);
        } else {
          const int n = category(d);
          w.put(bits, n);
          if (n) bits.put((uint32_t)(d >= 0 ? d : d + (1 << n) - 1), n);
        }
        // Turns the prediction into this row's first sample, modulo 65536, for column 0 of the
        // next row.
        if (first) first_pred[c] += d;
        if (c <= extra) last_luma = value;
      }
    }
  }
  bits.flush(true);
  out.insert(out.end(), bits.bytes().begin(), bits.bytes().end());
  out.push_back(0xFF);
  out.push_back(0xD9);
  return out;
}

}  // namespace kmo::test
