#pragma once
// Test encoder: builds TIFF and DNG files in memory, in either byte order,
// with any tags, image data in strips or tiles, and chained directories.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kmo::test {

class TiffBuilder {
 public:
  enum Type : uint16_t {
    BYTE = 1, ASCII = 2, SHORT = 3, LONG = 4, RATIONAL = 5, SBYTE = 6, UNDEFINED = 7,
    SSHORT = 8, SLONG = 9, SRATIONAL = 10, FLOAT = 11, DOUBLE = 12, IFD = 13
  };

  // One directory. Values are given as numbers and written in the file's
  // byte order; rationals take numerator/denominator pairs.
  class Ifd {
   public:
    // A directory's values are encoded as they are added: a child of a
    // big-endian file is made with Ifd(false).
    Ifd() = default;
    explicit Ifd(bool little_endian) : little(little_endian) {}
    Ifd& add(uint16_t tag, Type type, std::vector<int64_t> values);
    Ifd& addReal(uint16_t tag, Type type, std::vector<double> values);  // FLOAT, DOUBLE
    Ifd& addText(uint16_t tag, const std::string& text);              // ASCII, terminated
    Ifd& addBytes(uint16_t tag, Type type, std::vector<uint8_t> bytes);  // raw bytes
    // An entry with any type number and count whose value field holds the
    // given 4 bytes as they stand (for hostile entries).
    Ifd& addRawEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t value);
    // Directories pointed to by this entry (SubIFDs, ExifIFD, GPS, ...):
    // written after this directory, their offsets in the entry's values.
    Ifd& addChildren(uint16_t tag, std::vector<Ifd> children);
    // Image data: the strips are written after the directories and
    // StripOffsets/StripByteCounts (or TileOffsets/TileByteCounts) added.
    Ifd& setStrips(std::vector<std::vector<uint8_t>> strips);
    Ifd& setTiles(uint32_t tile_width, uint32_t tile_length, std::vector<std::vector<uint8_t>> tiles);
    // A basic uncompressed image: width, height, bits, samples, photometric,
    // one strip of the given data.
    Ifd& setImage(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples,
                  uint16_t photometric, std::vector<uint8_t> data);
    // The same in tiles of tile_width x tile_length, given in row order,
    // coded with `compression` (1: uncompressed).
    Ifd& setTiledImage(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric,
                       uint32_t tile_width, uint32_t tile_length, std::vector<std::vector<uint8_t>> tiles,
                       uint16_t compression = 1);

   private:
    friend class TiffBuilder;
    // The size, sample layout, compression and photometric entries.
    Ifd& setLayout(uint32_t width, uint32_t height, uint16_t bits, uint16_t samples, uint16_t photometric,
                   uint16_t compression = 1);
    struct Entry {
      uint16_t tag;
      uint16_t type;
      uint32_t count;
      std::vector<uint8_t> data;  // value bytes in file order
      bool raw_inline = false;
      uint32_t raw_value = 0;
      int blocks = 0;  // 1 strips, 2 tiles: offsets patched at build time
      std::vector<std::shared_ptr<const Ifd>> children = {};
    };
    std::vector<Entry> entries;
    std::vector<std::vector<uint8_t>> blocks;
    bool tiled = false;
    bool little = true;
  };

  explicit TiffBuilder(bool little_endian = true) : little_(little_endian) {}
  // Adds a directory to the main chain (IFD0, IFD1, ...).
  Ifd& addIfd();
  // Bytes of the whole file: header, directories, values, image blocks.
  std::vector<uint8_t> build() const;
  bool littleEndian() const { return little_; }

 private:
  static size_t writeIfd(std::vector<uint8_t>& out, const Ifd& src, bool little,
                         size_t* next_ptr);
  bool little_;
  std::vector<Ifd> ifds_;
};

// A DNG skeleton: IFD0 with DNGVersion 1.4, make, model and a CFA raw image
// of the given size (16-bit samples, little-endian data).
std::vector<uint8_t> makeSmallDng(bool little_endian, uint32_t width, uint32_t height);

}  // namespace kmo::test
