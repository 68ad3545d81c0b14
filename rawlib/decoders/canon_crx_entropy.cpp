// CRX band lines: the bit reader over a band's coded data, the adaptive
// Golomb-Rice codes with run mode, and the six line decoders.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "rawlib/core/corvid_class.h"
#include "rawlib/decoders/canon_crx.h"

using crx_code::med;
using crx_code::next_k;
using crx_code::zz;

namespace {

const int32_t JS[32] = {1,  1,  1,  1,  2,  2,  2,  2,  4,   4,   4,   4,    8,    8,    8,    8,
                        16, 16, 32, 32, 64, 64, 128, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
const int32_t J[32] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                       4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Takes more bytes below the pending bits; false when the band's data is over.
bool fetch(CrxBitstream* bs) {
  if (bs->buf_pos >= bs->buf_size) {
    if (bs->remaining <= 0) return false;
    bs->file_pos += bs->buf_size;
    crxFillBuffer(bs);
  }
  if (bs->buf_size - bs->buf_pos >= 4 && bs->bit_count <= 32) {
    const uint8_t* p = bs->buffer + bs->buf_pos;
    const uint64_t word = (uint64_t)p[0] << 24 | (uint64_t)p[1] << 16 | (uint64_t)p[2] << 8 | p[3];
    bs->bit_data |= word << (32 - bs->bit_count);
    bs->bit_count += 32;
    bs->buf_pos += 4;
    return true;
  }
  while (bs->buf_pos < bs->buf_size && bs->bit_count <= 56) {
    bs->bit_data |= (uint64_t)bs->buffer[bs->buf_pos++] << (56 - bs->bit_count);
    bs->bit_count += 8;
  }
  return true;
}

inline void consume(CrxBitstream* bs, int n) {
  bs->bit_data = n >= 64 ? 0 : bs->bit_data << n;
  bs->bit_count -= n;
}

inline int32_t nz(uint32_t c) { return zz(c + 1); }


struct Line {
  CrxBandParam* p;
  CrxBitstream* bs;
  int32_t *C, *P;
  int32_t W;

  uint32_t code() { return crxReadCode(bs, p->k_param, 41, 21); }
  void update(uint32_t x) {
    int32_t k = next_k(p->k_param, x);
    p->k_param = k > 15 ? 15 : k;
  }
  int32_t rd(uint32_t c) const { return 2 * p->rounding_mask * zz(c) - (int32_t)(c & 1); }
  // Run length of up to R columns; -1 when the run would overrun the line.
  int32_t run(int32_t R) {
    if (!crxBitstreamGetBits(bs, 1)) return 0;
    int32_t n = 1;
    int32_t& S = p->run_param;
    for (;;) {
      if (!crxBitstreamGetBits(bs, 1)) break;
      n += JS[S];
      if (n > R) return R;
      if (S < 31) S++;
      if (n == R) return R;
    }
    if (J[S]) n += (int32_t)crxBitstreamGetBits(bs, J[S]);
    if (S > 0) S--;
    return n > R ? -1 : n;
  }
  void fill(int32_t i, int32_t n, int32_t v) {
    for (int32_t j = 1; j <= n; j++) C[i + j] = v;
  }
};

int top_line(Line& l) {
  int32_t* C = l.C;
  const int32_t W = l.W;
  int32_t i = 0;
  C[0] = 0;
  while (W - i >= 2) {
    if (C[i]) {
      const uint32_t c = l.code();
      C[i + 1] = C[i] + zz(c);
      l.update(c);
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, 0);
    i += n;
    if (i < W) {
      const uint32_t c = l.code();
      C[i + 1] = zz(c);
      l.update(c);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = C[i] + zz(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int top_line_rounded(Line& l) {
  int32_t* C = l.C;
  const int32_t W = l.W, M = l.p->rounding_mask;
  int32_t i = 0;
  C[0] = 0;
  while (W - i >= 2) {
    if (std::abs(C[i]) > M) {
      const uint32_t c = l.code();
      C[i + 1] = C[i] + l.rd(c);
      l.update(c);
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, C[i]);
    i += n;
    if (i < W) {
      const uint32_t c = l.code();
      C[i + 1] = l.rd(c);
      l.update(c);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = l.rd(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int next_line(Line& l) {
  int32_t *C = l.C, *P = l.P;
  const int32_t W = l.W;
  int32_t i = 0;
  C[0] = P[1];
  while (W - i >= 2) {
    if (C[i] == P[i + 1] && C[i] == P[i + 2]) {
      const int32_t n = l.run(W - i);
      if (n < 0) return -1;
      l.fill(i, n, C[i]);
      i += n;
      if (i < W) {
        const uint32_t c = l.code();
        C[i + 1] = P[i + 1] + zz(c);
        if (W - i > 1)
          l.update((c + 2 * (uint32_t)std::abs(P[i + 2] - P[i + 1])) >> 1);
        else
          l.update(c);
        i++;
      }
      continue;
    }
    const uint32_t c = l.code();
    C[i + 1] = med(C[i], P[i + 1], P[i]) + zz(c);
    l.update((c + 2 * (uint32_t)std::abs(P[i + 2] - P[i + 1])) >> 1);
    i++;
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = med(C[i], P[i + 1], P[i]) + zz(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int next_line_rounded(Line& l) {
  int32_t *C = l.C, *P = l.P;
  const int32_t W = l.W, M = l.p->rounding_mask, B = l.p->rounding_bits;
  auto q = [&](int32_t i) -> uint32_t {
    return (uint32_t)(P[i + 1] >= P[i + 2] ? (P[i + 1] - P[i + 2] + M) >> B
                                             : (P[i + 2] - P[i + 1] - 1 + M) >> B);
  };
  int32_t i = 0;
  bool f = false;
  P[0] = P[1];
  C[0] = P[1];
  while (W - i >= 2) {
    const bool steep = std::abs(P[i + 2] - P[i + 1]) > M;
    if (steep || f || std::abs(P[i] - C[i]) > M) {
      const uint32_t c = l.code();
      C[i + 1] = med(C[i], P[i + 1], P[i]) + l.rd(c);
      l.update((c + 2 * q(i)) >> 1);
      f = steep;
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, C[i]);
    i += n;
    if (W - i >= 2) {
      const uint32_t c = l.code();
      C[i + 1] = P[i + 1] + l.rd(c);
      l.update((c + 2 * q(i)) >> 1);
      f = std::abs(P[i + 2] - P[i + 1]) > M;
      i++;
    } else if (W - i == 1) {
      const uint32_t c = l.code();
      C[i + 1] = P[i + 1] + l.rd(c);
      l.update(c);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = med(C[i], P[i + 1], P[i]) + l.rd(c);
    l.update(c);
  }
  C[W + 1] = C[W] + 1;
  return 0;
}

int top_line_no_ref(Line& l) {
  int32_t *C = l.C, *P = l.P, *K = l.p->k_line;
  const int32_t W = l.W;
  int32_t i = 0;
  P[0] = 0;
  C[0] = 0;
  while (W - i >= 2) {
    if (C[i]) {
      const uint32_t c = l.code();
      C[i + 1] = zz(c);
      l.update(c);
      K[i] = l.p->k_param;
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, 0);
    for (int32_t j = 0; j < n; j++) K[i + j] = 0;
    i += n;
    if (i < W) {
      const uint32_t c = l.code();
      C[i + 1] = nz(c);
      l.update(c);
      K[i] = l.p->k_param;
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[i + 1] = zz(c);
    l.update(c);
    K[i] = l.p->k_param;
  }
  C[W + 1] = 0;
  return 0;
}

// K after a code of a later non-predicted line, raised by the K of the
// column above-right when that one is larger by more than one.
void neighbour_k(Line& l, uint32_t c, int32_t i) {
  const int32_t k = next_k(l.p->k_param, c);
  int32_t* K = l.p->k_line;
  l.p->k_param = (K[i + 1] - k > 1) ? k + 1 : (k > 15 ? 15 : k);
  K[i] = l.p->k_param;
}

void last_k(Line& l, uint32_t c, int32_t i) {
  const int32_t k = next_k(l.p->k_param, c);
  l.p->k_param = k > 15 ? 15 : k;
  l.p->k_line[i] = l.p->k_param;
}

int next_line_no_ref(Line& l) {
  int32_t *C = l.C, *P = l.P, *K = l.p->k_line;
  const int32_t W = l.W;
  int32_t i = 0;
  while (i < W - 1) {
    if (P[i + 1] || P[i + 2] || C[i]) {
      const uint32_t c = l.code();
      C[i + 1] = zz(c);
      neighbour_k(l, c, i);
      i++;
      continue;
    }
    const int32_t n = l.run(W - i);
    if (n < 0) return -1;
    l.fill(i, n, 0);
    for (int32_t j = 0; j < n; j++) K[i + j] = 0;
    i += n;
    if (i < W - 1) {
      const uint32_t c = l.code();
      C[i + 1] = nz(c);
      neighbour_k(l, c, i);
      i++;
    } else if (i == W - 1) {
      const uint32_t c = l.code();
      C[i + 1] = nz(c);
      last_k(l, c, i);
      i++;
    }
  }
  if (i == W - 1) {
    const uint32_t c = l.code();
    C[W] = zz(c);
    last_k(l, c, W - 1);
  }
  return 0;
}

int bit_length(int32_t v) {
  int n = 0;
  while (v) {
    n++;
    v >>= 1;
  }
  return n;
}

}  // namespace

void crxFillBuffer(CrxBitstream* bs) {
  const int64_t want = bs->remaining < (int64_t)CRX_BUFFER_SIZE ? bs->remaining : (int64_t)CRX_BUFFER_SIZE;
  int got = 0;
  if (want > 0 && bs->input) {
    bs->input->lock();
    if (bs->input->seek(bs->file_pos, SEEK_SET) == 0) got = bs->input->read(bs->buffer, 1, (size_t)want);
    bs->input->unlock();
  }
  if (got <= 0) throw CORVID_EXC_END_OF_DATA;
  bs->buf_pos = 0;
  bs->buf_size = (uint32_t)got;
  bs->remaining -= got;
}

uint32_t crxBitstreamGetBits(CrxBitstream* bs, int bits) {
  if (bits <= 0) return 0;
  while (bs->bit_count < bits) {
    if (!fetch(bs)) {
      bs->bit_count = bits;  // bits past the end of the band read as zeros
      break;
    }
  }
  const uint32_t v = (uint32_t)(bs->bit_data >> (64 - bits));
  consume(bs, bits);
  return v;
}

uint32_t crxBitstreamGetZeros(CrxBitstream* bs) {
  uint32_t z = 0;
  for (;;) {
    if (bs->bit_count == 0 && !fetch(bs)) throw CORVID_EXC_END_OF_DATA;  // no 1 bit is left
    if (bs->bit_data == 0) {
      z += (uint32_t)bs->bit_count;
      bs->bit_count = 0;
      continue;
    }
    const int lead = __builtin_clzll(bs->bit_data);
    z += (uint32_t)lead;
    consume(bs, lead + 1);
    return z;
  }
}

uint32_t crxReadCode(CrxBitstream* bs, int k, int literal_after, int literal_bits) {
  const uint32_t z = crxBitstreamGetZeros(bs);
  if (z >= (uint32_t)literal_after) return crxBitstreamGetBits(bs, literal_bits);
  if (!k) return z;
  return z << k | crxBitstreamGetBits(bs, k);
}

int crxDecodeLine(CrxBandParam* param, int32_t* buffer) {
  if (!param || !buffer || param->current_line >= param->height) return -1;
  const int32_t W = param->width;
  int32_t* first = param->line_storage;
  int32_t* second = param->line_storage + W + 2;
  if (param->current_line == 0) {
    param->run_param = 0;
    param->k_param = 0;
    param->prev_line = first;
    param->cur_line = second;
  } else if (param->current_line & 1) {
    param->prev_line = second;
    param->cur_line = first;
  } else {
    param->prev_line = first;
    param->cur_line = second;
  }
  Line l{param, &param->bit_stream, param->cur_line, param->prev_line, W};
  int rc;
  if (param->line_prediction) {
    const bool rounded = param->rounding_mask > 0;
    if (rounded) param->rounding_bits = bit_length(param->rounding_mask);
    if (param->current_line == 0)
      rc = rounded ? top_line_rounded(l) : top_line(l);
    else
      rc = rounded ? next_line_rounded(l) : next_line(l);
  } else {
    param->k_line = param->k_storage;
    rc = param->current_line == 0 ? top_line_no_ref(l) : next_line_no_ref(l);
  }
  if (rc) return -1;
  if (W > 0) memcpy(buffer, param->cur_line + 1, (size_t)W * sizeof(int32_t));
  param->current_line++;
  return 0;
}
