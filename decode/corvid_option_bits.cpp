/*
 * Turns the application's option bits into the library's words by OR-ing table rows onto a fixed
 * base, then settling the opcode choice, where two bits compete. Vendor settings are separate: the
 * text is parsed once into a map, and a DNG's maker is looked up in it for bits to add to the
 * options word.
 */
#include "decode/corvid_option_bits.h"

#include <QStringList>

namespace {

constexpr unsigned kBaseOptions = 0x40088;

struct OptionBitRow {
  quint32 bit;
  unsigned options;
  unsigned rawspeed;
};

// Bits whose effect does not depend on the others.
constexpr OptionBitRow kOptionRows[] = {
    {0x80, 0xA00, 0},         // enhanced DNG image, largest image
    {0x800, 0x800000, 0},     // ignore the Canon maker-note rotation
    {0x400000, 0x1, 0},       // Pentax four-shot frames
    {0x400, 0x8000, 0},       // DNG host zero-copy
    {0x4000, 0, 0x1},         // rawspeed generations
    {0x8000, 0, 0x2},
    {0x10000, 0, 0x4},
    {0x20000, 0, 0x100},
    {0x40000, 0, 0x200},
    {0x80000, 0, 0x400},
};

// DNG opcode processing: every stage wins over stage 3 only.
constexpr quint32 kOpcodesAllBit = 0x200000;
constexpr unsigned kOpcodesAllOptions = 0x8004000;
constexpr quint32 kOpcodesStage3Bit = 0x1000;
constexpr unsigned kOpcodesStage3Options = 0x304000;
constexpr quint32 kP1CorrectionBit = 0x100000;

constexpr unsigned kVendorValueMask = 7;
constexpr int kVendorValueShift = 12;

}  // namespace

CorvidOptionWords corvidOptionWords(quint32 bits) {
  CorvidOptionWords words;
  words.options = kBaseOptions;
  // Rows add up: bits 0x4080 give options 0x40A88 and rawspeed 0x1.
  for (const OptionBitRow& row : kOptionRows) {
    if (!(bits & row.bit)) continue;
    words.options |= row.options;
    words.rawspeed |= row.rawspeed;
  }
  // With both opcode bits set only the first counts: 0x201000 gives 0x8044088.
  if (bits & kOpcodesAllBit)
    words.options |= kOpcodesAllOptions;
  else if (bits & kOpcodesStage3Bit)
    words.options |= kOpcodesStage3Options;
  words.p1Correction = (bits & kP1CorrectionBit) ? 1 : 0;
  return words;
}

QMap<QString, quint32> parseVendorDNGOptions(const QString& text) {
  QMap<QString, quint32> vendors;
  for (const QString& part : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    // "AB:5;cd:x;ef" gives ab 5 and cd 0, and skips ef. Spaces are not trimmed, so they become
    // part of the key.
    const QStringList pieces = part.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (pieces.size() != 2) continue;
    bool ok = false;
    const uint value = pieces[1].toUInt(&ok, 10);
    vendors.insert(pieces[0].toLower(), ok ? value : 0);
  }
  return vendors;
}

unsigned vendorDNGExtraOptions(const QMap<QString, quint32>& vendors, const QString& maker) {
  // The case-sensitive search relies on both sides being lower-cased already. The first match ends
  // it even when its value is 0. Only three bits are kept: 5 gives 0x5000, while 9 gives 0x1000.
  for (auto it = vendors.cbegin(); it != vendors.cend(); ++it)
    if (maker.contains(it.key(), Qt::CaseSensitive))
      return (it.value() & kVendorValueMask) << kVendorValueShift;
  return 0;
}
