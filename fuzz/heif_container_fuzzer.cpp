// Fuzz driver of the HEIF container layer: the input is a whole file in
// memory. Every query the HEIF reader makes is asked of every item, the
// coded data's parameter set is read for its colour signal, and the reader
// parses the file as it does before decoding (no decode: that is the H.265
// library's).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "decode/h265_sps_colour.h"
#include "decode/heif/heif_reader.h"
#include "decode/heif_metadata.h"
#include "fuzz/input_budget.h"

namespace {

void askItem(HEIF::Reader& reader, HEIF::ImageId id) {
  HEIF::FourCC type;
  reader.getItemType(id, type);
  HEIF::Grid grid;
  reader.getItem(id, grid);
  uint32_t width = 0, height = 0;
  reader.getWidth(id, width);
  reader.getHeight(id, height);
  std::vector<HEIF::ImageId> thumbs;
  reader.getReferencedToItemListByType(id, "thmb", thumbs);
  std::vector<HEIF::ItemPropertyInfo> properties;
  reader.getItemProperties(id, properties);
  for (const HEIF::ItemPropertyInfo& p : properties) {
    HEIF::Rotate rotate;
    reader.getProperty(p.index, rotate);
    HEIF::ColourInformation colour;
    reader.getProperty(p.index, colour);
  }
  for (bool withParameters : {false, true}) {
    uint64_t size = 0;
    const HEIF::ErrorCode first = withParameters ? reader.getItemDataWithDecoderParameters(id, nullptr, size)
                                                 : reader.getItemData(id, nullptr, size);
    if (first != HEIF::BUFFER_SIZE_TOO_SMALL || size > (64u << 20)) continue;
    std::vector<uint8_t> data(static_cast<size_t>(size));
    const HEIF::ErrorCode second = withParameters ? reader.getItemDataWithDecoderParameters(id, data.data(), size)
                                                  : reader.getItemData(id, data.data(), size);
    h265_sps_colour_t colour;
    if (second == HEIF::OK && withParameters) h265_sps_colour(data.data(), data.size(), colour);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kmo::fuzz::BudgetScope budget(kmo::fuzz::budget_ms(size), "a HEIF file's queries");
  heif_metadata_stream_t stream(data, qint64(size));
  HEIF::Reader* reader = HEIF::Reader::Create();
  if (reader->initialize(&stream) == HEIF::OK) {
    HEIF::FileInformation info;
    reader->getFileInformation(info);
    HEIF::ImageId primary = 0;
    reader->getPrimaryItem(primary);
    for (const HEIF::ItemInformation& item : info.items) askItem(*reader, item.itemId);
  }
  HEIF::Reader::Destroy(reader);
  heif_metadata_t md;
  if (md.parse_metadata(data, qint64(size), HEIF_META_ALL)) md.find_thumb(256, true);
  return 0;
}
