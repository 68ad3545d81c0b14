/*
 * Names the tag numbers that phase_one.cpp matches while walking the IIQ directories.
 * Corvid::parse_phase_one uses the inline range to decide whether to seek to an entry's data, and
 * Corvid::phase_one_tag then switches on the tag.
 */
#pragma once
// Tag numbers of the Phase One IIQ metadata directory.

namespace phase_one_tag {
constexpr unsigned kOrientation = 0x100;
constexpr unsigned kSerialNumber = 0x102;
constexpr unsigned kRommMatrix = 0x106;
constexpr unsigned kMultipliers = 0x107;
constexpr unsigned kRawWidth = 0x108;
constexpr unsigned kRawHeight = 0x109;
constexpr unsigned kLeftMargin = 0x10A;
constexpr unsigned kTopMargin = 0x10B;
constexpr unsigned kWidth = 0x10C;
constexpr unsigned kHeight = 0x10D;
constexpr unsigned kFormat = 0x10E;
constexpr unsigned kDataOffset = 0x10F;
constexpr unsigned kCalibrationOffset = 0x110;
// Lies outside the inline range, yet its value is the position of the entry's data word.
constexpr unsigned kKeyOffset = 0x112;
constexpr unsigned kText203 = 0x203;
constexpr unsigned kText204 = 0x204;
constexpr unsigned kSensorTemperature = 0x210;
constexpr unsigned kSensorTemperature2 = 0x211;
constexpr unsigned kTag21A = 0x21A;
constexpr unsigned kStripTableOffset = 0x21C;
constexpr unsigned kBlack = 0x21D;
constexpr unsigned kSplitColumn = 0x222;
constexpr unsigned kBlackColumns = 0x223;
constexpr unsigned kSplitRow = 0x224;
constexpr unsigned kBlackRows = 0x225;
constexpr unsigned kRommMatrix2 = 0x226;
constexpr unsigned kSystemText = 0x301;
constexpr unsigned kAperture = 0x401;
constexpr unsigned kFocalLength = 0x403;
// Looked up in the calibration directory, not in the main one.
constexpr unsigned kCalibrationSerial = 0x407;
constexpr unsigned kBody = 0x410;
constexpr unsigned kLens = 0x412;
constexpr unsigned kMaxAperture = 0x414;
constexpr unsigned kMinAperture = 0x415;
constexpr unsigned kMinFocalLength = 0x416;
constexpr unsigned kMaxFocalLength = 0x417;
// Tags whose value is the data word itself: raw width to calibration
// offset.
constexpr unsigned kFirstInlineTag = 0x108;
// Both limits are inclusive. A tag wrongly placed outside them would only cost a needless seek,
// but one wrongly placed inside would be read from the wrong position.
constexpr unsigned kLastInlineTag = 0x110;
}  // namespace phase_one_tag
