#pragma once
// Tag numbers that the maker-note dispatchers look at for several makers,
// before or beside each maker's own parser.

namespace olympus_dir_tag {
// Sub-directories of an Olympus or OM System note.
constexpr unsigned kEquipment = 0x2010;
constexpr unsigned kCameraSettings = 0x2020;
constexpr unsigned kRawDevelopment = 0x2030;
constexpr unsigned kRawDevelopment2 = 0x2031;
constexpr unsigned kImageProcessing = 0x2040;
constexpr unsigned kFocusInfo = 0x2050;
constexpr unsigned kRawInfo = 0x3000;
}  // namespace olympus_dir_tag

// Whether an Olympus note entry holds one of the sub-directories above.
inline bool is_olympus_subdir(unsigned tag) {
  switch (tag) {
    case olympus_dir_tag::kEquipment:
    case olympus_dir_tag::kCameraSettings:
    case olympus_dir_tag::kRawDevelopment:
    case olympus_dir_tag::kRawDevelopment2:
    case olympus_dir_tag::kImageProcessing:
    case olympus_dir_tag::kFocusInfo:
    case olympus_dir_tag::kRawInfo:
      return true;
    default: return false;
  }
}

namespace shared_note_tag {
// Canon: camera information (held until the model ID) and the model ID.
constexpr unsigned kCanonCameraInfo = 0x000D;
constexpr unsigned kCanonModelId = 0x0010;
// Kodak: the pointer to the nested directory, and two of its entries
// (with the nested directory's parent tag in the upper 16 bits).
constexpr unsigned kKodakIfd = 0xFF00;
constexpr unsigned kKodakLinearMaximum = 0xFF00F90Cu;
constexpr unsigned kKodakF90B = 0xFF00F90Bu;
// Sony and Minolta: the pointer to the nested directory, and the model ID.
constexpr unsigned kSonySubIfd = 0xB028;
constexpr unsigned kSonyModelId = 0xB001;
// Konica Minolta camera settings (orientation byte).
constexpr unsigned kKonicaCameraSettings = 0x0004;
constexpr unsigned kKonicaCameraSettings2 = 0x0114;
constexpr unsigned kHasselbladModel = 0x0015;
constexpr unsigned kThumbnailImage = 0x0100;
constexpr unsigned kThumbnailImage2 = 0x0081;
constexpr unsigned kPreviewOffset = 0x0088;
constexpr unsigned kPreviewLength = 0x0089;
constexpr unsigned kMetaBlock = 0x0096;
constexpr unsigned kMetaBlock2 = 0x008C;
constexpr unsigned kWhiteBalanceBlock = 0x00A1;
constexpr unsigned kSpecialMode = 0x0200;  // mode, shot order, panorama direction
constexpr unsigned kWhiteBalanceData = 0x0F00;
constexpr unsigned kRedBlueLevels = 0x2011;
// Hasselblad bodies of the X1D, H6D and A6D lines.
constexpr unsigned kHasselbladTag69 = 69;
constexpr unsigned kHasselbladTag70 = 70;
// Hasselblad notes of the H and V systems.
constexpr unsigned kHasselbladSensorCode = 17;
constexpr unsigned kHasselbladCoatingCode = 22;
constexpr unsigned kHasselbladTag42 = 42;
constexpr unsigned kHasselbladTag49 = 49;
}  // namespace shared_note_tag

namespace leica_tag {
// The Leica note's own sub-directory.
constexpr unsigned kSubDirectory = 0x3400;
// Entries of the sub-directory.
constexpr unsigned kCameraTemperature = 0x3402;
constexpr unsigned kLensId = 0x3405;
constexpr unsigned kAperture = 0x3406;
// Entries of the other Leica note forms.
constexpr unsigned kFocusMode = 0x0007;             // headered notes of form 0
constexpr unsigned kWbMultipliers = 0x000D;         // header-less note
constexpr unsigned kImageStabilization = 0x001A;    // headered notes of form 0
constexpr unsigned kM8LensId = 0x0310;
constexpr unsigned kM8Aperture = 0x0313;
constexpr unsigned kM8CameraTemperature = 0x0320;
constexpr unsigned kLensName = 0x0303;
constexpr unsigned kLensAdapterCode = 0x0304;
constexpr unsigned kApertureThousandths = 0x035A;
constexpr unsigned kExposureMode = 0x040D;
constexpr unsigned kInternalBodySerial = 0x0500;
}  // namespace leica_tag

namespace pano_tag {
// The Panasonic multishot entry of an Adobe "Pano" block.
constexpr unsigned kMultishot = 0x0121;
}  // namespace pano_tag
