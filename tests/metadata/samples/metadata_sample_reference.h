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
// largest embedded JPEG that lies whole in the file ("none" when no
// embedded JPEG is whole; "-" for other files).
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
    {"dng/DNG.dng", "2005:08:03 18:59:18", -1, 1, 3516, 2328, "none"},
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
    {"nikon/sample.nef", "2000:11:19 13:01:50", 240, 0, 2012, 1324, "none"},
    {"olympus/fixture.orf", "", -1, 0, 0, 0, "none"},
    {"panasonic/Panasonic.rw2", "2008:08:06 15:21:56", -1, 1, 3648, 2736, "none"},
    {"pentax/testDNG.dng", "2010:01:01 12:00:00", -1, 0, 8, 8, "jpeg 64x48"},
    {"pentax/testPEF.pef", "2010:01:01 12:00:00", -1, 0, 8, 8, "jpeg 64x48"},
    {"phaseone/PhaseOne.iiq", "2013:06:19 15:44:21", -1, 0, 7320, 5484, "none"},
    {"png/PNG.png", "", -1, 0, 16, 16, "-"},
    {"png/exif.png", "", -1, 1, 512, 512, "-"},
    {"png/mode_16bit.png", "", -1, 0, 128, 64, "-"},
    {"sigma/Sigma.x3f", "2001:01:01 00:36:35", -1, 0, 2268, 1512, "none"},
    {"sony/ARW.exif", "2017:10:22 11:54:20", -1, 1, 4928, 3280, "jpeg 160x120"},
    {"sony/sample.arw", "2009:11:13 13:33:25", -1, 1, 3872, 2592, "none"},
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

inline Kind kindOf(const SampleRow& row) {
  if (QLatin1String(row.preview) != QLatin1String("-")) return Kind::Raw;
  const QString suffix = QFileInfo(QString::fromLatin1(row.path)).suffix().toLower();
  if (suffix == QLatin1String("png")) return Kind::Png;
  if (suffix.startsWith(QLatin1String("tif"))) return Kind::Tiff;
  return Kind::Jpeg;
}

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
      // A TIFF below the raw-check size goes through the raw decoder; one
      // that is no raw file keeps no orientation there (its thumbnail takes
      // the TIFF reader's own).
      e.orientation = 0;
      break;
    default:
      break;
  }
  return e;
}

}  // namespace kmo::test
