/*
 * Names the tag numbers of the Nikon note as compile-time constants, so that parsing code can use
 * them as case labels and in comparisons. The list runs in ascending order, and a new entry
 * belongs at its numeric place. One constant, 0x0080, serves as a dividing line between two groups
 * of tags; a comparison with it goes by number, so moving a name within the list does not change
 * the group it falls in.
 */
#pragma once
// Tag numbers of the Nikon maker note.

namespace nikon_tag {
constexpr unsigned kIso = 0x0002;
constexpr unsigned kLensMountNikon1 = 0x000A;
constexpr unsigned kWbRbLevels = 0x000C;
constexpr unsigned kPreviewIfd = 0x0011;
constexpr unsigned kFlashExposureComp = 0x0012;
// The number in the name keeps this tag apart from kColorBalance, 0x0097.
constexpr unsigned kColorBalance0014 = 0x0014;
constexpr unsigned kCropHiSpeed = 0x001B;
constexpr unsigned kSerialNumber = 0x001D;
constexpr unsigned kColorSpace = 0x001E;
constexpr unsigned kActiveDLighting = 0x0022;
constexpr unsigned kPictureControl = 0x0023;
constexpr unsigned kIsoInfo = 0x0025;
constexpr unsigned kMultiExposureWb = 0x003B;
constexpr unsigned kBlackLevel = 0x003D;
constexpr unsigned kCropArea = 0x0045;
constexpr unsigned kNefCompression51 = 0x0051;
constexpr unsigned kZBlock = 0x0056;
// Tags from here on concern the lens and the shot.
constexpr unsigned kFirstLensTag = 0x0080;
constexpr unsigned kLensAdapter = 0x0082;
constexpr unsigned kLensType = 0x0083;
constexpr unsigned kLens = 0x0084;
constexpr unsigned kAfInfo = 0x0088;
constexpr unsigned kLensFStops = 0x008B;
constexpr unsigned kContrastCurve = 0x008C;
constexpr unsigned kShotInfo = 0x0091;
constexpr unsigned kNefCompression = 0x0093;
constexpr unsigned kLinearizationTable = 0x0096;
constexpr unsigned kColorBalance = 0x0097;
constexpr unsigned kLensData = 0x0098;
constexpr unsigned kSerialNumber2 = 0x00A0;
constexpr unsigned kShutterCount = 0x00A7;
constexpr unsigned kFlashInfo = 0x00A8;
constexpr unsigned kMultiExposure = 0x00B0;
constexpr unsigned kAfInfo2 = 0x00B7;
constexpr unsigned kAfFineTune = 0x00B9;
constexpr unsigned kPreviewImage = 0x0100;
constexpr unsigned kCaptureData = 0x0E01;
constexpr unsigned kNefBitDepth = 0x0E22;
}  // namespace nikon_tag
