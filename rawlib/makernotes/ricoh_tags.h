#pragma once
// Tag numbers of the Ricoh maker note and its sub-directories.

namespace ricoh_tag {
constexpr unsigned kSerials = 0x0005;
constexpr unsigned kLensMount = 0x1001;
constexpr unsigned kDriveMode = 0x1002;
constexpr unsigned kFocusMode = 0x1006;
constexpr unsigned kAutoBracketing = 0x1007;
constexpr unsigned kMacroMode = 0x1009;
constexpr unsigned kFlashMode = 0x100A;
constexpr unsigned kFlashExposureComp = 0x100B;
constexpr unsigned kManualFlashOutput = 0x100C;
constexpr unsigned kWideAdapter = 0x1017;
constexpr unsigned kCropMode = 0x1018;
constexpr unsigned kNdFilter = 0x1019;
constexpr unsigned kAfStatus = 0x1200;
constexpr unsigned kAfAreaXPosition1 = 0x1201;
constexpr unsigned kAfAreaYPosition1 = 0x1202;
constexpr unsigned kAfAreaXPosition = 0x1203;
constexpr unsigned kAfAreaYPosition = 0x1204;
constexpr unsigned kAfAreaMode = 0x1205;
constexpr unsigned kFocalLength = 0x1500;
constexpr unsigned kSensorWidth = 0x1601;
constexpr unsigned kSensorHeight = 0x1602;
constexpr unsigned kCroppedImageWidth = 0x1603;
constexpr unsigned kCroppedImageHeight = 0x1604;
constexpr unsigned kGxrLensUnit = 0x2001;
// The GXR lens unit's directory: its entry that points at four 16-byte
// records (lens and body serials, firmware).
constexpr unsigned kLensUnitRecords = 44;
}  // namespace ricoh_tag
