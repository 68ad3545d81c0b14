/*
 * Unpacks the stored failed-mode record, decides whether it must be stored again, and packs the
 * new one. The three functions keep no state.
 */
#include "app/base/shader_record.h"

#include <algorithm>

shader_record_t decodeShaderRecord(qint32 storedVersion, qint32 storedRecord, int graphicsMode) {
  shader_record_t record;
  record.version = std::clamp<qint32>(storedVersion, 0, kShaderRecordStampMax);
  if (record.version < kShaderRecordStamp) return record;
  // The unsigned copy makes the shift fill with zeros. A record of 0x52 in mode 2 gives mask 5.
  const quint32 bits = quint32(storedRecord);
  const int nibble = int(bits & 0xFu);
  if (nibble == kShaderRecordAnyMode) {
    record.mask = bits >> 4;
    record.forced = true;
  } else if (nibble == graphicsMode) {
    record.mask = bits >> 4;
  }
  return record;
}

bool shouldWriteShaderRecord(const shader_record_t& record, unsigned failedNow) {
  if (record.forced) return false;
  return record.version < kShaderRecordStamp || failedNow != record.mask;
}

qint32 encodeShaderRecord(unsigned failedNow, int graphicsMode) {
  return qint32((failedNow << 4) | (unsigned(graphicsMode) & 0xFu));
}
