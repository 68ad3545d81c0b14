#pragma once
// Panasonic C8 decoder: the read-only parameters of one image (code table,
// tone curve, first predictors) and the buffered word reader of one strip.
#include <cstdint>
#include <vector>

#include "rawlib/core/corvid_types.h"
#include "rawlib/decoders/bit_readers.h"
#include "rawlib/decoders/plane_view.h"

class Corvid;
class Corvid_abstract_datastream;

// One strip's data, fetched a chunk of words at a time (seek and read under
// the stream's lock, or from bytes in memory) and read through the family's
// bit reader. A word is 8 bytes of the strip; every byte is read with its
// bit order reversed, so the strip's bit stream starts at the least
// significant bit of its first byte. The strip spans whole words: the bytes
// of its last word past byte_length are read too.
struct pana8_bufio_t {
  static constexpr unsigned kWords = 102400;
  std::vector<uint64_t> words;  // the bytes of the words in hand, as stored
  Corvid_abstract_datastream* input;
  int64_t base_offset;
  int64_t first_word, end_word;  // the words in hand
  uint32_t byte_length;
  const uint8_t* bytes = nullptr;  // the strip in memory, when not read from a stream
  size_t bytes_size = 0;
  // Why the codec stopped on this strip and where (a file offset, or one
  // into the bytes in memory; -1 when not known); null while it has not.
  const char* stop_reason = nullptr;
  int64_t stop_offset = -1;

  pana8_bufio_t(Corvid_abstract_datastream* in, int64_t offset, uint32_t bits);
  // A strip of `bits` bits held in memory (size bytes from data).
  pana8_bufio_t(const uint8_t* data, size_t size, uint32_t bits);
  // Words of the strip, byte_length rounded up to whole words.
  int64_t word_count() const { return ((int64_t)byte_length + 7) / 8; }
  // The strip's bits from its first word on: the words are fetched as the
  // reader reaches them.
  corvid_bits::msb_bits<corvid_bits::reversed_bytes> bits();
  // Fetches the words from end_word on into `span` (throws
  // CORVID_EXC_END_OF_DATA when the data give too little); false after the
  // last word.
  bool fetch(corvid_bits::byte_span& span);
  // Notes why the codec stopped, `bit` bits into the strip; returns false.
  bool stop(const char* reason, uint64_t bit);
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
  // width and height). False when it cannot, the reason noted in the
  // reader; the rows decoded before a failure stay in `out`.
  bool decode(pana8_bufio_t& reader, corvid_plane_view<uint16_t> out) const;
  // Category of a 64-bit window: the first code that matches, 17 for none.
  int GetDBit(unsigned long long window) const;
  int gammaCurve(unsigned value) const;

 private:
  bool decode_strip(pana8_bufio_t& reader, corvid_plane_view<uint16_t> out) const;
};
