/*
 * Gives names to the tag numbers of the maker note so that parsing code can compare and switch on
 * them. The constants are compile-time values with internal linkage, so the header can be included
 * in several sources without a separate definition. The numbers are distinct and ascend through
 * the list, which lets them serve as case labels of one switch and makes a duplicate easy to spot
 * when a tag is added.
 */
#pragma once
// Tag numbers of the Pentax maker note (also written by Samsung DNGs).

namespace pentax_tag {
constexpr unsigned kModelId = 0x0005;
constexpr unsigned kQuality = 0x0008;
constexpr unsigned kFocusMode = 0x000D;
constexpr unsigned kAfPointSelected = 0x000E;
constexpr unsigned kAfPointsInFocus = 0x000F;
constexpr unsigned kFocusPosition = 0x0010;
constexpr unsigned kFNumber = 0x0013;
constexpr unsigned kIso = 0x0014;
constexpr unsigned kMeteringMode = 0x0017;
constexpr unsigned kBlueBalance = 0x001B;
constexpr unsigned kRedBalance = 0x001C;
constexpr unsigned kFocalLength = 0x001D;
constexpr unsigned kDriveMode = 0x0034;
constexpr unsigned kColorSpace = 0x0037;
constexpr unsigned kImageAreaOffset = 0x0038;
constexpr unsigned kRawImageSize = 0x0039;
// A second number for the same kind of data as 0x000F; the suffix only keeps the two names apart.
constexpr unsigned kAfPointsInFocus2 = 0x003C;
constexpr unsigned kLensRecord = 0x003F;
constexpr unsigned kCameraTemperature = 0x0047;
constexpr unsigned kFlashExposureComp = 0x004D;
constexpr unsigned kShakeReduction = 0x005C;
constexpr unsigned kDynamicRangeExpansion = 0x0069;
constexpr unsigned kAfAdjustment = 0x0072;
constexpr unsigned kLinearityLimit = 0x007E;
constexpr unsigned kAspectRatio = 0x0080;
constexpr unsigned kBlackPoint = 0x0200;
constexpr unsigned kWhitePoint = 0x0201;
constexpr unsigned kColorMatrixA = 0x0203;
constexpr unsigned kCameraSettings = 0x0205;
// The block has several layouts; Corvid::PentaxLensInfo picks one from the model ID and the
// block's length.
constexpr unsigned kLensInfo = 0x0207;
// White-balance levels of the presets, 0x020D to 0x0214.
constexpr unsigned kWbLevelsDaylight = 0x020D;
// The eight preset numbers run without a gap, so tag minus 0x020D gives 0 to 7, which fits the
// eight entries of Pentax_wb_list1: 0x0210 gives 3.
constexpr unsigned kWbLevelsShade = 0x020E;
constexpr unsigned kWbLevelsCloudy = 0x020F;
constexpr unsigned kWbLevelsTungsten = 0x0210;
constexpr unsigned kWbLevelsFluorescentD = 0x0211;
constexpr unsigned kWbLevelsFluorescentN = 0x0212;
constexpr unsigned kWbLevelsFluorescentW = 0x0213;
constexpr unsigned kWbLevelsFlash = 0x0214;
constexpr unsigned kCameraInfo = 0x0215;
constexpr unsigned kColorMatrixB = 0x021D;
constexpr unsigned kAfInfo = 0x021F;
constexpr unsigned kHuffmanTable = 0x0220;
constexpr unsigned kKelvinWb = 0x0221;
constexpr unsigned kSerialNumber = 0x0229;
constexpr unsigned kWbLevels = 0x022D;
constexpr unsigned kLensInfoQ = 0x0239;
constexpr unsigned kAfPointInfo = 0x0245;
}  // namespace pentax_tag
