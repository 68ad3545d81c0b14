#pragma once
// Record types of the CIFF heaps of Canon CRW files (the type word with its
// storage bits, as the records carry it).

namespace ciff_tag {
constexpr unsigned kColorInfo = 0x0032;
constexpr unsigned kMakeModel = 0x080A;
constexpr unsigned kFirmwareVersion = 0x080B;
constexpr unsigned kOwnerName = 0x0810;
constexpr unsigned kShotInfo = 0x102A;
constexpr unsigned kWhiteSample = 0x102C;
constexpr unsigned kCameraSettings = 0x102D;
constexpr unsigned kColorBalance = 0x1030;
constexpr unsigned kSensorInfo = 0x1031;
constexpr unsigned kWhiteBalanceTable = 0x10A9;
constexpr unsigned kColorSpace = 0x10B4;
constexpr unsigned kCaptureTime = 0x180E;
constexpr unsigned kImageInfo = 0x1810;
constexpr unsigned kExposureInfo = 0x1818;
constexpr unsigned kDecoderTable = 0x1835;
constexpr unsigned kJpgFromRaw = 0x2007;
constexpr unsigned kThumbnail = 0x2008;
constexpr unsigned kSubHeap = 0x3004;
// Records whose value is held in the record itself.
constexpr unsigned kIso = 0x501C;
constexpr unsigned kFocalLength = 0x5029;
constexpr unsigned kSerialNumber = 0x580B;
constexpr unsigned kCaptureTime2 = 0x580E;
constexpr unsigned kFlashUsed = 0x5813;
constexpr unsigned kMeasuredEv = 0x5814;
constexpr unsigned kFileNumber = 0x5817;
constexpr unsigned kModelId = 0x5834;
}  // namespace ciff_tag
