#pragma once
// Handing coded data to a libde265 decoder, and the request queues of the
// H.265 engine.
#include <QByteArray>
#include <QList>

#include <atomic>
#include <vector>

// oneTBB names a member `emit`, which Qt defines as a macro.
#pragma push_macro("emit")
#undef emit
#include <tbb/concurrent_queue.h>
#pragma pop_macro("emit")

typedef void de265_decoder_context;  // as libde265 declares it
struct kmo_de265_request_t;

// NAL units each framed by a 4-byte big-endian length; true when all were
// handed over (an empty array too).
bool push_nal_item_to_de265(de265_decoder_context* decoder, const QByteArray& array, quint64 userData);
// Each block as one frame of byte-stream data, user data identifier << 32 |
// block index; stops at once when the cancel flag is 0. True when every
// block was handed over.
bool push_frame_data_to_de265(de265_decoder_context* decoder, const std::atomic<int>& cancelFlag,
                              const QList<QByteArray>& blocks, quint32 identifier);
// The same for the blocks of `blocks` at `indices`, each tagged with its
// index there.
bool push_frame_blocks_to_de265(de265_decoder_context* decoder, const std::atomic<int>& cancelFlag,
                                const QList<QByteArray>& blocks, const std::vector<int>& indices,
                                quint32 identifier);

using kmo_request_queue = tbb::concurrent_bounded_queue<kmo_de265_request_t*>;
// The three request queues, made at first use and kept until the process ends.
kmo_request_queue* requests_queue();
