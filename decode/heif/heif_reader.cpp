// The queries of the HEIF container layer over the parsed model, and the
// reading of item data through the stream.
#include "decode/heif/heif_reader.h"

#include <algorithm>
#include <cstdio>

namespace HEIF {

namespace {

// A file opened by path.
class FileStream : public StreamInterface {
 public:
  explicit FileStream(const char* path) : file_(std::fopen(path, "rb")) {
    // The size is found by seeking to the end. If that fails it is -1, or stays so, and valid()
    // reports false.
    if (file_ && fseeko(file_, 0, SEEK_END) == 0) size_ = ftello(file_);
    if (file_) fseeko(file_, 0, SEEK_SET);
  }
  ~FileStream() override {
    if (file_) std::fclose(file_);
  }
  bool valid() const { return file_ && size_ >= 0; }
  int64_t read(char* buffer, int64_t n) override {
    // A request for no bytes returns 0, which equals the requested count, so empty reads succeed
    // in callers that compare the two.
    if (n <= 0) return 0;
    const size_t got = std::fread(buffer, 1, size_t(n), file_);
    position_ += int64_t(got);
    return int64_t(got);
  }
  bool absoluteSeek(int64_t offset) override {
    // The end itself is a permitted position; beyond it the seek is refused, though fseeko alone
    // would accept it.
    if (offset < 0 || offset > size_ || fseeko(file_, offset, SEEK_SET) != 0) return false;
    position_ = offset;
    return true;
  }
  int64_t tell() override { return position_; }
  int64_t size() override { return size_; }

 private:
  std::FILE* file_;
  int64_t size_ = -1;
  int64_t position_ = 0;
};

// Start code put before each NAL unit in place of the length prefix used in the file.
const uint8_t kStartCode[4] = {0, 0, 0, 1};

void appendNal(std::vector<uint8_t>& out, const uint8_t* nal, size_t n) {
  out.insert(out.end(), kStartCode, kStartCode + 4);
  out.insert(out.end(), nal, nal + n);
}

// The parameter-set NAL units of an hvcC record; false when it is cut.
bool hvcCParameterSets(const std::vector<uint8_t>& hvcc, std::vector<uint8_t>& out, int& lengthSize) {
  if (hvcc.size() < 23) return false;
  // The low two bits hold the prefix width less one, so 3 means that 4-byte lengths precede the
  // NAL units in the item data. The fixed part ends with the array count in byte 22, and the
  // arrays start at 23.
  lengthSize = (hvcc[21] & 3) + 1;
  size_t pos = 23;
  for (int a = 0; a < hvcc[22]; ++a) {
    if (pos + 3 > hvcc.size()) return false;
    // Each array has a type byte, which is not needed here, and a 16-bit count; each unit then has
    // a 16-bit length. Units are appended in the order of the record.
    const int count = hvcc[pos + 1] << 8 | hvcc[pos + 2];
    pos += 3;
    for (int k = 0; k < count; ++k) {
      if (pos + 2 > hvcc.size()) return false;
      const size_t n = size_t(hvcc[pos] << 8 | hvcc[pos + 1]);
      pos += 2;
      if (n > hvcc.size() - pos) return false;
      appendNal(out, hvcc.data() + pos, n);
      pos += n;
    }
  }
  return true;
}

// `size` carries the room on entry and the needed size on return, also when the buffer is missing
// or too small. A caller can thus ask with a null buffer, allocate and call again.
ErrorCode answer(const std::vector<uint8_t>& data, uint8_t* buffer, uint64_t& size) {
  const uint64_t room = size;
  size = data.size();
  if (!buffer || room < data.size()) return BUFFER_SIZE_TOO_SMALL;
  std::copy(data.begin(), data.end(), buffer);
  return OK;
}

}  // namespace

// The caller owns the reader and ends it with Destroy.
Reader* Reader::Create() { return new Reader(); }

void Reader::Destroy(Reader* reader) { delete reader; }

ErrorCode Reader::initialize(const char* path) {
  close();
  if (!path) return FILE_OPEN_ERROR;
  auto file = std::make_unique<FileStream>(path);
  if (!file->valid()) return FILE_OPEN_ERROR;
  // The stream is stored only after a successful parse. After a failure `stream_` stays null, so
  // the queries answer UNINITIALIZED whatever the model holds by then.
  if (!parseContainer(*file, model_)) return MEDIA_PARSING_ERROR;
  ownStream_ = std::move(file);
  stream_ = ownStream_.get();
  return OK;
}

// The stream is borrowed, not owned: item data is read from it later, so it must live until
// close() or the next initialize.
ErrorCode Reader::initialize(StreamInterface* stream) {
  close();
  if (!stream) return FILE_OPEN_ERROR;
  if (!parseContainer(*stream, model_)) return MEDIA_PARSING_ERROR;
  stream_ = stream;
  return OK;
}

// Pointers handed out by item() and property() point into the model and end here.
void Reader::close() {
  ownStream_.reset();
  stream_ = nullptr;
  model_ = ContainerModel();
}

const ContainerModel::Item* Reader::item(ImageId id) const {
  const auto it = model_.items.find(id);
  return it == model_.items.end() ? nullptr : &it->second;
}

// Gives the first property of the type in the order of the item's associations, or null when there
// is none.
const ContainerModel::Property* Reader::property(ImageId id, const FourCC& type) const {
  const auto it = model_.associations.find(id);
  if (it == model_.associations.end()) return nullptr;
  for (const ContainerModel::Association& a : it->second) {
    // Indexes count from 1 and 0 names no property; one beyond the list is skipped, so the
    // subtraction below stays in range.
    if (a.index == 0 || a.index > model_.properties.size()) continue;
    const ContainerModel::Property& p = model_.properties[a.index - 1];
    if (p.type == type) return &p;
  }
  return nullptr;
}

ErrorCode Reader::getFileInformation(FileInformation& info) const {
  if (!stream_) return UNINITIALIZED;
  info = FileInformation();
  if (model_.hasMeta) info.features |= FILE_HAS_ROOT_META_BOX;
  for (const auto& [id, it] : model_.items) {
    ItemInformation entry;
    entry.itemId = id;
    entry.type = it.type;
    if (it.type == FourCC("Exif")) entry.features |= ITEM_IS_EXIF;
    // XMP has no item type of its own: it is a mime item known by its content type.
    if (it.type == FourCC("mime") && it.contentType == "application/rdf+xml") entry.features |= ITEM_IS_XMP;
    info.items.push_back(entry);
  }
  return OK;
}

ErrorCode Reader::getMajorBrand(FourCC& brand) const {
  if (!stream_) return UNINITIALIZED;
  brand = model_.majorBrand;
  return OK;
}

ErrorCode Reader::getPrimaryItem(ImageId& id) const {
  if (!stream_) return UNINITIALIZED;
  // A primary id counts only when iinf or iloc also lists the item.
  if (!model_.primary || !item(model_.primary)) return INVALID_ITEM_ID;
  id = model_.primary;
  return OK;
}

ErrorCode Reader::getItemType(ImageId id, FourCC& type) const {
  if (!stream_) return UNINITIALIZED;
  const ContainerModel::Item* it = item(id);
  if (!it) return INVALID_ITEM_ID;
  // An item known from iloc alone is found here too, with a default type.
  type = it->type;
  return OK;
}

// The grid description is item data, while the tiles it joins come from the item's dimg
// references, so both sources are needed to fill `grid`.
ErrorCode Reader::getItem(ImageId id, Grid& grid) {
  const ContainerModel::Item* it = item(id);
  if (!stream_) return UNINITIALIZED;
  if (!it || it->type != FourCC("grid")) return INVALID_ITEM_ID;
  std::vector<uint8_t> data;
  // Relies on OK being zero: any other code is passed on unchanged.
  if (const ErrorCode e = readItem(id, data)) return e;
  if (data.size() < 8) return MEDIA_PARSING_ERROR;
  // Bit 0 of the flags byte selects 32-bit output dimensions, which makes the record 12 bytes long
  // and not 8.
  const bool wide = data[1] & 1;
  if (data.size() < (wide ? 12u : 8u)) return MEDIA_PARSING_ERROR;
  grid = Grid();
  // Rows and columns are stored less one: a byte of 5 means 6 rows, so a grid has at least one of
  // each.
  grid.rows = data[2] + 1u;
  grid.columns = data[3] + 1u;
  // Big-endian: the bytes 0F C0 in the narrow form give 4032.
  auto field = [&](size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | data[at + i];
    return v;
  };
  grid.outputWidth = wide ? field(4, 4) : field(4, 2);
  grid.outputHeight = wide ? field(8, 4) : field(6, 2);
  // The ids keep the order of the reference, since a tile's position in the list decides its place
  // in the grid.
  for (const ContainerModel::Reference& r : model_.references)
    if (r.type == FourCC("dimg") && r.from == id) grid.imageIds.insert(grid.imageIds.end(), r.to.begin(), r.to.end());
  return OK;
}

// The first four payload bytes are version and flags, so the width starts at byte 4 and the height
// at byte 8. The rotation property is not applied to these values.
ErrorCode Reader::imageSize(ImageId id, uint32_t& width, uint32_t& height) const {
  if (!stream_) return UNINITIALIZED;
  if (!item(id)) return INVALID_ITEM_ID;
  const ContainerModel::Property* ispe = property(id, FourCC("ispe"));
  if (!ispe || ispe->payload.size() < 12) return NOT_APPLICABLE;
  const std::vector<uint8_t>& p = ispe->payload;
  width = uint32_t(p[4]) << 24 | uint32_t(p[5]) << 16 | uint32_t(p[6]) << 8 | p[7];
  height = uint32_t(p[8]) << 24 | uint32_t(p[9]) << 16 | uint32_t(p[10]) << 8 | p[11];
  return OK;
}

// Reads both dimensions and drops one. On an error the caller's value is left as it was.
ErrorCode Reader::getWidth(ImageId id, uint32_t& width) const {
  uint32_t height = 0;
  return imageSize(id, width, height);
}

ErrorCode Reader::getHeight(ImageId id, uint32_t& height) const {
  uint32_t width = 0;
  return imageSize(id, width, height);
}

// Searches against the direction of the references: thumbnails refer to their main image, so the
// main image's id with type thmb yields the thumbnails. An id without matches gives an empty list
// and OK.
ErrorCode Reader::getReferencedToItemListByType(ImageId id, const FourCC& type, std::vector<ImageId>& items) const {
  if (!stream_) return UNINITIALIZED;
  items.clear();
  for (const ContainerModel::Reference& r : model_.references)
    if (r.type == type && std::find(r.to.begin(), r.to.end(), id) != r.to.end()) items.push_back(r.from);
  return OK;
}

ErrorCode Reader::getItemProperties(ImageId id, std::vector<ItemPropertyInfo>& properties) const {
  if (!stream_) return UNINITIALIZED;
  if (!item(id)) return INVALID_ITEM_ID;
  properties.clear();
  const auto it = model_.associations.find(id);
  if (it == model_.associations.end()) return OK;
  for (const ContainerModel::Association& a : it->second) {
    if (a.index == 0 || a.index > model_.properties.size()) continue;
    // The index handed out is the one counted from 1 that getProperty takes, not the position in
    // this list, which can differ when entries are skipped.
    properties.push_back({model_.properties[a.index - 1].type, a.index, a.essential});
  }
  return OK;
}

ErrorCode Reader::getProperty(PropertyId index, Rotate& rotate) const {
  if (!stream_) return UNINITIALIZED;
  if (index == 0 || index > model_.properties.size()) return INVALID_PROPERTY_INDEX;
  const ContainerModel::Property& p = model_.properties[index - 1];
  if (p.type != FourCC("irot") || p.payload.empty()) return INVALID_PROPERTY_INDEX;
  // The low two bits count quarter turns: 3 gives 270 degrees.
  rotate.angle = (p.payload[0] & 3) * 90u;
  return OK;
}

ErrorCode Reader::getProperty(PropertyId index, ColourInformation& colour) const {
  if (!stream_) return UNINITIALIZED;
  if (index == 0 || index > model_.properties.size()) return INVALID_PROPERTY_INDEX;
  const ContainerModel::Property& p = model_.properties[index - 1];
  if (p.type != FourCC("colr") || p.payload.size() < 4) return INVALID_PROPERTY_INDEX;
  const std::vector<uint8_t>& b = p.payload;
  colour = ColourInformation();
  colour.colourType = FourCC::fromU32(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]);
  // The layout depends on the type. nclx has three 16-bit codes and a range byte after the four
  // type bytes, 11 bytes in all; the ICC types carry the profile to the end of the payload. Any
  // other type returns OK with just the type set.
  if (colour.colourType == FourCC("nclx")) {
    if (b.size() < 11) return MEDIA_PARSING_ERROR;
    colour.colourPrimaries = uint16_t(b[4] << 8 | b[5]);
    colour.transferCharacteristics = uint16_t(b[6] << 8 | b[7]);
    colour.matrixCoefficients = uint16_t(b[8] << 8 | b[9]);
    // The range flag is the top bit of its byte.
    colour.fullRangeFlag = b[10] & 0x80;
  } else if (colour.colourType == FourCC("rICC") || colour.colourType == FourCC("prof")) {
    colour.iccProfile.assign(b.begin() + 4, b.end());
  }
  return OK;
}

// Joins the item's extents in order. All of them are checked first and then read, so a bad extent
// costs no allocation. An item without extents gives empty data and OK.
ErrorCode Reader::readItem(ImageId id, std::vector<uint8_t>& out) {
  if (!stream_) return UNINITIALIZED;
  const ContainerModel::Item* it = item(id);
  if (!it || !it->located) return INVALID_ITEM_ID;
  const bool inIdat = it->constructionMethod == 1;
  // Method 0 counts offsets from the start of the file and 1 from the start of the idat body;
  // others are refused.
  if (it->constructionMethod > 1 || (inIdat && !model_.hasIdat)) return MEDIA_PARSING_ERROR;
  const uint64_t fileSize = uint64_t(std::max<int64_t>(stream_->size(), 0));
  const uint64_t areaStart = inIdat ? model_.idatOffset : 0;
  const uint64_t areaSize = inIdat ? model_.idatSize : fileSize;
  // Every extent lies inside the file (or idat) before anything is allocated.
  uint64_t total = 0;
  std::vector<std::pair<uint64_t, uint64_t>> spans;
  for (const ContainerModel::Extent& e : it->extents) {
    const uint64_t start = it->baseOffset + e.offset;
    // The first test catches a sum that wrapped around 64 bits.
    if (start < it->baseOffset || start > areaSize) return MEDIA_PARSING_ERROR;
    // Length 0 means the rest of the area: with 1000 bytes, base 200 and offset 100, the extent
    // starts at 300 and is 700 long.
    const uint64_t length = e.length ? e.length : areaSize - start;
    if (length > areaSize - start) return MEDIA_PARSING_ERROR;
    total += length;
    // Extents may overlap, so each can fit while their sum does not; the file size bounds what is
    // allocated.
    if (total > fileSize) return MEDIA_PARSING_ERROR;
    spans.emplace_back(areaStart + start, length);
  }
  out.resize(size_t(total));
  size_t at = 0;
  for (const auto& [offset, length] : spans) {
    if (!stream_->absoluteSeek(int64_t(offset)) ||
        stream_->read(reinterpret_cast<char*>(out.data() + at), int64_t(length)) != int64_t(length))
      return FILE_READ_ERROR;
    at += size_t(length);
  }
  return OK;
}

// The whole item is read on each call, also when only its size is asked for.
ErrorCode Reader::getItemData(ImageId id, uint8_t* buffer, uint64_t& size) {
  std::vector<uint8_t> data;
  if (const ErrorCode e = readItem(id, data)) return e;
  return answer(data, buffer, size);
}

ErrorCode Reader::getItemDataWithDecoderParameters(ImageId id, uint8_t* buffer, uint64_t& size) {
  std::vector<uint8_t> out;
  if (const ErrorCode e = readItemWithDecoderParameters(id, out)) return e;
  return answer(out, buffer, size);
}

// Builds a stream that a decoder can take as it is: the parameter sets from hvcC come first,
// because the pictures depend on them, then the item's NAL units with start codes.
ErrorCode Reader::readItemWithDecoderParameters(ImageId id, std::vector<uint8_t>& out) {
  const ContainerModel::Item* it = item(id);
  if (!stream_) return UNINITIALIZED;
  if (!it) return INVALID_ITEM_ID;
  const ContainerModel::Property* hvcc = property(id, FourCC("hvcC"));
  if (it->type != FourCC("hvc1") || !hvcc) return NOT_APPLICABLE;
  out.clear();
  int lengthSize = 4;
  // Also sets `lengthSize`, which the loop below needs to split the item data.
  if (!hvcCParameterSets(hvcc->payload, out, lengthSize)) return MEDIA_PARSING_ERROR;
  std::vector<uint8_t> coded;
  if (const ErrorCode e = readItem(id, coded)) return e;
  size_t pos = 0;
  while (pos < coded.size()) {
    if (coded.size() - pos < size_t(lengthSize)) return MEDIA_PARSING_ERROR;
    size_t n = 0;
    // With 4-byte prefixes, 00 00 00 05 announces a unit of 5 bytes, which becomes 9 with its
    // start code. The prefix is at least one byte, so the loop advances even on an empty unit.
    for (int i = 0; i < lengthSize; ++i) n = n << 8 | coded[pos++];
    if (n > coded.size() - pos) return MEDIA_PARSING_ERROR;
    appendNal(out, coded.data() + pos, n);
    pos += n;
  }
  return OK;
}

}  // namespace HEIF
