/*
 * Computes slot stamps by nearness: with 3 slots and counter 0, distance 0 gives 7, +1 gives 6, -1
 * gives 5 and -3 gives 1.
 */
#include "decode/raw_cache_stamp.h"

quint64 raw_cache_stamp(quint64& counter, int slotCount, int distance) {
  if (distance == 0) {
    counter += 2 * quint64(slotCount) + 1;
    return counter;
  }
  const quint64 span = 2 * quint64(qAbs(qint64(distance)));
  // Keeps the unsigned subtraction from wrapping.
  if (counter <= span) return 1;
  return distance > 0 ? counter - span + 1 : counter - span;
}
