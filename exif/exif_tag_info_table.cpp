// Value texts of the enumerated EXIF, TIFF, TIFF-FX, JPEG XR and DNG tags.
// The technical tags carry the value names of their specifications.
#include <iterator>

#include "exif/exif_value_tables.h"

namespace {

// clang-format off
const exif_tag_value_t kSubfileType[] = {
  {0, "Full-resolution image"}, {1, "Reduced-resolution image"}, {2, "Single page of multi-page image"},
  {3, "Single page of multi-page reduced-resolution image"}, {4, "Transparency mask"},
  {5, "Transparency mask of reduced-resolution image"}, {6, "Transparency mask of multi-page image"},
  {7, "Transparency mask of reduced-resolution multi-page image"}, {8, "Depth map"},
  {9, "Depth map of reduced-resolution image"}, {16, "Enhanced image data"},
  {0x10001, "Alternate reduced-resolution image"},
};
// Numbered apart from kSubfileType: 1 is the full-resolution image here and the reduced-resolution
// one there, so the two tags can't share a table.
const exif_tag_value_t kOldSubfileType[] = {
  {1, "Full-resolution image"}, {2, "Reduced-resolution image"}, {3, "Single page of multi-page image"},
};
// A text may repeat, as JPEG does for 7 and 99, but a value may not: makeExifLookupTable inserts
// the rows into a hash, where a second row with the same value would replace the first. The order
// of the rows has no effect on the lookup.
const exif_tag_value_t kCompression[] = {
  {1, "Uncompressed"}, {2, "CCITT 1D"}, {3, "T4/Group 3 Fax"}, {4, "T6/Group 4 Fax"}, {5, "LZW"},
  {6, "JPEG (old-style)"}, {7, "JPEG"}, {8, "Adobe Deflate"}, {9, "JBIG B&W"}, {10, "JBIG Color"},
  {99, "JPEG"}, {262, "Kodak 262"}, {32766, "Next"}, {32767, "Sony ARW Compressed"}, {32769, "Packed RAW"},
  {32770, "Samsung SRW Compressed"}, {32771, "CCIRLEW"}, {32772, "Samsung SRW Compressed 2"},
  {32773, "PackBits"}, {32809, "Thunderscan"}, {32867, "Kodak KDC Compressed"}, {32895, "IT8CTPAD"},
  {32896, "IT8LW"}, {32897, "IT8MP"}, {32898, "IT8BL"}, {32908, "PixarFilm"}, {32909, "PixarLog"},
  {32946, "Deflate"}, {32947, "DCS"}, {34661, "JBIG"}, {34676, "SGILog"}, {34677, "SGILog24"},
  {34712, "JPEG 2000"}, {34713, "Nikon NEF Compressed"}, {34715, "JBIG2 TIFF FX"}, {34892, "Lossy JPEG"},
  {34925, "LZMA2"}, {34933, "PNG"}, {34934, "JPEG XR"}, {52546, "JPEG XL"},
};
// 34892 also occurs in kCompression, with another meaning. The two don't clash because the lookup
// gives each tag a value hash of its own.
const exif_tag_value_t kPhotometric[] = {
  {0, "WhiteIsZero"}, {1, "BlackIsZero"}, {2, "RGB"}, {3, "RGB Palette"}, {4, "Transparency Mask"},
  {5, "CMYK"}, {6, "YCbCr"}, {8, "CIELab"}, {9, "ICCLab"}, {10, "ITULab"}, {32803, "Color Filter Array"},
  {32844, "Pixar LogL"}, {32845, "Pixar LogLuv"}, {34892, "Linear Raw"},
};
const exif_tag_value_t kThresholding[] = {
  {1, "No dithering or halftoning"}, {2, "Ordered dither or halftone"}, {3, "Randomized dither"},
};
const exif_tag_value_t kFillOrder[] = {{1, "Normal"}, {2, "Reversed"}};
// Codes 5 to 8 each include a quarter turn and so swap width and height; 1 to 4 keep them.
// kTransformation numbers the same placements differently.
const exif_tag_value_t kOrientation[] = {
  {0, "Unknown"}, {1, "Horizontal (normal)"}, {2, "Mirror horizontal"}, {3, "Rotate 180"},
  {4, "Mirror vertical"}, {5, "Mirror horizontal and rotate 270 CW"}, {6, "Rotate 90 CW"},
  {7, "Mirror horizontal and rotate 90 CW"}, {8, "Rotate 270 CW"},
};
const exif_tag_value_t kPlanarConfiguration[] = {{1, "Chunky"}, {2, "Planar"}};
const exif_tag_value_t kGrayResponseUnit[] = {{1, "0.1"}, {2, "0.001"}, {3, "0.0001"}, {4, "1e-05"}, {5, "1e-06"}};
// The values are single bits, and the lookup matches whole values: 4 finds its text, while 5, the
// sum of 4 and 1, has no row of its own.
const exif_tag_value_t kT4Options[] = {{1, "2-Dimensional encoding"}, {2, "Uncompressed"}, {4, "Fill bits added"}};
// Value 2 reads as in kT4Options. The table is separate so that 1 and 4 get no text under the T6
// tag.
const exif_tag_value_t kT6Options[] = {{2, "Uncompressed"}};
// kFocalPlaneResolutionUnit repeats these rows and adds mm and um. With a table of its own, tag
// 0x0128 has no text for 4 and 5.
const exif_tag_value_t kResolutionUnit[] = {{1, "None"}, {2, "inches"}, {3, "cm"}};
const exif_tag_value_t kPredictor[] = {{1, "None"}, {2, "Horizontal differencing"}};
const exif_tag_value_t kCleanFaxData[] = {{0, "Clean"}, {1, "Regenerated"}, {2, "Unclean"}};
const exif_tag_value_t kInkSet[] = {{1, "CMYK"}, {2, "Not CMYK"}};
const exif_tag_value_t kExtraSamples[] = {{0, "Unspecified"}, {1, "Associated Alpha"}, {2, "Unassociated Alpha"}};
const exif_tag_value_t kIndexed[] = {{0, "Not indexed"}, {1, "Indexed"}};
const exif_tag_value_t kOpiProxy[] = {
  {0, "Higher resolution image does not exist"}, {1, "Higher resolution image exists"},
};
const exif_tag_value_t kProfileType[] = {{0, "Unspecified"}, {1, "Group 3 FAX"}};
// One running code per profile, with 255 for several. kMultiProfiles has the same profiles as
// bits: code n from 1 to 7 here is 1 << (n - 1) there, so profile L is 5 here and 16 there.
const exif_tag_value_t kFaxProfile[] = {
  {0, "Unknown"}, {1, "Minimal B&W lossless, S"}, {2, "Extended B&W lossless, F"},
  {3, "Lossless JBIG B&W, J"}, {4, "Lossy color and grayscale, C"}, {5, "Lossless color and grayscale, L"},
  {6, "Mixed raster content, M"}, {7, "Profile T"}, {255, "Multi Profiles"},
};
// One bit per coding method, from 1 to 64. These are not the codes of kCompression: baseline JPEG
// is 32 here, while JPEG is 7 there.
const exif_tag_value_t kCodingMethods[] = {
  {1, "Unspecified compression"}, {2, "Modified Huffman"}, {4, "Modified Read"}, {8, "Modified MR"},
  {16, "JBIG"}, {32, "Baseline JPEG"}, {64, "JBIG color"},
};
// The codes between 1 and 14 have no rows, so the lookup finds nothing for them instead of a wrong
// name.
const exif_tag_value_t kJpegProc[] = {{1, "Baseline"}, {14, "Lossless"}};
// The two subsampling factors as horizontal × 256 + vertical.
const exif_tag_value_t kYCbCrSubSampling[] = {
  {0x0101, "YCbCr4:4:4 (1 1)"}, {0x0102, "YCbCr4:4:0 (1 2)"}, {0x0104, "YCbCr4:4:1 (1 4)"},
  {0x0201, "YCbCr4:2:2 (2 1)"}, {0x0202, "YCbCr4:2:0 (2 2)"}, {0x0204, "YCbCr4:2:1 (2 4)"},
  {0x0401, "YCbCr4:1:1 (4 1)"}, {0x0402, "YCbCr4:1:0 (4 2)"},
};
const exif_tag_value_t kYCbCrPositioning[] = {{1, "Centered"}, {2, "Co-sited"}};
// The codes jump from 2 to 9, so a code can't serve as an index into the array. That is why a row
// carries its value and the lookup goes through a hash.
const exif_tag_value_t kRasterPadding[] = {
  {0, "Byte"}, {1, "Word"}, {2, "Long Word"}, {9, "Sector"}, {10, "Long Sector"},
};
const exif_tag_value_t kImageColorIndicator[] = {{0, "Unspecified Image Color"}, {1, "Specified Image Color"}};
const exif_tag_value_t kBackgroundColorIndicator[] = {
  {0, "Unspecified Background Color"}, {1, "Specified Background Color"},
};
const exif_tag_value_t kHCUsage[] = {{0, "CT"}, {1, "Line Art"}, {2, "Trap"}};
// These bits recur in kMultiProfiles at other positions: 1, 2 and 4 become 128, 256 and 512, and
// 16 becomes 1024. B&W JBIG2, 8 here, has no row there.
const exif_tag_value_t kTiffFxExtensions[] = {
  {1, "Resolution/Image Width"}, {2, "N Layer Profile M"}, {4, "Shared Data"}, {8, "B&W JBIG2"},
  {16, "JBIG2 Profile M"},
};
// Bits 1 to 64 stand for the profiles, 128 to 1024 for the extensions of kTiffFxExtensions. A sum
// such as 3, for profiles S and F, has no row.
const exif_tag_value_t kMultiProfiles[] = {
  {1, "Profile S"}, {2, "Profile F"}, {4, "Profile J"}, {8, "Profile C"}, {16, "Profile L"},
  {32, "Profile M"}, {64, "Profile T"}, {128, "Resolution/Image Width"}, {256, "N Layer Profile M"},
  {512, "Shared Data"}, {1024, "JBIG2 Profile M"},
};
// Portrait is 7 and Landscape 8 here, but 2 and 1 in kSceneCaptureType, so rows can't be carried
// over between the two.
const exif_tag_value_t kExposureProgram[] = {
  {0, "Not Defined"}, {1, "Manual"}, {2, "Program AE"}, {3, "Aperture-priority AE"},
  {4, "Shutter speed priority AE"}, {5, "Creative (Slow speed)"}, {6, "Action (High speed)"},
  {7, "Portrait"}, {8, "Landscape"}, {9, "Bulb"},
};
// A plain enumeration and not a bit set, although the last four rows name combinations: 3 is ISO
// Speed alone, and 1 together with 2 is 4. Likewise 5 joins 1 and 3, 6 joins 2 and 3, and 7 joins
// all three.
const exif_tag_value_t kSensitivityType[] = {
  {0, "Unknown"}, {1, "Standard Output Sensitivity"}, {2, "Recommended Exposure Index"}, {3, "ISO Speed"},
  {4, "Standard Output Sensitivity and Recommended Exposure Index"},
  {5, "Standard Output Sensitivity and ISO Speed"}, {6, "Recommended Exposure Index and ISO Speed"},
  {7, "Standard Output Sensitivity, Recommended Exposure Index and ISO Speed"},
};
// 255 is a code of its own and not a fallback: 7 to 254 have no rows, so the lookup doesn't turn
// them into "Other".
const exif_tag_value_t kMeteringMode[] = {
  {0, "Unknown"}, {1, "Average"}, {2, "Center-weighted average"}, {3, "Spot"}, {4, "Multi-spot"},
  {5, "Multi-segment"}, {6, "Partial"}, {255, "Other"},
};
// Shared by the light source tag 0x9208 and the two calibration illuminants 0xC65A and 0xC65B, so
// a changed text changes all three. Codes 5 to 8 and 25 to 254 have no rows.
const exif_tag_value_t kLightSource[] = {
  {0, ""}, {1, "Daylight"}, {2, "Fluorescent"}, {3, "Tungsten (Incandescent)"}, {4, "Flash"},
  {9, "Fine Weather"}, {10, "Cloudy"}, {11, "Shade"}, {12, "Daylight Fluorescent"},
  {13, "Day White Fluorescent"}, {14, "Cool White Fluorescent"}, {15, "White Fluorescent"},
  {16, "Warm White Fluorescent"}, {17, "Standard Light A"}, {18, "Standard Light B"},
  {19, "Standard Light C"}, {20, "D55"}, {21, "D65"}, {22, "D75"}, {23, "D50"},
  {24, "ISO Studio Tungsten"}, {255, "Other"},
};
// Each value is a sum: 1 fired, 4 return not detected, 6 return detected, 8 on, 16 off, 24 auto,
// 32 no flash function, 64 red-eye reduction. So 93 = 64 + 24 + 4 + 1 reads as auto, fired,
// red-eye reduction, return not detected. The sums are listed whole because the lookup doesn't
// take a value apart; a further combination needs a row of its own.
const exif_tag_value_t kFlash[] = {
  {0, "No Flash"}, {1, "Fired"}, {5, "Fired, Return not detected"}, {7, "Fired, Return detected"},
  {8, "On, Did not fire"}, {9, "On, Fired"}, {13, "On, Return not detected"}, {15, "On, Return detected"},
  {16, "Off, Did not fire"}, {20, "Off, Did not fire, Return not detected"}, {24, "Auto, Did not fire"},
  {25, "Auto, Fired"}, {29, "Auto, Fired, Return not detected"}, {31, "Auto, Fired, Return detected"},
  {32, "No flash function"}, {48, "Off, No flash function"}, {65, "Fired, Red-eye reduction"},
  {69, "Fired, Red-eye reduction, Return not detected"}, {71, "Fired, Red-eye reduction, Return detected"},
  {73, "On, Red-eye reduction"}, {77, "On, Red-eye reduction, Return not detected"},
  {79, "On, Red-eye reduction, Return detected"}, {80, "Off, Red-eye reduction"},
  {88, "Auto, Did not fire, Red-eye reduction"}, {89, "Auto, Fired, Red-eye reduction"},
  {93, "Auto, Fired, Red-eye reduction, Return not detected"},
  {95, "Auto, Fired, Red-eye reduction, Return detected"},
};
// Serves both 0x9210 and 0xA210, which carry the same name in exif_tag_info_table.
const exif_tag_value_t kFocalPlaneResolutionUnit[] = {
  {1, "None"}, {2, "inches"}, {3, "cm"}, {4, "mm"}, {5, "um"},
};
// The values are the ASCII codes of C, R, S, T and U, the initials of the texts: 67 is C for
// Confidential. A row holds an integer, hence the code in place of the letter.
const exif_tag_value_t kSecurityClassification[] = {
  {67, "Confidential"}, {82, "Restricted"}, {83, "Secret"}, {84, "Top Secret"}, {85, "Unclassified"},
};
// For tag 0x9217. It can't stand in for kSensingMethod, which serves 0xA217 under the same name:
// code 1 is "Monochrome area" here and "Not defined" there, and 6 has a row just here. The codes 2
// to 5, 7 and 8 agree.
const exif_tag_value_t kSensingMethodTiffEp[] = {
  {1, "Monochrome area"}, {2, "One-chip color area"}, {3, "Two-chip color area"},
  {4, "Three-chip color area"}, {5, "Color sequential area"}, {6, "Monochrome linear"}, {7, "Trilinear"},
  {8, "Color sequential linear"},
};
// The last three codes lie at the top of the unsigned 16-bit range. They stay positive because a
// row's value is a qint32; read as a signed 16-bit number, 65535 would be -1 and match no row.
const exif_tag_value_t kColorSpace[] = {
  {1, "sRGB"}, {2, "Adobe RGB"}, {65533, "Wide Gamut RGB"}, {65534, "ICC Profile"}, {65535, "Uncalibrated"},
};
const exif_tag_value_t kSensingMethod[] = {
  {1, "Not defined"}, {2, "One-chip color area"}, {3, "Two-chip color area"}, {4, "Three-chip color area"},
  {5, "Color sequential area"}, {7, "Trilinear"}, {8, "Color sequential linear"},
};
const exif_tag_value_t kFileSource[] = {
  {1, "Film Scanner"}, {2, "Reflection Print Scanner"}, {3, "Digital Camera"}, {12288, "Sigma Digital Camera"},
};
// A single row is enough: enumeration() then deduces a count of 1.
const exif_tag_value_t kSceneType[] = {{1, "Directly photographed"}};
const exif_tag_value_t kCustomRendered[] = {{0, "Normal"}, {1, "Custom"}};
// Auto and Manual have the same codes as in kWhiteBalance, but 2 exists for the exposure mode
// alone, so the tables stay separate.
const exif_tag_value_t kExposureMode[] = {{0, "Auto"}, {1, "Manual"}, {2, "Auto bracket"}};
const exif_tag_value_t kWhiteBalance[] = {{0, "Auto"}, {1, "Manual"}};
const exif_tag_value_t kSceneCaptureType[] = {{0, "Standard"}, {1, "Landscape"}, {2, "Portrait"}, {3, "Night"}};
const exif_tag_value_t kGainControl[] = {
  {0, "None"}, {1, "Low gain up"}, {2, "High gain up"}, {3, "Low gain down"}, {4, "High gain down"},
};
// Shared by contrast (0xA408) and saturation (0xA409). Sharpness uses the same codes with other
// words, Soft and Hard, and so has its own table.
const exif_tag_value_t kNormalLowHigh[] = {{0, "Normal"}, {1, "Low"}, {2, "High"}};
const exif_tag_value_t kSharpness[] = {{0, "Normal"}, {1, "Soft"}, {2, "Hard"}};
const exif_tag_value_t kSubjectDistanceRange[] = {{0, ""}, {1, "Macro"}, {2, "Close"}, {3, "Distant"}};
// The codes 0x06, 0x07, 0x14 and 0x3c have no rows. In the texts that count channels, the bits are
// channels times depth, with alpha as one more channel: 0x2e has 3 + 1 channels of 8 bits, which
// makes 32, and 0x39 has 8 + 1 channels of 16 bits, which makes 144. New texts can be checked the
// same way.
const exif_tag_value_t kPixelFormat[] = {
  {0x05, "Black & White"}, {0x08, "8-bit Gray"}, {0x09, "16-bit BGR555"}, {0x0a, "16-bit BGR565"},
  {0x0b, "16-bit Gray"}, {0x0c, "24-bit BGR"}, {0x0d, "24-bit RGB"}, {0x0e, "32-bit BGR"},
  {0x0f, "32-bit BGRA"}, {0x10, "32-bit PBGRA"}, {0x11, "32-bit Gray Float"}, {0x12, "48-bit RGB Fixed Point"},
  {0x13, "32-bit BGR101010"}, {0x15, "48-bit RGB"}, {0x16, "64-bit RGBA"}, {0x17, "64-bit PRGBA"},
  {0x18, "96-bit RGB Fixed Point"}, {0x19, "128-bit RGBA Float"}, {0x1a, "128-bit PRGBA Float"},
  {0x1b, "128-bit RGB Float"}, {0x1c, "32-bit CMYK"}, {0x1d, "64-bit RGBA Fixed Point"},
  {0x1e, "128-bit RGBA Fixed Point"}, {0x1f, "64-bit CMYK"}, {0x20, "24-bit 3 Channels"},
  {0x21, "32-bit 4 Channels"}, {0x22, "40-bit 5 Channels"}, {0x23, "48-bit 6 Channels"},
  {0x24, "56-bit 7 Channels"}, {0x25, "64-bit 8 Channels"}, {0x26, "48-bit 3 Channels"},
  {0x27, "64-bit 4 Channels"}, {0x28, "80-bit 5 Channels"}, {0x29, "96-bit 6 Channels"},
  {0x2a, "112-bit 7 Channels"}, {0x2b, "128-bit 8 Channels"}, {0x2c, "40-bit CMYK Alpha"},
  {0x2d, "80-bit CMYK Alpha"}, {0x2e, "32-bit 3 Channels Alpha"}, {0x2f, "40-bit 4 Channels Alpha"},
  {0x30, "48-bit 5 Channels Alpha"}, {0x31, "56-bit 6 Channels Alpha"}, {0x32, "64-bit 7 Channels Alpha"},
  {0x33, "72-bit 8 Channels Alpha"}, {0x34, "64-bit 3 Channels Alpha"}, {0x35, "80-bit 4 Channels Alpha"},
  {0x36, "96-bit 5 Channels Alpha"}, {0x37, "112-bit 6 Channels Alpha"}, {0x38, "128-bit 7 Channels Alpha"},
  {0x39, "144-bit 8 Channels Alpha"}, {0x3a, "64-bit RGBA Half"}, {0x3b, "48-bit RGB Half"},
  {0x3d, "32-bit RGBE"}, {0x3e, "16-bit Gray Half"}, {0x3f, "32-bit Gray Fixed Point"},
};
// The eight placements of kOrientation, numbered from 0 and in another order: Rotate 90 CW is 4
// here and 6 there. Rotate 180 is 3 in both, so a test with that value alone won't reveal a mix-up
// of the tables.
const exif_tag_value_t kTransformation[] = {
  {0, "Horizontal (normal)"}, {1, "Mirror vertical"}, {2, "Mirror horizontal"}, {3, "Rotate 180"},
  {4, "Rotate 90 CW"}, {5, "Mirror horizontal and rotate 90 CW"}, {6, "Mirror horizontal and rotate 270 CW"},
  {7, "Rotate 270 CW"},
};
const exif_tag_value_t kNoYes[] = {{0, "No"}, {1, "Yes"}};
const exif_tag_value_t kImageType[] = {{1, "Preview"}, {2, "Page"}};
// Shared by the image and the alpha discard tags, 0xBCC4 and 0xBCC5; a change of text reaches
// both.
const exif_tag_value_t kDataDiscard[] = {
  {0, "Full Resolution"}, {1, "Flexbits Discarded"}, {2, "HighPass Frequency Data Discarded"},
  {3, "Highpass and LowPass Frequency Data Discarded"},
};
const exif_tag_value_t kOriginalContentType[] = {{0, "Text or Drawing"}, {1, "Grayscale"}, {2, "Color"}};
// Codes 2 to 5 shift along one axis. Codes 6 to 9 join a row shift and a column shift: up for 6
// and 7, down for 8 and 9, with left for the even codes and right for the odd ones.
const exif_tag_value_t kCfaLayout[] = {
  {1, "Rectangular"}, {2, "Even columns offset down 1/2 row"}, {3, "Even columns offset up 1/2 row"},
  {4, "Even rows offset right 1/2 column"}, {5, "Even rows offset left 1/2 column"},
  {6, "Even rows offset up by 1/2 row, even columns offset left by 1/2 column"},
  {7, "Even rows offset up by 1/2 row, even columns offset right by 1/2 column"},
  {8, "Even rows offset down by 1/2 row, even columns offset left by 1/2 column"},
  {9, "Even rows offset down by 1/2 row, even columns offset right by 1/2 column"},
};
const exif_tag_value_t kMakerNoteSafety[] = {{0, "Unsafe"}, {1, "Safe"}};
const exif_tag_value_t kProfileEmbedPolicy[] = {
  {0, "Allow Copying"}, {1, "Embed if Used"}, {2, "Never Embed"}, {3, "No Restrictions"},
};
// Numbered apart from kColorSpace: sRGB is 2 and Adobe RGB 3 here, against 1 and 2 there.
const exif_tag_value_t kPreviewColorSpace[] = {
  {0, "Unknown"}, {1, "Gray Gamma 2.2"}, {2, "sRGB"}, {3, "Adobe RGB"}, {4, "ProPhoto RGB"},
};
// Shared by the encoding tags of the hue/sat map (0xC7A3) and the look table (0xC7A4).
const exif_tag_value_t kMapEncoding[] = {{0, "Linear"}, {1, "sRGB"}};
const exif_tag_value_t kDefaultBlackRender[] = {{0, "Auto"}, {1, "None"}};
// clang-format on

template <size_t N>
constexpr exif_tag_info_t enumeration(quint16 tag, const exif_tag_value_t (&values)[N], const char* name) {
  // N is deduced from the array, so the stored count follows when rows are added or removed; the
  // bare pointer kept in the description no longer knows its length. The count is a quint16, which
  // limits a table to 65535 rows. For kFillOrder N is 2. EXIF_TAG_INFO_ENUM is the kind that
  // makeExifLookupTable accepts; it skips rows of another kind.
  return {tag, 0, quint16(N), EXIF_TAG_INFO_ENUM, values, name};
}

}  // namespace

// Each tag number occurs once. The lookup is keyed by the tag alone and ignores the variant, so a
// second enumeration for a tag would replace the first. Rows ascend by tag, which helps to spot a
// duplicate, but the lookup doesn't depend on it. The extern declaration in the included header
// gives this const array external linkage; without it the array would be local to this source
// file.
const exif_tag_info_t exif_tag_info_table[] = {
    enumeration(0x00FE, kSubfileType, "Subfile Type"),
    enumeration(0x00FF, kOldSubfileType, "Old Subfile Type"),
    enumeration(0x0103, kCompression, "Compression"),
    enumeration(0x0106, kPhotometric, "Photometric Interpretation"),
    enumeration(0x0107, kThresholding, "Thresholding"),
    enumeration(0x010A, kFillOrder, "Fill Order"),
    enumeration(0x0112, kOrientation, "Orientation"),
    enumeration(0x011C, kPlanarConfiguration, "Planar Configuration"),
    enumeration(0x0122, kGrayResponseUnit, "Gray Response Unit"),
    enumeration(0x0124, kT4Options, "T4 Options"),
    enumeration(0x0125, kT6Options, "T6 Options"),
    enumeration(0x0128, kResolutionUnit, "Resolution Unit"),
    enumeration(0x013D, kPredictor, "Predictor"),
    enumeration(0x0147, kCleanFaxData, "Clean Fax Data"),
    enumeration(0x014C, kInkSet, "Ink Set"),
    enumeration(0x0152, kExtraSamples, "Extra Samples"),
    enumeration(0x015A, kIndexed, "Indexed"),
    enumeration(0x015F, kOpiProxy, "OPI Proxy"),
    enumeration(0x0191, kProfileType, "Profile Type"),
    enumeration(0x0192, kFaxProfile, "Fax Profile"),
    enumeration(0x0193, kCodingMethods, "Coding Methods"),
    enumeration(0x0200, kJpegProc, "JPEG Proc"),
    enumeration(0x0212, kYCbCrSubSampling, "YCbCr SubSampling"),
    enumeration(0x0213, kYCbCrPositioning, "YCbCr Positioning"),
    enumeration(0x84E3, kRasterPadding, "Raster Padding"),
    enumeration(0x84E7, kImageColorIndicator, "Image Color Indicator"),
    enumeration(0x84E8, kBackgroundColorIndicator, "Background Color Indicator"),
    enumeration(0x84EE, kHCUsage, "HC Usage"),
    enumeration(0x877F, kTiffFxExtensions, "TIFF FX Extensions"),
    enumeration(0x8780, kMultiProfiles, "Multi Profiles"),
    enumeration(0x8822, kExposureProgram, "Exposure Program"),
    enumeration(0x8830, kSensitivityType, "Sensitivity Type"),
    enumeration(0x9207, kMeteringMode, "Metering Mode"),
    enumeration(0x9208, kLightSource, "Light Source"),
    enumeration(0x9209, kFlash, "Flash"),
    enumeration(0x9210, kFocalPlaneResolutionUnit, "Focal Plane Resolution Unit"),
    enumeration(0x9212, kSecurityClassification, "Security Classification"),
    enumeration(0x9217, kSensingMethodTiffEp, "Sensing Method"),
    enumeration(0xA001, kColorSpace, "Color Space"),
    enumeration(0xA210, kFocalPlaneResolutionUnit, "Focal Plane Resolution Unit"),
    enumeration(0xA217, kSensingMethod, "Sensing Method"),
    enumeration(0xA300, kFileSource, "File Source"),
    enumeration(0xA301, kSceneType, "Scene Type"),
    enumeration(0xA401, kCustomRendered, "Custom Rendered"),
    enumeration(0xA402, kExposureMode, "Exposure Mode"),
    enumeration(0xA403, kWhiteBalance, "White Balance"),
    enumeration(0xA406, kSceneCaptureType, "Scene Capture Type"),
    enumeration(0xA407, kGainControl, "Gain Control"),
    enumeration(0xA408, kNormalLowHigh, "Contrast"),
    enumeration(0xA409, kNormalLowHigh, "Saturation"),
    enumeration(0xA40A, kSharpness, "Sharpness"),
    enumeration(0xA40C, kSubjectDistanceRange, "Subject Distance Range"),
    enumeration(0xBC01, kPixelFormat, "Pixel Format"),
    enumeration(0xBC02, kTransformation, "Transformation"),
    enumeration(0xBC03, kNoYes, "Uncompressed"),
    enumeration(0xBC04, kImageType, "Image Type"),
    enumeration(0xBCC4, kDataDiscard, "Image Data Discard"),
    enumeration(0xBCC5, kDataDiscard, "Alpha Data Discard"),
    enumeration(0xC580, kOriginalContentType, "USPTO Original Content Type"),
    enumeration(0xC617, kCfaLayout, "CFA Layout"),
    enumeration(0xC635, kMakerNoteSafety, "Maker Note Safety"),
    enumeration(0xC65A, kLightSource, "Calibration Illuminant 1"),
    enumeration(0xC65B, kLightSource, "Calibration Illuminant 2"),
    enumeration(0xC6FD, kProfileEmbedPolicy, "Profile Embed Policy"),
    enumeration(0xC71A, kPreviewColorSpace, "Preview Color Space"),
    enumeration(0xC7A3, kMapEncoding, "Profile Hue Sat Map Encoding"),
    enumeration(0xC7A4, kMapEncoding, "Profile Look Table Encoding"),
    enumeration(0xC7A6, kDefaultBlackRender, "Default Black Render"),
};

// The header declares the array without a bound, so code that includes it can't take std::size
// itself and needs this count. It is derived here, where the full array type is known, and follows
// each added row.
const int exif_tag_info_table_size = int(std::size(exif_tag_info_table));
