#pragma once
// Tag numbers of the Olympus and OM System maker note and of its
// sub-directories (named by their parent tag, olympus_dir_tag in
// makernote_tags.h).

namespace olympus_tag {
constexpr unsigned kSpecialMode = 0x0200;
constexpr unsigned kCameraType = 0x0207;
constexpr unsigned kSerialNumber = 0x0404;
constexpr unsigned kApertureValue = 0x1002;
constexpr unsigned kSensorTemperature = 0x1007;
constexpr unsigned kLensTemperature = 0x1008;
constexpr unsigned kFocusMode = 0x100B;
constexpr unsigned kZoomStepCount = 0x100D;
constexpr unsigned kFocusStepCount = 0x100E;
constexpr unsigned kColorMatrix = 0x1011;
constexpr unsigned kBlackLevel = 0x1012;
constexpr unsigned kRedBalance = 0x1017;
constexpr unsigned kBlueBalance = 0x1018;
constexpr unsigned kSerialNumber2 = 0x101A;
constexpr unsigned kValidBits = 0x102C;
constexpr unsigned kAfResult = 0x1038;
constexpr unsigned kFocusStepInfinity = 0x103B;
constexpr unsigned kFocusStepNear = 0x103C;
// Entries of the sub-directories, with the parent tag above.
constexpr unsigned kRawDevelopmentColorSpace = 0x20300108;
constexpr unsigned kRawDevelopment2ColorSpace = 0x20310109;
constexpr unsigned kFocusInfoAutoFocus = 0x20500209;
constexpr unsigned kFocusInfoZoomStepCount = 0x20500300;
constexpr unsigned kFocusInfoFocusStepCount = 0x20500301;
constexpr unsigned kFocusInfoFocusStepInfinity = 0x20500303;
constexpr unsigned kFocusInfoFocusStepNear = 0x20500304;
constexpr unsigned kFocusInfoFocusDistance = 0x20500305;
constexpr unsigned kFocusInfoAfPoint = 0x20500308;
constexpr unsigned kFocusInfoSensorTemperature = 0x20501500;
}  // namespace olympus_tag

// The Equipment directory (0x2010).
namespace olympus_equipment_tag {
constexpr unsigned kCameraType = 0x0100;
constexpr unsigned kSerialNumber = 0x0101;
constexpr unsigned kInternalSerialNumber = 0x0102;
constexpr unsigned kLensType = 0x0201;
constexpr unsigned kLensSerialNumber = 0x0202;
constexpr unsigned kLensModel = 0x0203;
constexpr unsigned kMaxApertureAtMinFocal = 0x0205;
constexpr unsigned kMaxApertureAtMaxFocal = 0x0206;
constexpr unsigned kMinFocalLength = 0x0207;
constexpr unsigned kMaxFocalLength = 0x0208;
constexpr unsigned kMaxAperture = 0x020A;
constexpr unsigned kExtender = 0x0301;
constexpr unsigned kExtenderModel = 0x0303;
constexpr unsigned kFlashModel = 0x0403;
}  // namespace olympus_equipment_tag

// The CameraSettings directory (0x2020).
namespace olympus_settings_tag {
constexpr unsigned kPreviewImageStart = 0x0101;
constexpr unsigned kPreviewImageLength = 0x0102;
constexpr unsigned kExposureMode = 0x0200;
constexpr unsigned kMeteringMode = 0x0202;
constexpr unsigned kFocusMode = 0x0301;
constexpr unsigned kAfAreas = 0x0304;
constexpr unsigned kAfPointSelected = 0x0305;
constexpr unsigned kAfFineTune = 0x0306;
constexpr unsigned kAfFineTuneAdjust = 0x0307;
constexpr unsigned kFlashExposureComp = 0x0401;
constexpr unsigned kColorSpace = 0x0507;
constexpr unsigned kDriveMode = 0x0600;
constexpr unsigned kPanoramaMode = 0x0601;
constexpr unsigned kImageStabilization = 0x0604;
constexpr unsigned kStackedImage = 0x0804;
}  // namespace olympus_settings_tag

// The ImageProcessing directory (0x2040).
namespace olympus_processing_tag {
constexpr unsigned kWbRbLevels = 0x0100;
constexpr unsigned kWbRbLevelsUsed = 0x0101;
// Preset pairs 0x0102 to 0x0111, preset triples 0x0112 to 0x011E.
constexpr unsigned kWbPairFirst = 0x0102;
constexpr unsigned kWbPairLast = 0x0111;
constexpr unsigned kWbPresetFirst = 0x0112;
constexpr unsigned kWbPresetLast = 0x011E;
constexpr unsigned kWbGreenLevel = 0x011F;
constexpr unsigned kWbFlashLevels = 0x0121;
constexpr unsigned kColorMatrix = 0x0200;
constexpr unsigned kBlackLevel = 0x0600;
constexpr unsigned kValidBits = 0x0611;
// Inset crop: left, top, width, height.
constexpr unsigned kCropLeft = 0x0612;
constexpr unsigned kCropTop = 0x0613;
constexpr unsigned kCropWidth = 0x0614;
constexpr unsigned kCropHeight = 0x0615;
// Codec parameters of the newer raw coding: 0x0640 to 0x0649, 0x0650 to
// 0x0653.
constexpr unsigned kCodecFirst = 0x0640;
constexpr unsigned kCodecLast = 0x0649;
constexpr unsigned kCodec2First = 0x0650;
constexpr unsigned kCodec2Last = 0x0653;
constexpr unsigned kSensorCalibration = 0x0805;
constexpr unsigned kAspectRatio = 0x1112;
constexpr unsigned kAspectFrame = 0x1113;
constexpr unsigned kCameraTemperature = 0x1306;
}  // namespace olympus_processing_tag

// The RawInfo directory (0x3000).
namespace olympus_raw_info_tag {
constexpr unsigned kWbRbLevelsUsed = 0x0110;
// Preset levels 0x0120 to 0x0124 and 0x0130 to 0x0133.
constexpr unsigned kWbFirst = 0x0120;
constexpr unsigned kWbLast = 0x0124;
constexpr unsigned kWb2First = 0x0130;
constexpr unsigned kWb2Last = 0x0133;
constexpr unsigned kColorMatrix = 0x0200;
constexpr unsigned kBlackLevel = 0x0600;
constexpr unsigned kCropLeft = 0x0612;
constexpr unsigned kCropTop = 0x0613;
constexpr unsigned kCropWidth = 0x0614;
constexpr unsigned kCropHeight = 0x0615;
}  // namespace olympus_raw_info_tag
