#pragma once
// Test writers of X3F files: a little-endian container writer (header,
// property list, image and calibration sections, directory) and the
// encoders of the two raw codings, Huffman-coded rows and TRUE planes, for
// any prefix code the test chooses.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Corvid;

namespace kmo::test {

// Section identifiers as the container stores them.
constexpr char kX3fProperties[] = "SECp";
constexpr char kX3fImage[] = "SECi";
constexpr char kX3fCalibration[] = "SECc";

class X3fWriter {
 public:
  // File version; below 0x40000 the header carries columns, rows and
  // rotation, above 0x20000 also the named blocks.
  X3fWriter& version(uint32_t v);
  X3fWriter& header(uint32_t columns, uint32_t rows, uint32_t rotation);
  // Bytes written into the header's free blocks (white-balance name, ...),
  // e.g. to place a model text in the first 2048 bytes.
  X3fWriter& header_text(const std::string& text);
  // One property of the file's property list (written when any is given).
  X3fWriter& property(const std::string& name, const std::string& value);
  // An image section: type, format, size, row stride and its body.
  X3fWriter& image(uint32_t type, uint32_t format, uint32_t columns, uint32_t rows, uint32_t row_stride,
                   std::vector<uint8_t> body);
  // A calibration section with its body.
  X3fWriter& calibration(std::vector<uint8_t> body);
  // Any section: its complete bytes from the identifier on.
  X3fWriter& section(std::vector<uint8_t> bytes);
  std::vector<uint8_t> build() const;

  // Where the sections of the last build start (in the order added, the
  // property list last).
  const std::vector<uint32_t>& offsets() const { return offsets_; }

 private:
  uint32_t version_ = 0x00020002;
  uint32_t columns_ = 0, rows_ = 0, rotation_ = 0;
  std::string header_text_;
  std::vector<std::pair<std::string, std::string>> properties_;
  std::vector<std::vector<uint8_t>> sections_;
  mutable std::vector<uint32_t> offsets_;
};

// A prefix code: symbol i has code `codes[i]` of `lengths[i]` bits (length
// 0: the symbol has no code).
struct X3fPrefixCode {
  std::vector<uint32_t> lengths, codes;
};
// The canonical code of the given lengths (shorter codes first, then by
// symbol); lengths must satisfy the Kraft inequality.
X3fPrefixCode x3f_canonical_code(const std::vector<uint32_t>& lengths);

// Huffman-coded rows. Each symbol j of the code stands for the difference
// map[j] (a 16-bit value added to a 16-bit accumulator). `values` are the
// running sums per pixel and channel (rows x columns x 3, signed: they may
// dip below zero); every difference met must have a code.
struct X3fHuffmanRows {
  std::vector<uint16_t> map;  // 1024 entries
  X3fPrefixCode code;         // 1024 symbols
};
// The map j -> j - 512 with the given code lengths per symbol.
X3fHuffmanRows x3f_difference_code(const std::vector<uint32_t>& lengths);
// Body of a 0x30005/0x30006 section with coded rows (row stride 0): the
// map, the code table, the rows (each starting on a byte) and the row
// offsets.
std::vector<uint8_t> x3f_huffman_body(const X3fHuffmanRows& h, const std::vector<int>& values, uint32_t columns,
                                      uint32_t rows);
// Body of a section with packed rows: the map, then `row_stride` bytes per
// row holding a 32-bit word per pixel of three 10-bit map indices.
std::vector<uint8_t> x3f_packed_body(const std::vector<uint16_t>& map, const std::vector<uint32_t>& indices,
                                     uint32_t columns, uint32_t rows, uint32_t row_stride);

// TRUE coding. The code gives symbol n (the number of difference bits, 0
// to 31) a code of at most 8 bits.
struct X3fTruePlane {
  uint32_t columns = 0, rows = 0;
  std::vector<uint16_t> values;  // rows x columns
};
// The coded bits of one plane from its seed.
std::vector<uint8_t> x3f_true_plane(const X3fTruePlane& plane, uint16_t seed, const X3fPrefixCode& code);
// Body of a TRUE section: [Quattro plane sizes,] seeds, code table,
// [Quattro value,] plane byte sizes, planes on 16-byte boundaries.
std::vector<uint8_t> x3f_true_body(const X3fTruePlane (&planes)[3], const uint16_t (&seeds)[3],
                                   const X3fPrefixCode& code, bool quattro);

// A file opened and unpacked through the library's entry points.
struct X3fOpened {
  std::vector<uint8_t> bytes;  // kept alive for the stream
  std::unique_ptr<Corvid> c;
  int open_code = 0, unpack_code = 0;
  // Channel ch of raw pixel (row, col) of the three-colour image.
  uint16_t at(int row, int col, int ch) const;
};
// Opens the bytes with the given decoding options (`specials`) and unpacks
// them when opening succeeds.
X3fOpened open_x3f(std::vector<uint8_t> bytes, unsigned specials = 0);

// Opens bytes as a file with a raw-memory limit of 64 MiB, unpacks its raw
// data and loads its preview (whole-file inputs of the loader fuzz driver);
// `opened`, when given, learns the opened object before the unpacking.
void run_x3f_file(const uint8_t* data, size_t size, const std::function<void(const Corvid&)>& opened = {});
// Small X3F files of every raw coding, layout and preview kind, one whose
// coded rows run past the section body among them: the fuzz driver's seeds.
std::vector<std::vector<uint8_t>> x3f_seed_files();

}  // namespace kmo::test
