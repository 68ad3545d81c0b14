#pragma once
// The record of display shader modes that failed on an earlier run, kept in
// the preferences "ShaderDisable2" (failed-mode mask shifted left by 4, the
// graphics mode in the low 4 bits; 15 there applies the mask in every mode
// and freezes the record) and "ShaderDisableVer2" (the record's format stamp).
#include <QtGlobal>

// The stamp of the current record format.
constexpr qint32 kShaderRecordStamp = 2097297;
// "ShaderDisableVer2" is read clamped to 0..kShaderRecordStampMax.
constexpr qint32 kShaderRecordStampMax = 2098297;
// The low nibble that makes a record apply in every graphics mode.
constexpr qint32 kShaderRecordAnyMode = 15;

struct shader_record_t {
  // The shader modes to leave out at this start.
  unsigned mask = 0;
  // Set by the user for every mode: neither changed nor rewritten.
  bool forced = false;
  // The stored format stamp, clamped.
  qint32 version = 0;
};

// The record as stored, for graphics mode `graphicsMode`: a record of an
// older format or of another mode leaves nothing out.
shader_record_t decodeShaderRecord(qint32 storedVersion, qint32 storedRecord, int graphicsMode);
// Whether to store the modes that failed now (`failedNow`): never for a
// forced record; else when the stored stamp is older than the current one or
// the failures differ from the mask the initialisation was given.
bool shouldWriteShaderRecord(const shader_record_t& record, unsigned failedNow);
// The "ShaderDisable2" value for the failed modes in `graphicsMode`.
qint32 encodeShaderRecord(unsigned failedNow, int graphicsMode);
