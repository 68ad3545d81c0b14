#pragma once
// Panasonic C8 decoder: the read-only parameters of one image (code table,
// tone curve, first predictors) and the buffered word reader of one strip.
#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_types.h"
#include "rawlib/decoders/plane_view.h"

class Corvid;
class Corvid_abstract_datastream;

// One strip's data as 64-bit words: 8 bytes, each with its bit order
// reversed, the first byte most significant, so the stream starts at the
// least significant bit of the strip's first byte. The words come from the
// input stream (seek and read under its lock) or from bytes in memory.
struct pana8_bufio_t {
  static constexpr unsigned kWords = 102400;
  std::vector<uint64_t> words;
  Corvid_abstract_datastream* input;
  int64_t base_offset;
  int64_t first_word, end_word;
  uint32_t byte_length;
  const uint8_t* bytes = nullptr;  // the strip in memory, when not read from a stream
  size_t bytes_size = 0;

  pana8_bufio_t(Corvid_abstract_datastream* in, int64_t offset, uint32_t bits);
  // A strip of `bits` bits held in memory (size bytes from data).
  pana8_bufio_t(const uint8_t* data, size_t size, uint32_t bits);
  // Makes word_index readable (throws CORVID_EXC_END_OF_DATA when the
  // stream gives too little).
  void refill(unsigned word_index);
  uint64_t word(unsigned word_index) {
    if ((int64_t)word_index < first_word || (int64_t)word_index >= end_word) refill(word_index);
    if ((int64_t)word_index < first_word || (int64_t)word_index >= end_word) return 0;
    return words[(size_t)(word_index - first_word)];
  }
};

// Converts every whole 8-byte group of a buffer into a word as above.
void invertBits(void* buffer, size_t length);

struct pana8_param_t {
  uint32_t gamma_segment[6];
  uint32_t gamma_mode[6];
  uint32_t gamma_limit;
  uint32_t initial_value[4];
  uint32_t code_entry[17];
  uint32_t value_limit;
  bool gamma_is_identity;
  uint64_t code_pattern[17];
  uint64_t code_mask[17];
  std::vector<uint16_t> gamma_table;
  std::vector<uint8_t> code_index_table;

  explicit pana8_param_t(const pana8_tags_t& tags);
  // Decodes one strip into the raw image at column `left`; false when it
  // cannot.
  bool DecodeC8(pana8_bufio_t& reader, unsigned width, unsigned height, Corvid* corvid,
                uint16_t left) const;
  // The codec alone: one strip from the reader into `out` (the strip's
  // width and height). False when it cannot; the rows decoded before a
  // failure stay in `out`.
  bool decode(pana8_bufio_t& reader, corvid_plane_view<uint16_t> out) const;
  // Category of a 64-bit window: the first code that matches, 17 for none.
  int GetDBit(unsigned long long window) const;
  int gammaCurve(unsigned value) const;

 private:
  bool decode_strip(pana8_bufio_t& reader, corvid_plane_view<uint16_t> out) const;
};
