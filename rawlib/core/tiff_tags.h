/*
 * Gives names to the numbers that the directory parsers switch on, grouped by the kind of
 * directory in which a number has its meaning. A number alone is ambiguous: 1 is a GPS reference,
 * an interoperability index or a Panasonic version, depending on the directory, so the namespace
 * has to be chosen to match. Several constants share a value across namespaces, and two of these
 * cannot both be case labels of one switch. The constants hold no state and have internal linkage,
 * so several source files can include them.
 */
#pragma once
// Tag numbers of TIFF-family directories: baseline TIFF, EXIF, GPS,
// interoperability and DNG, and the private tags that raw files of several
// makers keep in their TIFF directories. The parsers and their tests use
// these names; no tag number is written out in parsing code.

namespace tiff_tag {
// Baseline TIFF and TIFF/EP.
constexpr unsigned kNewSubfileType = 0x00FE;
// The size tags share their cases with kFujiRawWidth and kFujiRawHeight, so either pair fills the
// same fields of a directory record.
constexpr unsigned kImageWidth = 0x0100;
constexpr unsigned kImageLength = 0x0101;
// Sorted before kStripOffsets, which matters: the strip handler probes the data for a JPEG header
// only while the bit depth is still 0.
constexpr unsigned kBitsPerSample = 0x0102;
constexpr unsigned kCompression = 0x0103;
constexpr unsigned kPhotometric = 0x0106;
constexpr unsigned kImageDescription = 0x010E;
constexpr unsigned kMake = 0x010F;
constexpr unsigned kModel = 0x0110;
// One value gives a single data offset; 2 to 16383 values also fill the strip table.
constexpr unsigned kStripOffsets = 0x0111;
constexpr unsigned kOrientation = 0x0112;
constexpr unsigned kSamplesPerPixel = 0x0115;
constexpr unsigned kRowsPerStrip = 0x0116;
constexpr unsigned kStripByteCounts = 0x0117;
constexpr unsigned kGrayResponseCurve = 0x0123;
// Also the number under which the Panasonic software text, kPanasonicSoftware, is handled.
constexpr unsigned kSoftware = 0x0131;
constexpr unsigned kDateTime = 0x0132;
constexpr unsigned kArtist = 0x013B;
constexpr unsigned kPredictor = 0x013D;
constexpr unsigned kTileWidth = 0x0142;
constexpr unsigned kTileLength = 0x0143;
// Follows the two tile size tags in a sorted directory, so its handler can clear them when there
// is only one tile.
constexpr unsigned kTileOffsets = 0x0144;
constexpr unsigned kTileByteCounts = 0x0145;
// Holds a list of offsets, each leading to a further directory that takes a record of its own in
// the directory table.
constexpr unsigned kSubIfds = 0x014A;
constexpr unsigned kExtraSamples = 0x0152;
constexpr unsigned kSampleFormat = 0x0153;
// Handled like kStripOffsets, but without filling a strip table. Its partner kJpegLength gives the
// byte count.
constexpr unsigned kJpegOffset = 0x0201;
constexpr unsigned kJpegLength = 0x0202;
constexpr unsigned kXmp = 0x02BC;
constexpr unsigned kCfaRepeatPatternDim = 0x828D;
constexpr unsigned kCfaPattern = 0x828E;
// The same number as exif_tag::kExposureTime, just as kFNumber equals its EXIF namesake. A switch
// that covers both families can list only one of each pair.
constexpr unsigned kExposureTime = 0x829A;
constexpr unsigned kFNumber = 0x829D;
constexpr unsigned kIccProfile = 0x8773;
// Leads to parse_exif, not to the general directory walk, so the EXIF directory takes no record in
// the directory table.
constexpr unsigned kExifIfd = 0x8769;
constexpr unsigned kGpsIfd = 0x8825;
constexpr unsigned kTiffEpColorMatrix = 0x9218;  // three rows of an offset and three factors
// The raw directory that Fujifilm files keep beside their TIFF data, and
// its own copies of the size and strip tags.
constexpr unsigned kFujiRawIfd = 0xF000;
// From here the Fuji copies go through the cases of their baseline counterparts. The exception is
// the bit depth, where the Fuji tag replaces a sample count that is already set.
constexpr unsigned kFujiRawWidth = 0xF001;
constexpr unsigned kFujiRawHeight = 0xF002;
constexpr unsigned kFujiRawBitsPerSample = 0xF003;
constexpr unsigned kFujiRawStripOffset = 0xF007;
constexpr unsigned kFujiRawStripByteCount = 0xF008;
}  // namespace tiff_tag

namespace exif_tag {
constexpr unsigned kExposureTime = 0x829A;
constexpr unsigned kFNumber = 0x829D;
constexpr unsigned kIsoSpeed = 0x8827;
constexpr unsigned kStandardOutputSensitivity = 0x8831;
constexpr unsigned kRecommendedExposureIndex = 0x8832;
constexpr unsigned kDateTimeOriginal = 0x9003;
constexpr unsigned kDateTimeDigitized = 0x9004;
// From this tag on, a number of EXIF tags are accepted in ordinary TIFF directories too: the
// baseline handler has cases for them beside its own.
constexpr unsigned kCompressedBitsPerPixel = 0x9102;
constexpr unsigned kShutterSpeedValue = 0x9201;
constexpr unsigned kApertureValue = 0x9202;
// Stored in APEX units, unlike kFNumber, which is the f-number itself; a value of 4 means f/4 and
// 5 about f/5.7.
constexpr unsigned kMaxApertureValue = 0x9205;
constexpr unsigned kFlash = 0x9209;
constexpr unsigned kFocalLength = 0x920A;
constexpr unsigned kImageNumber = 0x9211;
constexpr unsigned kExposureIndex = 0x9215;
constexpr unsigned kMakerNote = 0x927C;
// The six tags from here to 0x9405 describe the surroundings of the shot. This one may also
// correct a sensor temperature that was read earlier.
constexpr unsigned kTemperature = 0x9400;
constexpr unsigned kHumidity = 0x9401;
constexpr unsigned kPressure = 0x9402;
constexpr unsigned kWaterDepth = 0x9403;
constexpr unsigned kAcceleration = 0x9404;
constexpr unsigned kCameraElevationAngle = 0x9405;
constexpr unsigned kColorSpace = 0xA001;
constexpr unsigned kPixelXDimension = 0xA002;
constexpr unsigned kPixelYDimension = 0xA003;
constexpr unsigned kInteropIfd = 0xA005;
// Not the number of tiff_tag::kCfaPattern, which is 0x828E; the Panasonic raw directory has a
// third one, 0x0009.
constexpr unsigned kCfaPattern = 0xA302;
constexpr unsigned kFocalLengthIn35mm = 0xA405;
constexpr unsigned kImageUniqueId = 0xA420;
constexpr unsigned kBodySerialNumber = 0xA431;
// Four values in a row, handled together with dng_tag::kLensInfo, which has the same layout.
constexpr unsigned kLensSpecification = 0xA432;
constexpr unsigned kLensMake = 0xA433;
constexpr unsigned kLensModel = 0xA434;
constexpr unsigned kLensSerialNumber = 0xA435;
// The interoperability directory.
constexpr unsigned kInteropIndex = 0x0001;
}  // namespace exif_tag

namespace gps_tag {
// Numbered in decimal, unlike the other groups. Each reference tag sits one below the value it
// qualifies, so a sorted directory delivers the hemisphere or the sign of the altitude first.
constexpr unsigned kLatitudeRef = 1;
constexpr unsigned kLatitude = 2;
constexpr unsigned kLongitudeRef = 3;
constexpr unsigned kLongitude = 4;
constexpr unsigned kAltitudeRef = 5;
constexpr unsigned kAltitude = 6;
constexpr unsigned kTimeStamp = 7;
constexpr unsigned kStatus = 9;
constexpr unsigned kMapDatum = 18;
constexpr unsigned kDateStamp = 29;
}  // namespace gps_tag

namespace dng_tag {
// A file that carries this version is treated as DNG; the special handling of Sony JPEG strips
// applies only while no DNG version is known.
constexpr unsigned kDngVersion = 0xC612;
constexpr unsigned kUniqueCameraModel = 0xC614;
constexpr unsigned kLocalizedCameraModel = 0xC615;
constexpr unsigned kCfaPlaneColor = 0xC616;
constexpr unsigned kCfaLayout = 0xC617;
constexpr unsigned kLinearizationTable = 0xC618;
// Sorted before kBlackLevel, so the size of the repeating pattern is read before the levels that
// fill it.
constexpr unsigned kBlackLevelRepeatDim = 0xC619;
constexpr unsigned kBlackLevel = 0xC61A;
constexpr unsigned kBlackLevelDeltaH = 0xC61B;
constexpr unsigned kBlackLevelDeltaV = 0xC61C;
constexpr unsigned kWhiteLevel = 0xC61D;
constexpr unsigned kDefaultScale = 0xC61E;
constexpr unsigned kDefaultCropOrigin = 0xC61F;
constexpr unsigned kDefaultCropSize = 0xC620;
// Matrix 1 belongs to calibration illuminant 1 and matrix 2 to illuminant 2, and the same holds
// for the calibration and forward matrices. Both numbers of a pair are consecutive, so the tag
// minus the first gives the index 0 or 1.
constexpr unsigned kColorMatrix1 = 0xC621;
constexpr unsigned kColorMatrix2 = 0xC622;
constexpr unsigned kCameraCalibration1 = 0xC623;
constexpr unsigned kCameraCalibration2 = 0xC624;
constexpr unsigned kAnalogBalance = 0xC627;
constexpr unsigned kAsShotNeutral = 0xC628;
constexpr unsigned kAsShotWhiteXy = 0xC629;
constexpr unsigned kBaselineExposure = 0xC62A;
constexpr unsigned kLinearResponseLimit = 0xC62E;
// Shares its case with exif_tag::kBodySerialNumber: both write the body serial, so the tag read
// last wins.
constexpr unsigned kCameraSerialNumber = 0xC62F;
constexpr unsigned kLensInfo = 0xC630;
constexpr unsigned kPrivateData = 0xC634;
constexpr unsigned kCalibrationIlluminant1 = 0xC65A;
constexpr unsigned kCalibrationIlluminant2 = 0xC65B;
constexpr unsigned kRawDataUniqueId = 0xC65D;
constexpr unsigned kOriginalRawFileName = 0xC68B;
constexpr unsigned kActiveArea = 0xC68D;
constexpr unsigned kMaskedAreas = 0xC68E;
// Handled like tiff_tag::kIccProfile: the position and length of the profile are noted, and its
// bytes are not read at that point.
constexpr unsigned kAsShotIccProfile = 0xC68F;
constexpr unsigned kForwardMatrix1 = 0xC714;
constexpr unsigned kForwardMatrix2 = 0xC715;
constexpr unsigned kPreviewColorSpace = 0xC71A;
constexpr unsigned kOpcodeList1 = 0xC740;
constexpr unsigned kOpcodeList2 = 0xC741;
// Does not follow on from lists 1 and 2, which are 0xC740 and 0xC741, so the list number cannot be
// computed from the tag.
constexpr unsigned kOpcodeList3 = 0xC74E;
constexpr unsigned kDefaultUserCrop = 0xC7B5;
}  // namespace dng_tag

// Private tags that raw files keep in their TIFF directories.
namespace tiff_private_tag {
// Panasonic and Leica RW2/RWL: first entry of the raw directory (its
// version) and the software text of older bodies.
constexpr unsigned kPanasonicVersion = 0x0001;
// The same number as panasonic_raw_tag::kCompression. This meaning applies only while the version
// tag has not switched the parser to Panasonic mode.
constexpr unsigned kPanasonicSoftware = 0x000B;
// Black levels of the three colours (RW2, and tags of the same number in
// other raw directories).
constexpr unsigned kBlackRed = 0x001C;
// The three colour tags must stay consecutive, because the parser subtracts kBlackRed to get the
// table index: green is 1 and blue is 2.
constexpr unsigned kBlackGreen = 0x001D;
constexpr unsigned kBlackBlue = 0x001E;
constexpr unsigned kSarnoffMark = 0x0190;
constexpr unsigned kSonyRawFileType = 0x7000;
constexpr unsigned kSonyToneCurve = 0x7010;
// Lies within the Sony range of numbers but leads to the Minolta parser.
constexpr unsigned kMinoltaRawData = 0x7250;
// The enciphered Sony private block: offset, length and key.
constexpr unsigned kSonyPrivateOffset = 0x7200;
// The length may arrive before or after the other two tags of the block, so nothing is read until
// the directory has been walked to its end.
constexpr unsigned kSonyPrivateLength = 0x7201;
constexpr unsigned kSonyPrivateKey = 0x7221;
constexpr unsigned kSonyWbRggbLevelsAuto = 0x7303;
constexpr unsigned kSonyBlackLevel = 0x7310;
constexpr unsigned kSonyWbRggbLevels = 0x7313;
constexpr unsigned kSonyCropTopLeft = 0x74C7;
constexpr unsigned kSonyCropSize = 0x74C8;
constexpr unsigned kKodakModelExtra = 0x827D;
// Leads to the Kodak parser, as does kKodakIfd2 at 0xFE00.
constexpr unsigned kKodakIfd = 0x8290;
constexpr unsigned kLeafMark = 0x85FF;
constexpr unsigned kLeafWhiteBalance = 0x8602;
constexpr unsigned kLeafSoftware = 0x8603;
// The block goes to parse_mos, after which the make is set to Leaf whatever the file said.
constexpr unsigned kLeafData = 0x8606;
constexpr unsigned kSamsungStripTable = 0xA010;
constexpr unsigned kImaconGeometry = 0xB4C2;
constexpr unsigned kImaconData = 0xB4C3;
constexpr unsigned kImaconBlock = 0xB4C7;
constexpr unsigned kSinarText1 = 0xC516;
constexpr unsigned kSinarText2 = 0xC517;
constexpr unsigned kHasselbladMark = 0xC51A;
constexpr unsigned kHasselbladIfd = 0xC51B;  // DNGVersion once the Hasselblad directory is read
constexpr unsigned kCanonSlices = 0xC640;
constexpr unsigned kFujiRawPacked = 0xF006;
constexpr unsigned kFujiRawBlack = 0xF00A;
constexpr unsigned kFujiRawWhiteBalance = 0xF00C;
constexpr unsigned kFujiRawWbGrbLevels = 0xF00D;
constexpr unsigned kFujiRawFocusAndCrop = 0xF00E;
constexpr unsigned kPentaxProcessingSoftware = 0xFD04;
constexpr unsigned kFujiDngIgnored = 0xFD09;
constexpr unsigned kKodakIfd2 = 0xFE00;
// Accepted only as text, type 2. Other types are consumed without effect, whereas kKodakModelExtra
// has no such test.
constexpr unsigned kKodakModelExtra2 = 0xFE02;
}  // namespace tiff_private_tag

// The Panasonic and Leica RW2/RWL raw directory.
namespace panasonic_raw_tag {
// These numbers hold only in Panasonic mode, where they are tried first. Tags that the Panasonic
// handler does not claim go on to the ordinary cases, so baseline tags still work in the same
// directory.
constexpr unsigned kSensorWidth = 0x0002;
constexpr unsigned kSensorHeight = 0x0003;
constexpr unsigned kSensorTopBorder = 0x0004;
constexpr unsigned kSensorLeftBorder = 0x0005;
constexpr unsigned kSensorBottomBorder = 0x0006;
constexpr unsigned kSensorRightBorder = 0x0007;
constexpr unsigned kCfaPattern = 0x0009;
constexpr unsigned kBitsPerSample = 0x000A;
constexpr unsigned kCompression = 0x000B;
constexpr unsigned kLinearityLimitRed = 0x000E;
constexpr unsigned kLinearityLimitGreen = 0x000F;
constexpr unsigned kLinearityLimitBlue = 0x0010;
constexpr unsigned kRedBalance = 0x0011;
constexpr unsigned kBlueBalance = 0x0012;
constexpr unsigned kWbInfo = 0x0013;
constexpr unsigned kIso = 0x0017;
constexpr unsigned kHighIsoMultiplierRed = 0x0018;
constexpr unsigned kHighIsoMultiplierGreen = 0x0019;
constexpr unsigned kHighIsoMultiplierBlue = 0x001A;
// The same three numbers as kBlackRed, kBlackGreen and kBlackBlue in tiff_private_tag; whether
// Panasonic mode is on decides which handler receives them.
constexpr unsigned kBlackLevelRed = 0x001C;
constexpr unsigned kBlackLevelGreen = 0x001D;
constexpr unsigned kBlackLevelBlue = 0x001E;
constexpr unsigned kWbRedLevel = 0x0024;
constexpr unsigned kWbGreenLevel = 0x0025;
constexpr unsigned kWbBlueLevel = 0x0026;
constexpr unsigned kWbInfo2 = 0x0027;
constexpr unsigned kRawFormat = 0x002D;
constexpr unsigned kJpgFromRaw = 0x002E;
constexpr unsigned kCropTop = 0x002F;
constexpr unsigned kCropLeft = 0x0030;
constexpr unsigned kCropBottom = 0x0031;
constexpr unsigned kCropRight = 0x0032;
constexpr unsigned kIso2 = 0x0037;
// Parameters of the C8 codec, 0x0039 to 0x0048.
constexpr unsigned kC8First = 0x0039;
// Equal to kC8First on purpose: First and Last bound the range, 16 tags in all, while the other
// names pick out single members. Only one of the two equal names can be a case label in a switch.
constexpr unsigned kC8Tag39 = 0x0039;
constexpr unsigned kC8Tag3A = 0x003A;
constexpr unsigned kC8Tag3B = 0x003B;
constexpr unsigned kC8Initial0 = 0x003C;
constexpr unsigned kC8Initial1 = 0x003D;
constexpr unsigned kC8Initial2 = 0x003E;
constexpr unsigned kC8Initial3 = 0x003F;
constexpr unsigned kC8Tag40 = 0x0040;
constexpr unsigned kC8Tag41 = 0x0041;
constexpr unsigned kC8StripeCount = 0x0042;
constexpr unsigned kC8Tag43 = 0x0043;
constexpr unsigned kC8StripeOffsets = 0x0044;
constexpr unsigned kC8StripeLeft = 0x0045;
constexpr unsigned kC8StripeCompressedSize = 0x0046;
constexpr unsigned kC8StripeWidth = 0x0047;
constexpr unsigned kC8StripeHeight = 0x0048;
// Inclusive upper end, so a range test needs <= here; a tag added to the block beyond 0x0048 would
// have to move it.
constexpr unsigned kC8Last = 0x0048;
// From 0x0100 on.
constexpr unsigned kFirstBodyTag = 0x0100;
// From 0x0100 up the numbers enter the range of baseline TIFF, where 0x0100 itself is ImageWidth,
// so the order of the handlers matters most here.
constexpr unsigned kRawDataOffset = 0x0118;
constexpr unsigned kGamma = 0x011C;
constexpr unsigned kMultishotIfd = 0x0120;
constexpr unsigned kMultishot = 0x0121;
constexpr unsigned kMultishotFlag = 0x1001;
constexpr unsigned kFocusStepNear = 0x1100;
constexpr unsigned kFocusStepCount = 0x1101;
constexpr unsigned kZoomPosition = 0x1105;
constexpr unsigned kLensManufacturer = 0x1201;
constexpr unsigned kLensId = 0x1202;
// A different number from exif_tag::kFocalLengthIn35mm, 0xA405, so the namespace must be spelled
// out where both are in reach.
constexpr unsigned kFocalLengthIn35mm = 0x1203;
constexpr unsigned kBlackLevelMatrix = 0x2009;
constexpr unsigned kWbRedAuto = 0x3420;
constexpr unsigned kWbBlueAuto = 0x3421;
}  // namespace panasonic_raw_tag
