#pragma once
// The age stamps of the raw image cache. A display request (distance 0)
// opens a new epoch above every stamp given before; within an epoch nearer
// neighbours rank above farther ones, and at equal distance the forward
// neighbour ranks one above the backward one.
#include <QtGlobal>

// Advances `counter` by 2 * slotCount + 1 for distance 0 and returns the new
// value; for other distances returns the neighbour's stamp in the current
// epoch (1 when the counter is too small) and leaves the counter alone.
quint64 raw_cache_stamp(quint64& counter, int slotCount, int distance);
