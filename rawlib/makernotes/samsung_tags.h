/*
 * Names the tag numbers that the Samsung maker note parser uses as case labels, so two constants
 * with the same value would not compile. The entry kEncryptionKey supplies the offsets for the
 * white-balance, gain, black-level and matrix entries, and has to be parsed before them.
 */
#pragma once
// Tag numbers of the Samsung maker note.

namespace samsung_tag {
constexpr unsigned kDeviceType = 0x0002;
constexpr unsigned kModelId = 0x0003;
constexpr unsigned kCameraTemperature = 0x0043;
constexpr unsigned kSerialNumber = 0xA002;
constexpr unsigned kLensType = 0xA003;
constexpr unsigned kLensFirmware = 0xA004;
constexpr unsigned kInternalLensSerialNumber = 0xA005;
constexpr unsigned kSensorAreas = 0xA010;
constexpr unsigned kColorSpace = 0xA011;
constexpr unsigned kFNumber = 0xA019;
constexpr unsigned kFocalLengthIn35mm = 0xA01A;
constexpr unsigned kEncryptionKey = 0xA020;
constexpr unsigned kWbRggbLevelsUncorrected = 0xA021;
constexpr unsigned kWbRggbLevelsAuto = 0xA022;
constexpr unsigned kWbRggbLevelsIlluminator1 = 0xA023;
constexpr unsigned kWbRggbLevelsIlluminator2 = 0xA024;
constexpr unsigned kDigitalGain = 0xA025;
constexpr unsigned kWbRggbLevelsBlack = 0xA028;
constexpr unsigned kColorMatrix = 0xA030;
constexpr unsigned kColorMatrixSrgb = 0xA032;
}  // namespace samsung_tag
