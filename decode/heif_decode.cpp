// Decoding a HEIF image item: its coded data with the decoder parameter
// sets through the H.265 engine, then tile assembly and colour conversion.
#include "decode/h265_sps_colour.h"
#include "decode/heif_metadata.h"
#include "decode/heif_tile_assembly.h"
#include "decode/kmo_de265_request.h"

namespace {

// The item's parameter sets and coded data as one byte-stream block.
bool readBlock(HEIF::Reader* reader, quint32 itemId, QByteArray& block) {
  std::vector<uint8_t> data;
  if (reader->readItemWithDecoderParameters(itemId, data) != HEIF::OK || data.size() > size_t(0x7FFFFFFF))
    return false;
  block = QByteArray(reinterpret_cast<const char*>(data.data()), int(data.size()));
  return true;
}

bool readBlocks(HEIF::Reader* reader, const std::vector<HEIF::ImageId>& ids, QList<QByteArray>& blocks) {
  for (HEIF::ImageId id : ids) {
    QByteArray block;
    if (!readBlock(reader, id, block)) return false;
    blocks.append(block);
  }
  return true;
}

// A file without a colour property leaves range and matrix to the coded
// stream. Its sequence parameter set gives them; fields it leaves out have
// the stream's own defaults (limited range, matrix unspecified, which
// converts as BT.601). Only a stream whose parameter set cannot be read
// keeps the full-range default of a file without colour.
heif_colorprofile_t colourOfStream(const heif_colorprofile_t& fileColour, const QList<QByteArray>& blocks) {
  if (fileColour.type != HEIF::FourCC("____") || blocks.isEmpty()) return fileColour;
  h265_sps_colour_t sps;
  const QByteArray& first = blocks.first();
  if (!h265_sps_colour(reinterpret_cast<const uint8_t*>(first.constData()), size_t(first.size()), sps))
    return fileColour;
  heif_colorprofile_t colour = fileColour;
  colour.type = HEIF::FourCC("nclx");
  colour.fullRange = sps.fullRange;
  colour.primaries = sps.primaries;
  colour.transfer = sps.transfer;
  colour.matrix = sps.matrix;
  return colour;
}

bool decoded(const kmo_de265_request_t* request) {
  return request && request->status == K265_STATUS_DECODED && !request->pictures.isEmpty();
}

// A grid's tiles converted as the decoders hand them over, when its tile
// items all declare one size and the output is 8 bits a channel (the
// bitmap is made before the first tile's depth is known). Sets `handled`
// when the outcome is final; a tile of another size than declared leaves
// it to the assembly from copies, with the tiles' `blocks` as read.
heif_rgbimage_view_t decodeGridAsTilesComeOut(K265_prio_t priority, const std::atomic<int>& cancel,
                                              HEIF::Reader* reader, int flags, const HEIF::Grid& grid,
                                              const heif_metadata_t& metadata, unaligned_data_t& bitmap,
                                              int timeoutMs, int threads, QList<QByteArray>& blocks,
                                              bool& handled) {
  handled = false;
  const uint64_t cells = uint64_t(grid.columns) * grid.rows;
  if ((flags & HEIF_DECODE_16BIT) || cells < 2 || cells != grid.imageIds.size()) return {};
  uint32_t tileWidth = 0, tileHeight = 0;
  for (HEIF::ImageId id : grid.imageIds) {
    uint32_t w = 0, h = 0;
    if (reader->getWidth(id, w) != HEIF::OK || reader->getHeight(id, h) != HEIF::OK || w == 0 || h == 0 ||
        w > 0xFFFF || h > 0xFFFF || (tileWidth && (w != tileWidth || h != tileHeight)))
      return {};
    tileWidth = w;
    tileHeight = h;
  }
  handled = true;
  if (!readBlocks(reader, grid.imageIds, blocks) || !prepare_grid_bitmap(grid, 8, flags, bitmap)) return {};
  const heif_colorprofile_t colour = colourOfStream(metadata.colour, blocks);
  auto sink =
      std::make_shared<heif_tile_sink_t>(grid, int(tileWidth), int(tileHeight), bitmap, colour, flags, cancel);
  kmo_de265_request_t* request = kmo265_process_multiple_data_array(priority, blocks, timeoutMs, sink, &cancel);
  // From here on no decoder touches the bitmap or the cancel flag.
  sink->close();
  heif_rgbimage_view_t view;
  if (decoded(request)) {
    if (sink->converted() == 0)  // the tiles were copied, not handed over
      view = de265array_to_rgbimage(request, cancel, grid, bitmap, colour, flags, threads);
    else if (sink->converted() == int(cells)) {
      clear_uncovered(bitmap, int(std::min<uint64_t>(uint64_t(tileWidth) * grid.columns, 0x7FFFFFFF)),
                      int(std::min<uint64_t>(uint64_t(tileHeight) * grid.rows, 0x7FFFFFFF)), flags);
      view = heif_rgbimage_view_t::of(bitmap);
    }
  } else if (sink->mismatched() && cancel.load() != 0) {
    handled = false;
  }
  kmo265_clear_result_array_and_request(request);
  return view;
}

}  // namespace

kmo_de265_request_t* process_single_image(K265_prio_t priority, HEIF::Reader* reader, quint32 itemId, int timeoutMs,
                                          QList<QByteArray>* blocksRead) {
  return process_multiple_images(priority, reader, {itemId}, timeoutMs, blocksRead);
}

kmo_de265_request_t* process_multiple_images(K265_prio_t priority, HEIF::Reader* reader,
                                             const std::vector<HEIF::ImageId>& tileIds, int timeoutMs,
                                             QList<QByteArray>* blocksRead) {
  QList<QByteArray> blocks;
  if (!readBlocks(reader, tileIds, blocks)) return nullptr;
  if (blocksRead) *blocksRead = blocks;
  return kmo265_process_multiple_data_array(priority, blocks, timeoutMs);
}

heif_rgbimage_view_t decode_265image(K265_prio_t priority, const std::atomic<int>& cancel, HEIF::Reader* reader,
                                     int flags, quint32 itemId, const HEIF::FourCC& type,
                                     const heif_metadata_t& metadata, unaligned_data_t& bitmap, int timeoutMs,
                                     int threads) {
  HEIF::Grid grid;
  kmo_de265_request_t* request = nullptr;
  QList<QByteArray> blocks;
  if (type == HEIF::FourCC("hvc1")) {
    if (reader->getWidth(itemId, grid.outputWidth) != HEIF::OK ||
        reader->getHeight(itemId, grid.outputHeight) != HEIF::OK)
      return {};
    grid.columns = grid.rows = 1;
    request = process_single_image(priority, reader, itemId, timeoutMs, &blocks);
  } else if (type == HEIF::FourCC("grid")) {
    if (reader->getItem(itemId, grid) != HEIF::OK) return {};
    bool handled = false;
    heif_rgbimage_view_t view = decodeGridAsTilesComeOut(priority, cancel, reader, flags, grid, metadata, bitmap,
                                                         timeoutMs, threads, blocks, handled);
    if (handled) return view;
    request = blocks.isEmpty() ? process_multiple_images(priority, reader, grid.imageIds, timeoutMs, &blocks)
                               : kmo265_process_multiple_data_array(priority, blocks, timeoutMs);
  } else {
    return {};
  }
  heif_rgbimage_view_t view;
  if (decoded(request))
    view = de265array_to_rgbimage(request, cancel, grid, bitmap, colourOfStream(metadata.colour, blocks), flags,
                                  threads);
  kmo265_clear_result_array_and_request(request);
  return view;
}
