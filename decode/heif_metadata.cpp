/*
 * Parses a HEIF file into plain fields, then decodes images through the same open reader. Both
 * parse_metadata overloads clear the old state, open the reader and meet in parseOpened, which
 * must find the primary item before colour, rotation, Exif, XMP and thumbnails are added; a lack
 * of those does not fail the parse. The decode calls first check that the reader still agrees with
 * the parsed fields, so the reader must stay open, and for an in-memory file the caller's memory
 * must stay alive.
 */
#include "decode/heif_metadata.h"

#include <algorithm>
#include <cstring>

#include <QFile>

namespace {

constexpr quint64 kMaxMetadataItem = 10000000;

bool isImageType(const HEIF::FourCC& type) { return type == HEIF::FourCC("hvc1") || type == HEIF::FourCC("grid"); }

}  // namespace

// Bounded by what is left, so position_ stays within 0 to size_: with 10 bytes left a request for
// 16 copies 10, and the next returns 0.
int64_t heif_metadata_stream_t::read(char* buffer, int64_t n) {
  const qint64 count = std::max<qint64>(0, std::min<qint64>(n, size_ - position_));
  if (count > 0) std::memcpy(buffer, data_ + position_, size_t(count));
  position_ += count;
  return count;
}

// An offset equal to size_ is accepted. A larger one returns false but still moves to the end,
// while a negative one leaves the position alone.
bool heif_metadata_stream_t::absoluteSeek(int64_t offset) {
  if (offset < 0) return false;
  position_ = std::min<qint64>(offset, size_);
  return offset <= size_;
}

heif_metadata_t::heif_metadata_t() : reader(HEIF::Reader::Create()) { reset(); }

// The reader goes before the stream, since it holds a pointer to it.
heif_metadata_t::~heif_metadata_t() {
  clear();
  HEIF::Reader::Destroy(reader);
  delete stream;
}

void heif_metadata_t::reset() {
  main = heif_subimage_t();
  thumbs.clear();
  colour.clear();
  exif.clear();
  xmp.clear();
  isHeicBrand = false;
}

void heif_metadata_t::clear() {
  reader->close();
  reset();
}

void heif_metadata_t::closefile() { reader->close(); }

bool heif_metadata_t::parse_metadata(const QString& path, int flags) {
  clear();
  if (reader->initialize(QFile::encodeName(path).constData()) != HEIF::OK) return false;
  return parseOpened(flags);
}

bool heif_metadata_t::parse_metadata(const void* data, qint64 size, int flags) {
  clear();
  // clear() has already closed the reader that was using the old stream, so the stream can be
  // deleted here.
  delete stream;
  stream = new heif_metadata_stream_t(data, size);
  if (reader->initialize(stream) != HEIF::OK) return false;
  return parseOpened(flags);
}

// The primary item must be a coded image or a grid with tiles, of known width and height. On
// false, main may be partly filled until the next clear().
bool heif_metadata_t::parseOpened(int flags) {
  HEIF::FileInformation info;
  if (reader->getFileInformation(info) != HEIF::OK) return false;
  HEIF::FourCC brand;
  if (reader->getMajorBrand(brand) == HEIF::OK)
    isHeicBrand = brand == HEIF::FourCC("heic") || brand == HEIF::FourCC("heix");
  HEIF::ImageId primary = 0;
  if (reader->getPrimaryItem(primary) != HEIF::OK || primary == 0) return false;
  main.id = primary;
  HEIF::FourCC type;
  if (reader->getItemType(primary, type) != HEIF::OK) return false;
  HEIF::Grid grid;
  if (type == HEIF::FourCC("hvc1")) {
    main.tileCount = 1;
  } else if (type == HEIF::FourCC("grid")) {
    if (reader->getItem(primary, grid) != HEIF::OK || grid.imageIds.empty()) return false;
    main.tileCount = grid.columns * grid.rows;
  } else {
    return false;
  }
  main.type = type;
  if (reader->getWidth(primary, main.width) != HEIF::OK || reader->getHeight(primary, main.height) != HEIF::OK)
    return false;
  const int asked = flags & (HEIF_META_COLOUR | HEIF_META_ROTATION);
  if (asked) {
    // Drops the bits the item satisfied: asked 0x12 with just a rotation found (0x10) leaves 0x02,
    // so the first tile is searched for colour alone and the grid's own rotation stands.
    const int left = asked & ~readMetaFromID(main, colour, reader, primary, asked);
    // A grid without its own properties takes them from its first tile.
    if (left && type == HEIF::FourCC("grid")) readMetaFromID(main, colour, reader, grid.imageIds[0], left);
  }
  if (flags & (HEIF_META_EXIF | HEIF_META_XMP)) readItemBlocks(flags);
  if ((flags & HEIF_META_THUMBS) && (info.features & HEIF::FILE_HAS_ROOT_META_BOX)) readThumbnails();
  return true;
}

// An item that cannot be read or is too large is skipped without failing the parse. When several
// items match, the last usable one wins.
void heif_metadata_t::readItemBlocks(int flags) {
  HEIF::FileInformation info;
  if (reader->getFileInformation(info) != HEIF::OK) return;
  for (const HEIF::ItemInformation& item : info.items) {
    QByteArray* target = nullptr;
    if ((flags & HEIF_META_EXIF) && (item.features & HEIF::ITEM_IS_EXIF)) target = &exif;
    if ((flags & HEIF_META_XMP) && (item.features & HEIF::ITEM_IS_XMP)) target = &xmp;
    if (!target) continue;
    std::vector<uint8_t> data;
    if (reader->readItem(item.itemId, data) != HEIF::OK || data.size() > kMaxMetadataItem) continue;
    *target = QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size()));
  }
}

void heif_metadata_t::readThumbnails() {
  std::vector<HEIF::ImageId> ids;
  if (reader->getReferencedToItemListByType(main.id, "thmb", ids) != HEIF::OK) return;
  // Colour is not asked for below, so this stays empty; decode_thumb passes on the main image's
  // colour.
  heif_colorprofile_t unused;
  for (HEIF::ImageId id : ids) {
    if (!id) continue;
    heif_subimage_t thumb;
    thumb.id = id;
    if (reader->getItemType(id, thumb.type) != HEIF::OK || !isImageType(thumb.type)) continue;
    thumb.tileCount = 1;
    if (thumb.type == HEIF::FourCC("grid")) {
      HEIF::Grid grid;
      if (reader->getItem(id, grid) != HEIF::OK || grid.imageIds.empty()) continue;
      thumb.tileCount = grid.columns * grid.rows;
    }
    readMetaFromID(thumb, unused, reader, id, HEIF_META_ROTATION);
    if (reader->getWidth(id, thumb.width) != HEIF::OK || reader->getHeight(id, thumb.height) != HEIF::OK) continue;
    thumbs.push_back(thumb);
  }
  // find_thumb relies on this order; equal widths keep the order of the reference list.
  std::stable_sort(thumbs.begin(), thumbs.end(),
                   [](const heif_subimage_t& a, const heif_subimage_t& b) { return a.width < b.width; });
}

// For widths 160, 320 and 640, a minimum of 200 gives 1; a minimum of 1000 gives 2 when the
// largest is allowed, otherwise -1.
int heif_metadata_t::find_thumb(quint32 minimumWidth, bool allowLargest) const {
  for (size_t i = 0; i < thumbs.size(); ++i)
    if (thumbs[i].width >= minimumWidth) return int(i);
  if (allowLargest && !thumbs.empty()) return int(thumbs.size()) - 1;
  return main.id ? -1 : -2;
}

// Asks the reader again instead of relying on the parsed fields alone, so a reader that fails or
// now reports another primary item is turned down before a decode.
bool heif_metadata_t::check_opened_file() {
  if (!main.id || !isImageType(main.type)) return false;
  HEIF::FourCC brand, type;
  HEIF::FileInformation info;
  HEIF::ImageId primary = 0;
  return reader->getMajorBrand(brand) == HEIF::OK && reader->getFileInformation(info) == HEIF::OK &&
         reader->getPrimaryItem(primary) == HEIF::OK && primary == main.id &&
         reader->getItemType(primary, type) == HEIF::OK && type == main.type;
}

heif_rgbimage_view_t heif_metadata_t::decode_mainimage(K265_prio_t priority, const std::atomic<int>& cancel,
                                                       unaligned_data_t& bitmap, int flags, int timeoutMs,
                                                       int threads) {
  if (!check_opened_file()) return {};
  return decode_265image(priority, cancel, reader, flags, main.id, main.type, *this, bitmap, timeoutMs, threads);
}

heif_rgbimage_view_t heif_metadata_t::decode_thumb(K265_prio_t priority, const std::atomic<int>& cancel, int index,
                                                   unaligned_data_t& bitmap, int flags, int timeoutMs,
                                                   int threads) {
  // The -1 and -2 that find_thumb can return give an empty view here; -1 calls for
  // decode_mainimage instead.
  if (!check_opened_file() || index < 0 || size_t(index) >= thumbs.size()) return {};
  const heif_subimage_t& thumb = thumbs[size_t(index)];
  return decode_265image(priority, cancel, reader, flags, thumb.id, thumb.type, *this, bitmap, timeoutMs, threads);
}

int readMetaFromID(heif_subimage_t& subimage, heif_colorprofile_t& profile, HEIF::Reader* reader, quint32 itemId,
                   int flags) {
  std::vector<HEIF::ItemPropertyInfo> properties;
  if (reader->getItemProperties(itemId, properties) != HEIF::OK) return 0;
  int satisfied = 0;
  for (const HEIF::ItemPropertyInfo& p : properties) {
    // The first usable property of a kind wins; one that cannot be read is passed over, so a later
    // one can still count.
    if ((satisfied & flags) == flags) break;
    if ((flags & HEIF_META_ROTATION) && !(satisfied & HEIF_META_ROTATION) && p.type == HEIF::FourCC("irot")) {
      HEIF::Rotate rotate;
      if (reader->getProperty(p.index, rotate) != HEIF::OK) continue;
      subimage.rotation = int(rotate.angle);
      satisfied |= HEIF_META_ROTATION;
    } else if ((flags & HEIF_META_COLOUR) && !(satisfied & HEIF_META_COLOUR) && p.type == HEIF::FourCC("colr")) {
      HEIF::ColourInformation c;
      if (reader->getProperty(p.index, c) != HEIF::OK) continue;
      if (c.colourType == HEIF::FourCC("nclx")) {
        profile.type = c.colourType;
        profile.primaries = c.colourPrimaries;
        profile.transfer = c.transferCharacteristics;
        profile.matrix = c.matrixCoefficients;
        profile.fullRange = c.fullRangeFlag;
        satisfied |= HEIF_META_COLOUR;
      } else if ((c.colourType == HEIF::FourCC("rICC") || c.colourType == HEIF::FourCC("prof")) &&
                 !c.iccProfile.empty()) {
        // An ICC profile without bytes does not get here and sets no bit, so a later property or
        // the grid's first tile can supply the colour.
        profile.type = c.colourType;
        profile.icc = QByteArray(reinterpret_cast<const char*>(c.iccProfile.data()), int(c.iccProfile.size()));
        satisfied |= HEIF_META_COLOUR;
      }
    }
  }
  return satisfied;
}
