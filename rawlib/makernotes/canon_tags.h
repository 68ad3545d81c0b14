#pragma once
// Tag numbers of the Canon maker note.

namespace canon_tag {
constexpr unsigned kCameraSettings = 0x0001;
constexpr unsigned kFocalLength = 0x0002;
constexpr unsigned kShotInfo = 0x0004;
constexpr unsigned kFirmwareVersion = 0x0007;
constexpr unsigned kFileNumber = 0x0008;
constexpr unsigned kOwnerName = 0x0009;
constexpr unsigned kCameraInfo = 0x000D;
constexpr unsigned kModelId = 0x0010;
constexpr unsigned kSerialNumber = 0x000C;
constexpr unsigned kAfInfo = 0x0012;
constexpr unsigned kAfInfo2 = 0x0026;
constexpr unsigned kPowerShotWhiteBalance = 0x0029;
constexpr unsigned kAfInfo3 = 0x003C;
constexpr unsigned kRawArea = 0x0081;
constexpr unsigned kFileInfo = 0x0093;
constexpr unsigned kLensModel = 0x0095;
constexpr unsigned kAspectInfo = 0x009A;
constexpr unsigned kWhiteBalanceTable = 0x00A4;
constexpr unsigned kColorBalance = 0x00A9;
constexpr unsigned kColorSpace = 0x00B4;
constexpr unsigned kSensorInfo = 0x00E0;
constexpr unsigned kColorData = 0x4001;
constexpr unsigned kAfMicroAdjust = 0x4013;
constexpr unsigned kLightingOptimizer = 0x4018;
constexpr unsigned kMultiExposure = 0x4021;
constexpr unsigned kTag4026 = 0x4026;
}  // namespace canon_tag
