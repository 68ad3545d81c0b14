#pragma once
// What `exiftool -n -G1 -a` gives for every JPEG, PNG, TIFF and raw sample,
// and what the metadata reader gives for it by the rules of each kind.
#include <QFileInfo>
#include <QSize>
#include <QString>

namespace kmo::test {

// What `exiftool -n -G1 -a` gives for a sample (rows written by
// tools/generators/gen_metadata_reference.py): the first of
// DateTimeOriginal, CreateDate and ModifyDate of the EXIF directories (for
// a raw file without EXIF the maker directory's DateTimeOriginal), the
// milliseconds of the first sub-second tag by the reader's rules, the IFD0
// Orientation (0 absent), Composite:ImageSize, and for raw files the
// largest embedded thumbnail exiftool extracts ("jpeg", "cut jpeg" for
// one whose end is missing, "bitmap"; "none"; "-" for other files).
struct SampleRow {
  const char* path;
  const char* capture;
  int ms;
  int orientation;
  int width;
  int height;
  const char* preview;
};

inline constexpr SampleRow kSamples[] = {
    {"canon/CR2.exif", "2007:10:18 13:44:32", 0, 1, 5616, 3744, "jpeg 2784x1856"},
    {"canon/Canon-R6-pruned.CR3", "2021:05:12 12:21:21", 920, 1, 3408, 2272, "jpeg 1620x1080"},
    {"canon/CanonRaw.cr2", "2005:08:03 18:59:18", -1, 1, 3456, 2304, "none"},
    {"canon/CanonRaw.cr3", "2018:02:21 12:08:56", 210, 1, 6000, 4000, "none"},
    {"canon/CanonRaw.crw", "2003:11:10 17:39:26", -1, 0, 3072, 2048, "none"},
    {"canon/canon-r6.cr3", "2025:09:06 20:24:47", 720, 1, 5472, 3648, "jpeg 1620x1080"},
    {"canon/exiv2-canon-powershot-s40.crw", "2005:04:23 17:54:36", -1, 0, 2272, 1704, "jpeg 160x120"},
    {"canon/sample.cr2", "2011:08:24 14:41:04", -1, 1, 3648, 2736, "jpeg 160x120"},
    {"dng/DNG.dng", "2005:08:03 18:59:18", -1, 1, 3516, 2328, "bitmap 8x8"},
    {"dng/IMG_1361.dng", "2020:12:29 14:24:45", 700, 6, 4032, 3024, "none"},
    {"dng/canon_eos_6d.dng", "2019:06:06 07:29:51", 0, 1, 1224, 816, "jpeg 1024x683"},
    {"fujifilm/FujiFilm.raf", "2007:05:22 13:58:30", -1, 1, 4256, 1424, "jpeg 160x120"},
    {"gopro/Hero8.GPR", "2020:05:28 04:47:27", -1, 2, 4000, 3000, "none"},
    {"jpeg/BlueSquare.jpg", "2005:09:07 15:09:51", -1, 1, 360, 216, "-"},
    {"jpeg/Canon_40D.jpg", "2008:05:30 15:56:01", 0, 1, 100, 68, "-"},
    {"jpeg/DSCN0010.jpg", "2008:10:22 16:28:39", -1, 1, 640, 480, "-"},
    {"jpeg/ExifTool.jpg", "2001:05:19 18:36:41", -1, 1, 8, 8, "-"},
    {"jpeg/ExtendedXMP.jpg", "", -1, 0, 8, 8, "-"},
    {"jpeg/HMD_Nokia_8.3_5G.jpg", "2022:08:14 14:12:31", -1, 1, 4608, 1976, "-"},
    {"jpeg/Nikon_D70.jpg", "2008:03:15 09:52:01", -1, 1, 100, 66, "-"},
    {"jpeg/Olympus_C8080WZ.jpg", "2006:10:22 15:44:29", 500, 1, 100, 72, "-"},
    {"jpeg/Reagan.jpg", "2004:06:21 23:37:53", 60, 1, 200, 130, "-"},
    {"jpeg/XMP.jpg", "2001:05:19 18:36:41", -1, 1, 8, 8, "-"},
    {"jpeg/flower.jpg", "2003:12:14 12:01:44", -1, 1, 480, 360, "-"},
    {"jpeg/pil_sample_cmyk.jpg", "2009:03:06 22:15:00", -1, 1, 100, 100, "-"},
    {"jpeg/portrait_6.jpg", "", -1, 6, 600, 450, "-"},
    {"kyocera/KyoceraRaw.raw", "2005:07:16 18:14:30", -1, 0, 0, 0, "none"},
    {"leica/fixture-Leica-M10.dng", "", -1, 6, 5984, 3992, "none"},
    {"minolta/Minolta.mrw", "2004:11:18 23:14:58", -1, 1, 3264, 2448, "none"},
    {"nikon/Issue 247-1.nef", "2010:03:01 21:50:21", 700, 1, 2000, 3008, "-"},
    {"nikon/Nikon.nef", "2004:06:09 16:02:35", 0, 1, 3040, 2014, "none"},
    {"nikon/sample.nef", "2000:11:19 13:01:50", 240, 0, 2012, 1324, "bitmap 160x120"},
    {"olympus/fixture.orf", "", -1, 0, 0, 0, "none"},
    {"panasonic/Panasonic.rw2", "2008:08:06 15:21:56", -1, 1, 3648, 2736, "cut jpeg 8x8"},
    {"pentax/testDNG.dng", "2010:01:01 12:00:00", -1, 0, 8, 8, "jpeg 64x48"},
    {"pentax/testPEF.pef", "2010:01:01 12:00:00", -1, 0, 8, 8, "jpeg 64x48"},
    {"phaseone/PhaseOne.iiq", "2013:06:19 15:44:21", -1, 0, 7320, 5484, "bitmap 1x1"},
    {"png/PNG.png", "", -1, 0, 16, 16, "-"},
    {"png/exif.png", "", -1, 1, 512, 512, "-"},
    {"png/mode_16bit.png", "", -1, 0, 128, 64, "-"},
    {"sigma/Sigma.x3f", "2001:01:01 00:36:35", -1, 0, 2268, 1512, "none"},
    {"sony/ARW.exif", "2017:10:22 11:54:20", -1, 1, 4928, 3280, "jpeg 160x120"},
    {"sony/sample.arw", "2009:11:13 13:33:25", -1, 1, 3872, 2592, "cut jpeg 160x120"},
    {"sony/testARW.arw", "2013:01:01 12:00:00", -1, 1, 8, 8, "jpeg 64x48"},
    {"tiff/10ct_32bit_128.tiff", "", -1, 0, 128, 128, "-"},
    {"tiff/16bit.cropped.tif", "", -1, 0, 64, 64, "-"},
    {"tiff/ExifTool.tif", "2004:02:20 08:07:49", -1, 0, 160, 120, "-"},
    {"tiff/ReaganLargeTiff.tiff", "2004:06:21 23:37:53", 60, 1, 200, 130, "-"},
    {"tiff/hopper.iccprofile.tif", "", -1, 0, 128, 128, "-"},
    {"tiff/hopper_lzw.tif", "", -1, 1, 128, 128, "-"},
    {"tiff/rgb-3c-16b.tiff", "", -1, 0, 157, 151, "-"},
    {"tiff/sample_canon_dpp_16bit.tiff", "2010:01:31 15:16:46", -1, 1, 66, 42, "-"},
    {"tiff/seq-1c-16b-tiled-68f373a0.tiff", "", -1, 0, 16, 16, "-"},
    {"tiff/seq-1c-32f-deflate-fpredict-390fe673.tiff", "", -1, 0, 16, 16, "-"},
    {"tiff/seq-3c-32f-9a471c2b.tiff", "", -1, 0, 16, 16, "-"},
};

enum class Kind { Jpeg, Png, Tiff, Raw };

// The kind the reader takes a sample for: the file-type detector looks
// into files with an image extension only, so a JPEG named .nef is a raw
// file to it.
inline Kind kindOf(const SampleRow& row) {
  const QString suffix = QFileInfo(QString::fromLatin1(row.path)).suffix().toLower();
  if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg")) return Kind::Jpeg;
  if (suffix == QLatin1String("png")) return Kind::Png;
  if (suffix.startsWith(QLatin1String("tif"))) return Kind::Tiff;
  return Kind::Raw;
}

// Raw files the raw decoder refuses to open (cut before raw data their
// format needs, 8 x 8 frames, a JPEG named .nef, a bare ORF header): the
// reader finds them unreadable and keeps the initial values.
inline constexpr const char* kRefusedRaws[] = {
    "canon/CR2.exif",     "canon/CanonRaw.cr2",  "canon/sample.cr2",   "nikon/Issue 247-1.nef",
    "olympus/fixture.orf", "pentax/testDNG.dng", "pentax/testPEF.pef", "sony/testARW.arw",
};

// Where the raw decoder reads a raw file otherwise than exiftool: the
// visible area it reports (sensor borders kept or cropped; the S5Pro's
// SuperCCD image turned by 45 degrees), its flip where IFD0 has no
// Orientation (the Sigma's rotation lives in its own header), a capture
// time exiftool cannot reach (the Leica's EXIF lies behind the cut; the
// raw decoder's time stamp still names the moment). -1 and null: as
// exiftool.
struct DecoderReading {
  const char* path;
  int orientation;
  int width;
  int height;
  const char* capture;
};

inline constexpr DecoderReading kDecoderReadings[] = {
    {"canon/Canon-R6-pruned.CR3", -1, 3584, 2386, nullptr},
    {"canon/CanonRaw.cr3", -1, 6024, 4020, nullptr},
    {"canon/CanonRaw.crw", 1, 3088, 2056, nullptr},
    {"canon/canon-r6.cr3", -1, 5496, 3670, nullptr},
    {"canon/exiv2-canon-powershot-s40.crw", 1, 2312, 1720, nullptr},
    {"dng/DNG.dng", -1, 3474, 2314, nullptr},
    {"fujifilm/FujiFilm.raf", -1, 3552, 3551, nullptr},
    {"kyocera/KyoceraRaw.raw", 1, 3072, 2047, nullptr},
    {"leica/fixture-Leica-M10.dng", -1, -1, -1, "2017:01:05 17:54:40"},
    {"minolta/Minolta.mrw", -1, 3272, 2456, nullptr},
    {"nikon/Nikon.nef", -1, 3039, 2014, nullptr},
    {"nikon/sample.nef", 1, -1, -1, nullptr},
    {"panasonic/Panasonic.rw2", -1, 3664, 2754, nullptr},
    {"phaseone/PhaseOne.iiq", 1, -1, -1, nullptr},
    {"sigma/Sigma.x3f", 6, 2266, 1510, nullptr},
    {"sony/sample.arw", -1, 3880, 2608, nullptr},
};

// Thumbnail outcomes of raw files that are not what the preview column
// suggests: the metadata tool's test images carry stub thumbnails (8 x 8
// and 1 x 1 bitmaps without pixel data) that the raw decoder does not
// list, and the Leica's maker notes hold a whole 160 x 120 JPEG that
// exiftool does not reach behind the cut.
struct ThumbReading {
  const char* path;
  unsigned int outcome;
};

inline constexpr ThumbReading kThumbReadings[] = {
    {"dng/DNG.dng", 0x400},
    {"leica/fixture-Leica-M10.dng", 0x80},
    {"phaseone/PhaseOne.iiq", 0x400},
};

// What the reader gives for a sample: exiftool's values, except where the
// reader's rules for the kind leave a value out.
struct Expected {
  QString capture;
  int ms;
  int orientation;
  QSize size;
};

inline Expected expectedFor(const SampleRow& row) {
  Expected e{QString::fromLatin1(row.capture), row.ms, row.orientation, QSize(row.width, row.height)};
  switch (kindOf(row)) {
    case Kind::Png:
      // The EXIF of a PNG is read with its thumbnail, for the display texts
      // only: no capture time, no orientation.
      e.capture.clear();
      e.ms = -1;
      e.orientation = 0;
      break;
    case Kind::Tiff:
      // A TIFF that is no raw file keeps no orientation (its thumbnail takes
      // the TIFF reader's own). The TIFF reader's EXIF record holds the
      // EXIF directory alone, and of its texts those of a fixed length: a
      // date of IFD0 and the sub-seconds are not seen.
      e.orientation = 0;
      e.ms = -1;
      if (QLatin1String(row.path) == QLatin1String("tiff/ExifTool.tif")) e.capture.clear();
      break;
    case Kind::Raw:
      for (const char* refused : kRefusedRaws)
        if (QLatin1String(refused) == QLatin1String(row.path)) return {QString(), -1, 0, QSize(-1, -1)};
      for (const DecoderReading& d : kDecoderReadings) {
        if (QLatin1String(d.path) != QLatin1String(row.path)) continue;
        if (d.orientation >= 0) e.orientation = d.orientation;
        if (d.width >= 0) e.size = QSize(d.width, d.height);
        if (d.capture) e.capture = QString::fromLatin1(d.capture);
      }
      break;
    default:
      break;
  }
  return e;
}

// The thumbnail bit decodeFile sets for a sample: a thumbnail from every
// image and from every raw file with an embedded thumbnail; "no thumbnail"
// for a raw file without one; "decoding failed" for a raw file the raw
// decoder refuses, and "retry" for one it cannot read at all (the bare ORF
// header).
inline unsigned int expectedThumb(const SampleRow& row) {
  if (kindOf(row) != Kind::Raw) return 0x80;
  if (QLatin1String(row.path) == QLatin1String("olympus/fixture.orf")) return 0x200;
  for (const char* refused : kRefusedRaws)
    if (QLatin1String(refused) == QLatin1String(row.path)) return 0x800;
  for (const ThumbReading& t : kThumbReadings)
    if (QLatin1String(t.path) == QLatin1String(row.path)) return t.outcome;
  return QLatin1String(row.preview) == QLatin1String("none") ? 0x400 : 0x80;
}

}  // namespace kmo::test
