#pragma once
// Tag numbers of the Sony SR2 private directory and of the enciphered SRF
// directories of the DSC-F828 and DSC-V3.

namespace sony_sr2_tag {
constexpr unsigned kBlackLevel = 0x7300;
constexpr unsigned kWbGrbgLevelsAuto = 0x7302;
constexpr unsigned kWbGrbgLevels = 0x7303;
constexpr unsigned kBlackLevel2 = 0x7310;
constexpr unsigned kWbRggbLevelsAuto = 0x7312;
constexpr unsigned kWbRggbLevels = 0x7313;
// White-balance list presets: the first list 0x7480 to 0x7486, the second
// 0x7820 to 0x782D.
constexpr unsigned kWbListFirst = 0x7480;
constexpr unsigned kWbListLast = 0x7486;
constexpr unsigned kMaxApertureAtMaxFocal = 0x74A0;
constexpr unsigned kMaxApertureAtMinFocal = 0x74A1;
constexpr unsigned kMaxFocalLength = 0x74A2;
constexpr unsigned kMinFocalLength = 0x74A3;
constexpr unsigned kColorMatrix = 0x7800;
constexpr unsigned kWbList1First = 0x7820;
constexpr unsigned kWbList1Last = 0x782D;
constexpr unsigned kWhiteLevel = 0x787F;
}  // namespace sony_sr2_tag

namespace sony_srf_tag {
// Second SRF directory: the key of the third.
constexpr unsigned kKey = 0x0000;
// Third SRF directory.
constexpr unsigned kMaxApertureAtMaxFocal = 0x0043;
constexpr unsigned kMaxApertureAtMinFocal = 0x0044;
constexpr unsigned kMinFocalLength = 0x0045;
constexpr unsigned kMaxFocalLength = 0x0046;
// White-balance presets, three colours each, 0x00C0 to 0x00CE.
constexpr unsigned kWbPresetFirst = 0x00C0;
constexpr unsigned kWbPresetLast = 0x00CE;
// As-shot multipliers, red, green and blue.
constexpr unsigned kMultiplierRed = 0x00D0;
constexpr unsigned kMultiplierGreen = 0x00D1;
constexpr unsigned kMultiplierBlue = 0x00D2;
}  // namespace sony_srf_tag

namespace sony_tag {
// Minolta-era tags the Sony note keeps.
constexpr unsigned kMinoltaCameraSettings = 0x0001;
constexpr unsigned kMinoltaCameraSettings2 = 0x0003;
constexpr unsigned kMinoltaCameraSettings7D = 0x0004;
constexpr unsigned kCameraInfo = 0x0010;
constexpr unsigned kCameraSettings0020 = 0x0020;
constexpr unsigned kCameraSettings = 0x0114;
constexpr unsigned kMinoltaQuality = 0x0102;
constexpr unsigned kFlashExposureComp = 0x0104;
constexpr unsigned kTeleconverter = 0x0105;
constexpr unsigned kImageStabilization = 0x0107;
constexpr unsigned kLensType = 0x010C;
constexpr unsigned kLongExposureNoiseReduction = 0x2008;
constexpr unsigned kHighIsoNoiseReduction = 0x2009;
constexpr unsigned kHdr = 0x200A;
constexpr unsigned kElectronicFrontCurtainShutter = 0x201A;
constexpr unsigned kFocusMode = 0x201B;
constexpr unsigned kAfAreaModeSetting = 0x201C;
constexpr unsigned kFlexibleSpotPosition = 0x201D;
constexpr unsigned kAfPointSelected = 0x201E;
constexpr unsigned kAfPointsUsed = 0x2020;
constexpr unsigned kAfTracking = 0x2021;
constexpr unsigned kFocalPlaneAfPointsUsed = 0x2022;
constexpr unsigned kFocusLocation = 0x2027;
constexpr unsigned kVariableLowPassFilter = 0x2028;
constexpr unsigned kRawFileType = 0x2029;
constexpr unsigned kFocalPlaneAfPointLocation = 0x202A;
constexpr unsigned kMeteringMode2 = 0x202C;
constexpr unsigned kQuality2 = 0x202E;
constexpr unsigned kPixelShiftInfo = 0x202F;
constexpr unsigned kShotInfo = 0x3000;
constexpr unsigned kTag9404 = 0x9404;
constexpr unsigned kTag9405 = 0x9405;
constexpr unsigned kIsoInfo = 0x9416;
constexpr unsigned kFileFormat = 0xB000;
constexpr unsigned kModelId = 0xB001;
constexpr unsigned kImageStabilization2 = 0xB026;
constexpr unsigned kLensType2 = 0xB027;
constexpr unsigned kLensSpec = 0xB02A;
constexpr unsigned kFullImageSize = 0xB02B;
constexpr unsigned kExposureMode = 0xB041;
constexpr unsigned kAfAreaMode = 0xB043;
// Entries of the nested directory behind 0xB028, with its tag above.
constexpr unsigned kNestedCameraSettings0020 = 0xB0280020u;
constexpr unsigned kNestedPreviewOffset = 0xB0280088u;
constexpr unsigned kNestedPreviewLength = 0xB0280089u;
constexpr unsigned kNestedCameraSettings = 0xB0280114u;
}  // namespace sony_tag
