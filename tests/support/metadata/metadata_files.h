#pragma once
// Small files of every kind the metadata reader takes (JPEG with EXIF, PNG,
// TIFF, DNG with an embedded JPEG preview) and a set of hostile ones: cut
// headers, lengths and offsets that point past the end, directory loops,
// impossible sizes. Each is a name, the extension the reader decides its
// kind by, and the bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace kmo::test {

struct MetadataFile {
  std::string name;
  std::string extension;  // with the dot
  std::vector<uint8_t> bytes;
};

// The EXIF values a fixture carries; empty texts and 0 leave a tag out.
struct ExifValues {
  int orientation = 0;
  std::string dateTimeOriginal;
  std::string subSecTimeOriginal;
  std::string make;
  std::string model;
};

// An APP1 payload: "Exif\0\0" and a little-endian TIFF block with IFD0
// (orientation, make, model) and an EXIF directory (dates, sub-seconds).
std::vector<uint8_t> exifPayload(const ExifValues& values);

// A baseline JPEG of width x height carrying the values in its APP1 segment.
std::vector<uint8_t> jpegWithExif(int width, int height, const ExifValues& values);

// A DNG whose IFD0 is a baseline JPEG preview of previewWidth x
// previewHeight and whose one sub-directory holds a 16-bit 32 x 32 CFA raw
// image; the values go into IFD0 and its EXIF directory.
std::vector<uint8_t> dngWithJpegPreview(int previewWidth, int previewHeight, const ExifValues& values);

// One preview of a fixture DNG: a JPEG stream (the test encoder's baseline
// JPEG of width x height when `jpeg` is empty), or with `rgb` given, 8-bit
// R, G, B rows stored uncompressed in strips of `rowsPerStrip` rows (0: one
// strip).
struct DngPreview {
  int width = 0, height = 0;
  std::vector<uint8_t> jpeg;
  std::vector<uint8_t> rgb;
  int rowsPerStrip = 0;
};

// A DNG whose IFD0 is the first preview and whose sub-directories hold a
// 16-bit 32 x 32 CFA raw image and then the other previews, as converters
// lay them out; the values go into IFD0 and its EXIF directory.
std::vector<uint8_t> dngWithPreviews(const std::vector<DngPreview>& previews, const ExifValues& values);

// A plain 8-bit RGB TIFF (one strip) with the values in IFD0.
std::vector<uint8_t> rgbTiff(int width, int height, const ExifValues& values);

// A well-formed file of each kind: the seeds of the reader's fuzz driver.
std::vector<MetadataFile> wellFormedMetadataFiles();

// Hostile and broken files; each must end with a defined result.
std::vector<MetadataFile> corruptMetadataFiles();

// The extensions the reader's fuzz driver chooses from: an input's first
// byte, modulo their number, picks the one its remaining bytes are read as.
const std::vector<std::string>& fuzzExtensions();

}  // namespace kmo::test
