/*
 * Passes coded H.265 data to libde265 and owns the engine's request queues. One path pushes NAL
 * units cut out by their length fields; the other pushes blocks, marks the end of a frame after
 * each and flushes after the last.
 */
#include "decode/h265_feeding.h"

#include <libde265/de265.h>

namespace {

void* asUserData(quint64 value) { return reinterpret_cast<void*>(static_cast<uintptr_t>(value)); }

}  // namespace

bool push_nal_item_to_de265(de265_decoder_context* decoder, const QByteArray& array, quint64 userData) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(array.constData());
  const qint64 size = array.size();
  qint64 pos = 0;
  while (pos < size) {
    if (size - pos < 4) return false;
    const quint32 length = quint32(bytes[pos]) << 24 | quint32(bytes[pos + 1]) << 16 |
                           quint32(bytes[pos + 2]) << 8 | bytes[pos + 3];
    pos += 4;
    // With 10 bytes left, a length of 11 is refused. Units pushed earlier stay with the decoder.
    if (length > quint64(size - pos)) return false;
    if (de265_push_NAL(decoder, bytes + pos, int(length), 0, asUserData(userData)) != DE265_OK) return false;
    pos += length;
  }
  return true;
}

bool push_frame_data_to_de265(de265_decoder_context* decoder, const std::atomic<int>& cancelFlag,
                              const QList<QByteArray>& blocks, quint32 identifier) {
  std::vector<int> indices(size_t(blocks.size()));
  for (int index = 0; index < blocks.size(); ++index) indices[size_t(index)] = index;
  return push_frame_blocks_to_de265(decoder, cancelFlag, blocks, indices, identifier);
}

bool push_frame_blocks_to_de265(de265_decoder_context* decoder, const std::atomic<int>& cancelFlag,
                                const QList<QByteArray>& blocks, const std::vector<int>& indices,
                                quint32 identifier) {
  bool all = true;
  for (const int index : indices) {
    if (cancelFlag.load() == 0) return false;
    const QByteArray& block = blocks[index];
    // Identifier 2 and index 5 give 0x200000005.
    const quint64 userData = quint64(identifier) << 32 | quint32(index);
    if (de265_push_data(decoder, block.constData(), block.size(), 0, asUserData(userData)) != DE265_OK) {
      all = false;
      break;
    }
    de265_push_end_of_frame(decoder);
  }
  // A failed push still gets here, so the blocks accepted before it are flushed; a cancel returns
  // without flushing.
  de265_flush_data(decoder);
  return all;
}

kmo_request_queue* requests_queue() {
  // Never deleted, so a thread still using a queue during process exit does not find it destroyed.
  static kmo_request_queue* queues = new kmo_request_queue[3];
  return queues;
}
