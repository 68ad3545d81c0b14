// Real camera files: what identification leaves for the post-identification
// callback, checked against reference values read from the files with a
// metadata tool (recorded here; capture times in seconds since 1970, UTC).
#include "rawlib/corvid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "tests/support/samples.h"
#include "tests/support/time_zone.h"

namespace {

using kmo::test::samplePath;

// What the post-identification callback saw.
struct Snapshot {
  bool taken = false;
  corvid_identity_t identity;
  corvid_image_sizes_t sizes;
  corvid_exposure_info_t exposure;
};
Snapshot g_snap;

void takeSnapshot(void* ctx) {
  const Corvid* c = static_cast<Corvid*>(ctx);
  g_snap.taken = true;
  g_snap.identity = c->imgdata.identity;
  g_snap.sizes = c->imgdata.sizes;
  g_snap.exposure = c->imgdata.exposure;
}

// Capture times are local times of the file; the reference values are
// read as UTC.
using UtcTime = kmo::test::FixedTimeZone;

int openWithSnapshot(const std::string& relative) {
  g_snap = Snapshot();
  auto c = std::make_unique<Corvid>(2);
  c->set_post_identify_handler(takeSnapshot);
  return c->open_file(samplePath(relative).c_str());
}

struct Reference {
  const char* file;
  int result;          // code of the whole opening
  const char* make;    // short maker name
  const char* model;   // model without the maker
  int raw_width, raw_height;  // -1: not checked (see notes below)
  double iso, shutter, aperture, focal;  // iso -1: not checked
  long long timestamp;  // -1: the file holds no capture time
  int flip;             // from IFD0 Orientation (1 -> 0, 2 -> 1, 6 -> 6), -1 not settled
};

// Notes on the values that differ from the file's own texts or are not
// checked:
// - CR2 raw sizes come from the lossless-JPEG header of the raw strip, which
//   these cut files do not hold.
// - sample.nef keeps its ISO in the maker notes only.
// - IMG_1361.dng: an iPhone model becomes the DNG unique camera model.
// - sample.cr2 is refused before its orientation is settled.
// - The 8 x 8 samples are complete but smaller than any usable frame.
const Reference kReferences[] = {
    {"nikon/Nikon.nef", 0, "Nikon", "D70", 3040, 2014, 200, 0.05, 3.5, 18, 1086796955, 0},
    {"nikon/sample.nef", 0, "Nikon", "D1", 2012, 1324, -1, 0.004, 7.6, 20, 974638910, 0},
    // The maker note's model ID 281 names the body "SLT-A55".
    {"sony/ARW.exif", 0, "Sony", "SLT-A55", 4928, 3280, 100, 0.01, 13, 30, 1508673260, 0},
    {"sony/sample.arw", 0, "Sony", "DSLR-A330", 3880, 2608, 100, 0.00625, 4.5, 100, 1258119205,
     0},
    {"sony/testARW.arw", -2, "Sony", "NEX-6", 8, 8, 0, 0, 0, 0, -1, 0},
    {"pentax/testPEF.pef", -2, "Pentax", "K-7", 8, 8, 0, 0, 0, 0, -1, 0},
    {"pentax/testDNG.dng", -2, "Pentax", "K-x", 8, 8, 0, 0, 0, 0, -1, 0},
    {"panasonic/Panasonic.rw2", 0, "Panasonic", "DMC-LX3", 3724, 2754, 80, 0.004, 4, 5.1,
     1218036116, 0},
    {"canon/CanonRaw.cr2", -2, "Canon", "EOS 350D DIGITAL", -1, -1, 400, 1.0 / 15, 8, 55,
     1123095558, 0},
    {"canon/sample.cr2", -2, "Canon", "PowerShot S90", -1, -1, 80, 0.008, 5.6, 8.557, 1314196864,
     -1},
    {"canon/CR2.exif", -2, "Canon", "EOS-1Ds Mark III", -1, -1, 100, 0.025, 1.2, 50, 1192715072,
     0},
    {"dng/DNG.dng", 0, "Canon", "EOS 350D DIGITAL", 3516, 2328, 400, 1.0 / 15, 8, 55, 1123095558,
     0},
    {"dng/IMG_1361.dng", 0, "Apple", "iPhone13,3 back camera", 4032, 3024, 32, 0.0001799856012,
     1.6, 4.2, 1609251885, 6},
    {"dng/canon_eos_6d.dng", 0, "Canon", "EOS 6D", 1224, 816, 1000, 1.0 / 60, 5.6, 65, 1559806191,
     0},
    {"gopro/Hero8.GPR", 0, "GoPro", "HERO8 Black", 4000, 3000, 317, 1.0 / 240, 2.8, 3, 1590641247,
     1},
    // Cut at 100000 bytes: its EXIF directory lay behind the cut, so no
    // exposure values; "Leica Camera AG" / "LEICA M10" normalised.
    {"leica/fixture-Leica-M10.dng", 0, "Leica", "M10", 5984, 3992, 0, 0, 0, 0, -1, 6},
};

TEST(IdentifySamples, RawFilesMatchTheirReferenceValues) {
  KMO_NEED_SAMPLES();
  UtcTime utc;
  for (const Reference& r : kReferences) {
    const int rc = openWithSnapshot(r.file);
    EXPECT_EQ(rc, r.result) << r.file;
    ASSERT_TRUE(g_snap.taken) << r.file;
    const corvid_identity_t& id = g_snap.identity;
    const corvid_exposure_info_t& ex = g_snap.exposure;
    EXPECT_STREQ(id.make, r.make) << r.file;
    EXPECT_STREQ(id.model, r.model) << r.file;
    if (r.raw_width >= 0) {
      EXPECT_EQ(g_snap.sizes.raw_width, r.raw_width) << r.file;
      EXPECT_EQ(g_snap.sizes.raw_height, r.raw_height) << r.file;
    }
    if (r.iso >= 0) {
      EXPECT_FLOAT_EQ(ex.iso_speed, (float)r.iso) << r.file;
    }
    EXPECT_NEAR(ex.shutter, r.shutter, r.shutter * 1e-5) << r.file;
    EXPECT_NEAR(ex.aperture, r.aperture, 1e-5) << r.file;
    EXPECT_NEAR(ex.focal_length, r.focal, 1e-4) << r.file;
    if (r.timestamp >= 0) {
      EXPECT_EQ(ex.timestamp, r.timestamp) << r.file;
    }
    EXPECT_EQ(g_snap.sizes.flip, r.flip) << r.file;
  }
}

TEST(IdentifySamples, ImagesThatAreNotRawAreUnsupported) {
  KMO_NEED_SAMPLES();
  const char* files[] = {
      "jpeg/BlueSquare.jpg", "jpeg/Canon_40D.jpg", "jpeg/DSCN0010.jpg", "jpeg/ExifTool.jpg",
      "jpeg/ExtendedXMP.jpg", "jpeg/HMD_Nokia_8.3_5G.jpg", "jpeg/Nikon_D70.jpg",
      "jpeg/Olympus_C8080WZ.jpg", "jpeg/Reagan.jpg", "jpeg/XMP.jpg", "jpeg/flower.jpg",
      "jpeg/pil_sample_cmyk.jpg", "jpeg/portrait_6.jpg", "png/PNG.png", "png/exif.png",
      "png/mode_16bit.png", "heif/Canon.HIF", "heif/IMG_3578.heic", "heif/example.heic",
      "heif/iphone_13_pro_max.HEIC", "heif/samsung-one-ui-6.heic", "avif/avif_exif_xmp.avif",
      "avif/exif.avif", "jxl/Reagan.jxl", "nikon/Issue 247-1.nef", "tiff/10ct_32bit_128.tiff",
      "tiff/ExifTool.tif", "tiff/ReaganLargeTiff.tiff", "tiff/hopper.iccprofile.tif",
      "tiff/hopper_lzw.tif", "tiff/rgb-3c-16b.tiff", "tiff/sample_canon_dpp_16bit.tiff",
      "tiff/seq-3c-32f-9a471c2b.tiff"};
  for (const char* f : files) {
    Corvid c(2);
    EXPECT_EQ(c.open_file(samplePath(f).c_str()), CORVID_FILE_UNSUPPORTED) << f;
    EXPECT_STREQ(corvid_strerror(CORVID_FILE_UNSUPPORTED),
                 "Unsupported file format or not RAW file");
    EXPECT_EQ(c.tracked_allocation_count(), 0) << f;
  }
}

TEST(IdentifySamples, EmptyFileIsAnInputOutputError) {
  const std::string path = testing::TempDir() + "corvid_identify_empty.raw";
  FILE* f = fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  Corvid c(2);
  EXPECT_EQ(c.open_file(path.c_str()), CORVID_IO_ERROR);
  remove(path.c_str());
}

TEST(IdentifySamples, CutAndMalformedFilesEndWithACodeAndFreeTheirMemory) {
  KMO_NEED_SAMPLES();
  const char* files[] = {"olympus/fixture.orf", "malformed/issue_1097_poc.crw",
                         "malformed/issue_839_poc.rw2", "malformed/issue_857_poc.raf",
                         "kyocera/KyoceraRaw.raw", "minolta/Minolta.mrw", "phaseone/PhaseOne.iiq",
                         "sigma/Sigma.x3f", "fujifilm/FujiFilm.raf", "canon/CanonRaw.cr3",
                         "canon/CanonRaw.crw"};
  for (const char* f : files) {
    Corvid c(2);
    const int rc = c.open_file(samplePath(f).c_str());
    EXPECT_TRUE(rc == CORVID_SUCCESS || rc == CORVID_FILE_UNSUPPORTED || rc == CORVID_IO_ERROR ||
                rc == CORVID_DATA_ERROR)
        << f << " " << rc;
    if (rc != CORVID_SUCCESS) {
      EXPECT_EQ(c.tracked_allocation_count(), 0) << f;
    }
  }
}

}  // namespace
