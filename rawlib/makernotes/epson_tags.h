#pragma once
// Tag numbers of the Epson maker note.

namespace epson_tag {
constexpr unsigned kSensorWidth = 0x020B;
constexpr unsigned kSensorHeight = 0x020C;
constexpr unsigned kPreviewImage = 0x0280;
constexpr unsigned kSensorArea = 0x0400;
constexpr unsigned kBlackLevels = 0x0401;
constexpr unsigned kWhiteBalance = 0x0E80;
}  // namespace epson_tag
