#pragma once
// Tag numbers of the Fujifilm maker note.

namespace fuji_tag {
constexpr unsigned kSerialNumber = 0x0010;
constexpr unsigned kWhiteBalance = 0x1002;
constexpr unsigned kFlashExposureComp = 0x1011;
constexpr unsigned kMacro = 0x1020;
constexpr unsigned kFocusMode = 0x1021;
constexpr unsigned kAfMode = 0x1022;
constexpr unsigned kFocusPixel = 0x1023;
constexpr unsigned kPrioritySettings = 0x102B;
constexpr unsigned kFocusSettings = 0x102D;
constexpr unsigned kAfcSettings = 0x102E;
constexpr unsigned kExrMode = 0x1034;
constexpr unsigned kCropMode = 0x104D;
constexpr unsigned kShutterType = 0x1050;
constexpr unsigned kAutoBracketing = 0x1100;
constexpr unsigned kSequenceNumber = 0x1101;
constexpr unsigned kDriveMode = 0x1103;
constexpr unsigned kPixelShiftShots = 0x1105;
constexpr unsigned kPixelShiftOffset = 0x1106;
constexpr unsigned kFocusWarning = 0x1301;
constexpr unsigned kDynamicRange = 0x1400;
constexpr unsigned kFilmMode = 0x1401;
constexpr unsigned kDynamicRangeSetting = 0x1402;
constexpr unsigned kDevelopmentDynamicRange = 0x1403;
constexpr unsigned kMinFocalLength = 0x1404;
constexpr unsigned kMaxFocalLength = 0x1405;
constexpr unsigned kMaxApertureAtMinFocal = 0x1406;
constexpr unsigned kMaxApertureAtMaxFocal = 0x1407;
constexpr unsigned kAutoDynamicRange = 0x140B;
constexpr unsigned kImageStabilization = 0x1422;
constexpr unsigned kRating = 0x1431;
constexpr unsigned kImageCount = 0x1438;
constexpr unsigned kDRangePriority = 0x1443;
constexpr unsigned kDRangePriorityAuto = 0x1444;
constexpr unsigned kDRangePriorityFixed = 0x1445;
constexpr unsigned kModel = 0x1447;
constexpr unsigned kModel2 = 0x1448;
}  // namespace fuji_tag

// The RAF directory (also copied into Fujifilm DNGs).
namespace fuji_raf_tag {
constexpr unsigned kRawImageFullSize = 0x0100;
constexpr unsigned kRawImageCropTopLeft = 0x0110;
constexpr unsigned kRawImageCroppedSize = 0x0111;
constexpr unsigned kRawImageAspectRatio = 0x0115;
constexpr unsigned kRawImageSize = 0x0121;
constexpr unsigned kFujiLayout = 0x0130;
constexpr unsigned kXTransLayout = 0x0131;
// White-balance levels of the presets, 0x2000 to 0x2410.
constexpr unsigned kWbFirst = 0x2000;
constexpr unsigned kWbLast = 0x2410;
constexpr unsigned kWbGrgbLevels = 0x2F00;
constexpr unsigned kWbGrgbLevelsAsShot = 0x2FF0;
constexpr unsigned kBlackLevel = 0x4000;
constexpr unsigned kRelativeExposure = 0x9200;
constexpr unsigned kRawExposureBias = 0x9650;
constexpr unsigned kRafData = 0xC000;
}  // namespace fuji_raf_tag
