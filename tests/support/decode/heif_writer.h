#pragma once
// Builds HEIF files box by box for the container layer and the HEIF reader:
// items with their data in the media data box or in idat, properties and
// their associations, item references, the primary item and the brand.
// Boxes can be written broken on purpose (see the hooks on Item).
#include <cstdint>
#include <string>
#include <vector>

namespace kmo::test {

using Bytes = std::vector<uint8_t>;

// One box: size, type, then the payload.
Bytes box(const char* type, const Bytes& payload);
// A full box: version and flags before the payload.
Bytes fullBox(const char* type, uint8_t version, uint32_t flags, const Bytes& payload);

// Property boxes.
Bytes ispeBox(uint32_t width, uint32_t height);
Bytes irotBox(int angle);  // anticlockwise degrees, multiple of 90
Bytes colrNclxBox(uint16_t primaries, uint16_t transfer, uint16_t matrix, bool fullRange);
Bytes colrIccBox(const char* type, const Bytes& icc);  // "prof" or "rICC"
Bytes hvcCBox(const Bytes& record);
// The data of a grid item (rows and columns 1..256).
Bytes gridItemData(int rows, int columns, uint32_t outputWidth, uint32_t outputHeight);
// An Exif item: the offset to the TIFF header, then `prefix` (as many bytes
// as the offset says) and the TIFF data.
Bytes exifItemData(const Bytes& prefix, const Bytes& tiff);

struct HeifItem {
  uint32_t id = 0;
  std::string type = "hvc1";  // "hvc1", "grid", "Exif", "mime", "av01", ...
  std::string contentType;    // for "mime" items
  Bytes data;
  bool inIdat = false;             // construction method 1
  std::vector<Bytes> properties;   // property boxes, associated in this order
  // A length written into iloc instead of the data's own (0: the true one).
  uint64_t claimedLength = 0;
};

struct HeifReference {
  std::string type;  // "thmb", "dimg", "cdsc", ...
  uint32_t from = 0;
  std::vector<uint32_t> to;
};

struct HeifFile {
  std::string majorBrand = "heic";
  uint32_t primary = 1;
  std::vector<HeifItem> items;
  std::vector<HeifReference> references;
  bool writeMeta = true;
};

// The whole file: ftyp, meta (hdlr, pitm, iinf, iloc, iref, iprp, idat),
// then mdat with the other items' data in order. Identical property boxes
// are written once and shared.
Bytes heifFileBytes(const HeifFile& file);

// An "Exif" item holding the given data (see exifItemData), and an XMP
// item ("mime", application/rdf+xml) holding the packet.
HeifItem exifItem(uint32_t id, const Bytes& data);
HeifItem xmpItem(uint32_t id, const std::string& packet, bool inIdat = false);

// An hvc1 item of one of the committed H.265 streams: its parameter sets in
// hvcC, its picture as length-prefixed NAL units, and its size in ispe.
HeifItem hvc1Item(uint32_t id, const std::string& stream, uint32_t width, uint32_t height);

// The H.265 preview buffer of a CR3 file: "CISZ" (4 unused bytes, width,
// height), "hvcC" with the stream's parameter sets and "IMGD" (4 unused
// bytes, the picture's NAL units behind 4-byte lengths), or "IMGD" before
// "hvcC".
Bytes cr3PreviewBuffer(const std::string& stream, uint32_t width, uint32_t height, bool pictureFirst = false);

}  // namespace kmo::test
