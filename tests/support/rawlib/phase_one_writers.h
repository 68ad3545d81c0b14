#pragma once
// Test encoders of medium-format raw data: the Phase One plain (scrambled),
// compressed and S formats, the Hasselblad lossless coding, and a builder of
// IIQ headers and calibration blocks. Each writes what the library's
// decoders read back exactly.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kmo::test {

// Bytes of a file under construction, with values in either byte order.
class ByteSink {
 public:
  explicit ByteSink(bool little = true) : little_(little) {}
  void u8(uint8_t v) { bytes.push_back(v); }
  void u16(uint32_t v);
  void u32(uint32_t v);
  void f32(float v);
  void text(const char* s, size_t size);  // zero-padded to size
  void pad_to(size_t size) {
    if (bytes.size() < size) bytes.resize(size, 0);
  }
  void put_u32_at(size_t at, uint32_t v);
  size_t size() const { return bytes.size(); }
  bool little() const { return little_; }
  std::vector<uint8_t> bytes;

 private:
  bool little_;
};

// Phase One plain words: pairs scrambled with keys key_a, key_b for format
// 1 (mask 0x5555) or 2 (mask 0x1354); format 0 stores them as they are.
std::vector<uint16_t> p1_scramble(const std::vector<uint16_t>& values, int format, uint16_t key_a,
                                  uint16_t key_b);

// Phase One compressed rows: values (width x height, each below 65536) as
// the decoder returns them before its scaling; row offsets relative to the
// start of the returned data, which is 32-bit words in the file's order.
struct P1Compressed {
  std::vector<uint8_t> data;
  std::vector<uint32_t> row_offsets;
};
P1Compressed p1_encode_c(const std::vector<uint16_t>& values, int width, int height, bool little);

// One row of the S format: values below 16384 (the decoder returns them
// times 4), as little-endian 32-bit words; s is the shift of the first word.
std::vector<uint8_t> p1_encode_s_row(const std::vector<uint16_t>& row, int s = 2);

// Hasselblad lossless data: samples[row][col][c] as the loader's predictor
// yields them (values below 32768 when samples > 1), for predictor 1 or 11;
// a full stream with its lossless-JPEG header. code_65535 writes the
// difference at (0, 2, 0) as the special 16-bit code 65535 (-32768).
std::vector<uint8_t> hasselblad_encode(const std::vector<uint16_t>& samples, int width, int height,
                                       int nsamples, int predictor = 1, bool code_65535 = false,
                                       unsigned start = 32768);

}  // namespace kmo::test
