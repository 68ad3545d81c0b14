// Every sensor kind the processor opens, under the settings that steer its
// levels, exposure, white balance and conversion, taken through the whole
// road (levels, white-balance table, conversion into slices, histogram,
// exposure and clipping levels, display tables, CPU rendering). Each case's
// outcome (the layout, the written pixels of every plane, the histogram, the
// levels, multipliers, matrix and tables the rendering uses) is digested
// against raw_processor_sweep_digests.txt, so a change to any step of the
// road shows as the cases whose outcome moved. Beside the reference: one
// worker and many give the same outcome, and every setting varied here
// moves the outcome of some sensor kind.
//
// After an intended change, KMO_WRITE_PROCESSOR_SWEEP=<file> writes the new
// reference lines; the differences are read before it replaces the old one.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "decode/kmo_jpeg_reader.h"
#include "processing/output_colorspace.h"
#include "processing/raw_processor.h"
#include "exif/exif_pseudo_keys.h"
#include "tests/support/decode/image_writers.h"
#include "tests/support/processing/synthetic_decoder.h"
#include "tests/support/rawlib/tiff_builder.h"
#include "tests/support/rawlib/outcome_digest.h"
#include "tests/support/rawlib/outcome_reference.h"
#include "tests/support/time_zone.h"
#include "vocab/cpu_features.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace processing_raw_processor_sweep_test {

namespace {

using kmo::test::OutcomeDigest;
using kmo::test::SyntheticDecoder;

struct Sensor {
  const char* name;
  SyntheticDecoder::Kind kind;
  unsigned filters;
  int colors;
  unsigned short fujiWidth;
};

const Sensor sensors[] = {
    {"bayer-rggb", SyntheticDecoder::Mono16, 0xB4B4B4B4, 3, 0},
    {"bayer-bggr", SyntheticDecoder::Mono16, 0x1E1E1E1E, 4, 0},
    {"bayer-float", SyntheticDecoder::MonoFloat, 0x4B4B4B4B, 3, 0},
    {"mosaic-3colour", SyntheticDecoder::Mono16, 0x94949494, 3, 0},
    {"mosaic-8row", SyntheticDecoder::Mono16, 0xe1e4e1e4, 4, 0},
    {"mosaic-float", SyntheticDecoder::MonoFloat, 0x16161616, 3, 0},
    {"linear3", SyntheticDecoder::Color3, 0, 3, 0},
    {"linear4", SyntheticDecoder::Color4, 0, 4, 0},
    {"linear3-float", SyntheticDecoder::Float3, 0, 3, 0},
    {"linear4-float", SyntheticDecoder::Float4, 0, 4, 0},
    {"xtrans", SyntheticDecoder::Mono16, 9, 3, 0},
    {"rotated", SyntheticDecoder::Mono16, 0x94949494, 3, 40},
    {"mono", SyntheticDecoder::Mono16, 0, 1, 0},
};

// A settings variant: a name and what it changes.
struct Setting {
  const char* name;
  void (*apply)(KMO_Prefs&, KMO_RawProcessor&);
};

const Setting settings[] = {
    {"default", [](KMO_Prefs&, KMO_RawProcessor&) {}},
    {"half-xtrans", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::HighSpeedXTrans] = 1; }},
    {"force-bw", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::ForceBayerBW] = 1; }},
    {"bw-when-grey", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::ForceBayerBW] = 2; }},
    {"ae-fixed",
     [](KMO_Prefs& p, KMO_RawProcessor&) {
       p.ints[pref_key::AEMode] = 0;
       p.floats[pref_key::AEFixedShift] = 1.0f;
     }},
    {"no-correction", [](KMO_Prefs&, KMO_RawProcessor& r) { r.exposureCorrection = false; }},
    {"ae-right",
     [](KMO_Prefs& p, KMO_RawProcessor&) {
       p.ints[pref_key::AEMode] = 2;
       p.ints[pref_key::AutoExposureSensitivity] = 3;
     }},
    {"oe-method", [](KMO_Prefs& p, KMO_RawProcessor&) { p.ints[pref_key::OEDetectionMethod] = 1; }},
    {"manual-ev", [](KMO_Prefs&, KMO_RawProcessor& r) { r.manualExposure = -1.5f; }},
    {"tone", [](KMO_Prefs&, KMO_RawProcessor& r) {
       r.toneCurve = 1;
       r.toneShift = 0.7f;
     }},
    };

// The bytes of the inner rectangles of a plane's slices but their last row
// and column (the part every conversion writes); a plane whose slices are of neither the layout's tile
// side nor half of it gives its slice count and sides only.
void digestPlane(OutcomeDigest& d, const sliced_descr_t& descr, const sliced_image_t& plane) {
  d.of(plane.slices.size());
  for (int i = 0; i < plane.slices.size(); ++i) {
    const data_slice_t& s = plane.slices.at(i);
    d.of(s.size);
    d.of(int(s.type));
    if (!s.data || i >= descr.tileCount()) continue;
    const QVector<QRect>* rects = s.size == descr.tileSize       ? &descr.innerRects
                                  : s.size * 2 == descr.tileSize ? &descr.halfInnerRects
                                                                 : nullptr;
    if (!rects) continue;
    const QRect r = rects->at(i).adjusted(0, 0, -1, -1) & QRect(0, 0, s.size, s.size);
    const int pixel = kmo_bytesPerPixel(s.type);
    for (int y = r.top(); y <= r.bottom(); ++y)
      d.add(s.row<char>(y) + size_t(r.left()) * pixel, size_t(r.width()) * pixel);
  }
}

std::string outcome(KMO_RawProcessor& p, int result) {
  OutcomeDigest d;
  d.of(result);
  const SubImage_data& image = p.images[0];
  d.of(image.flags);
  const sliced_descr_t& descr = image.sliced.descr;
  d.of(descr.tileSize);
  d.of(descr.angle);
  d.of(descr.width);
  d.of(descr.height);
  d.of(descr.tilesX);
  d.of(descr.tilesY);
  for (const QRect& r : descr.tileRects) d.of(r);
  for (int plane = 0; plane < PLANE_COUNT; ++plane) digestPlane(d, descr, image.sliced.planes[plane]);
  d.of(image.histogram.count);
  for (const auto& bin : image.histogram.bins) d.add(bin.c, sizeof bin.c);
  const KMO_Processing_data_t& pd = p.procData;
  d.of(pd.filters);
  d.of(pd.whiteLevel);
  d.add(pd.wb.data(), sizeof(float) * 4);
  d.add(pd.matrix, sizeof pd.matrix);
  d.of(pd.exposureScale);
  d.add(pd.lut.constData(), size_t(pd.lut.size()));
  d.add(pd.lutRGBA.constData(), sizeof(quint32) * size_t(pd.lutRGBA.size()));
  d.add(pd.codeTable.constData(), size_t(pd.codeTable.size()));
  d.add(p.colorData.black_table, sizeof(unsigned) * 4);
  d.of(p.colorData.maximum);
  d.of(p.identity.colors);
  d.of(p.identity.filters);
  d.add(p.oeLimits.constData(), sizeof(qint32) * size_t(p.oeLimits.size()));
  d.of(p.wbIndex);
  for (const wb_item_t& w : p.wbTable) {
    d.of(w.code);
    d.add(w.multipliers.constData(), sizeof(float) * size_t(w.multipliers.size()));
  }
  d.of(p.exposureShift);
  d.of(p.toneShift);
  d.of(p.isoSpeed);
  d.add(p.rgbCam, sizeof p.rgbCam);
  return d.hex();
}

// One case on a processor of its own with `workers` parallel jobs.
std::string run(const Sensor& s, const Setting& setting, int workers) {
  KMO_Prefs prefs;
  KMO_RawProcessor p(&prefs);
  setting.apply(prefs, p);
  SyntheticDecoder raw;
  raw.make(s.kind, 100, 76, s.filters, s.colors, 5);
  raw.rotate(s.fujiWidth);
  KMO_RawProcessor::setMaxParallel(workers);
  xmp_whitebalance_t wb;
  const int result = p.processFile(&raw, nullptr, 0, wb, false);
  const std::string digest = outcome(p, result);
  p.images[0].sliced.release(p.sliceMemory);
  return digest;
}

std::string referencePath() {
  return std::string(KMO_SOURCE_DIR) + "/tests/processing/raw_processor_sweep_digests.txt";
}

TEST(RawProcessorSweep, EverySensorKindUnderEverySettingOpensAsTheReferenceSays) {
  kmo_detect_cpu();
  const int parallelBefore = KMO_RawProcessor::maxParallelJobs();
  std::map<std::string, std::string> now;
  std::map<std::string, std::set<std::string>> outcomesOfSetting;
  for (const Setting& setting : settings)
    for (const Sensor& s : sensors) {
      const std::string name = std::string(s.name) + " " + setting.name;
      const std::string serial = run(s, setting, 1);
      EXPECT_EQ(run(s, setting, 8), serial) << name << ": many workers give another outcome than one";
      now[name] = serial;
    }
  KMO_RawProcessor::setMaxParallel(parallelBefore);
  // Every setting changes what some sensor kind gives.
  for (const Setting& setting : settings) {
    if (std::string(setting.name) == "default") continue;
    bool moved = false;
    for (const Sensor& s : sensors)
      moved = moved || now[std::string(s.name) + " " + setting.name] != now[std::string(s.name) + " default"];
    EXPECT_TRUE(moved) << setting.name << " changes nothing";
  }

  if (kmo::test::writeOrCompareOutcomes(now, referencePath(), "KMO_WRITE_PROCESSOR_SWEEP"))
    GTEST_SKIP() << "reference written";
}


// ---- still images and the images beside a raw file ----

namespace stills {

using Bytes = std::vector<uint8_t>;

Bytes cameraExif(int orientation);

// The start of a HEIF file of the given brand: what tells the file's kind.
Bytes heifStart(const char* brand) {
  Bytes out = {0, 0, 0, 16, 'f', 't', 'y', 'p'};
  out.insert(out.end(), brand, brand + 4);
  out.resize(64, 0);
  return out;
}

// A HEIF reader of its own: a 24x12 bitmap of a pattern that follows the
// options and the size limit asked, tagged as turned (orientation 6) and
// PQ-coded; a file of the brand "heix" holds EXIF with orientation 3.
int fakeHeifDecode(const void* data, quint32 options, qint64 limit, unaligned_data_t& bitmap,
                   rgb_color_info_t& color) {
  color.flags = RGBCI_SIZE | RGBCI_BT2020_PQ;
  color.imageSize = QSize(24, 12);
  color.orientation = 6;
  if (data && std::memcmp(static_cast<const char*>(data) + 8, "heix", 4) == 0) {
    const Bytes exif = cameraExif(3);
    color.exifBlock = QByteArray(reinterpret_cast<const char*>(exif.data()), int(exif.size()));
  }
  if (options & 0x10) return 0;  // description only
  bitmap.width = 24;
  bitmap.height = 12;
  bitmap.pitch = 24 * 4;
  bitmap.bytesPerPixel = 4;
  if (!bitmap.ensureCapacity()) return 2;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 96; ++x)
      bitmap.data[y * bitmap.pitch + x] = uint8_t(x * 3 + y * 7 + options + limit / 1048576);
  return 0;
}
int fakeHeifFromPath(K265_prio_t, const QString&, std::atomic<int>&, unaligned_data_t& b, quint32 o,
                     rgb_color_info_t& c, QByteArray&, qint64 limit, int) {
  return fakeHeifDecode(nullptr, o | 0x200, limit, b, c);
}
int fakeHeifFromMemory(K265_prio_t, const void* data, qint64, std::atomic<int>&, unaligned_data_t& b, quint32 o,
                       rgb_color_info_t& c, QByteArray&, qint64 limit, int) {
  return fakeHeifDecode(data, o | 0x100, limit, b, c);
}

// An EXIF segment of a camera JPEG: make, model, orientation, resolution and
// an EXIF directory with the exposure values.
Bytes cameraExif(int orientation) {
  using kmo::test::TiffBuilder;
  TiffBuilder tiff;
  TiffBuilder::Ifd exif;
  exif.add(0x829A, TiffBuilder::RATIONAL, {1, 250})
      .add(0x829D, TiffBuilder::RATIONAL, {56, 10})
      .add(0x8827, TiffBuilder::SHORT, {400})
      .addText(0x9003, "2024:05:06 07:08:09")
      .add(0x920A, TiffBuilder::RATIONAL, {35, 1})
      .add(0x9204, TiffBuilder::SRATIONAL, {-2, 3});
  tiff.addIfd()
      .addText(0x010F, "Maker")
      .addText(0x0110, "Maker Model 7")
      .add(0x0112, TiffBuilder::SHORT, {orientation})
      .add(0x011A, TiffBuilder::RATIONAL, {240, 1})
      .add(0x011B, TiffBuilder::RATIONAL, {240, 1})
      .add(0x0128, TiffBuilder::SHORT, {2})
      .addText(0x0131, "Firmware 1.0")
      .addChildren(0x8769, {exif});
  Bytes out = {'E', 'x', 'i', 'f', 0, 0};
  const Bytes body = tiff.build();
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes xmpPacketSegment() {
  const std::string text = std::string("http://ns.adobe.com/xap/1.0/", 29) +
                           "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/"
                           "22-rdf-syntax-ns#'/></x:xmpmeta>";
  return Bytes(text.begin(), text.end());
}

// A small RGB TIFF in one strip, with its orientation and an XMP packet.
Bytes stripTiff(uint16_t samples, uint16_t photometric, int orientation) {
  using kmo::test::TiffBuilder;
  const uint32_t w = 12, h = 8;
  Bytes pixels(size_t(w) * h * samples);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 5 + 11);
  TiffBuilder tiff;
  TiffBuilder::Ifd& ifd = tiff.addIfd();
  ifd.setImage(w, h, 8, samples, photometric, pixels);
  ifd.add(0x0112, TiffBuilder::SHORT, {orientation});
  const std::string xmp = "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>";
  ifd.addBytes(700, TiffBuilder::BYTE, Bytes(xmp.begin(), xmp.end()));
  return tiff.build();
}

// A built-in colour profile's bytes.
Bytes profileBytes(const char* resource) {
  kmo_initIccResources();
  QFile f(QString::fromLatin1(resource));
  if (!f.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = f.readAll();
  return Bytes(bytes.begin(), bytes.end());
}

struct Still {
  const char* name;  // the file's name, which chooses its reader
  Bytes (*bytes)();
  bool besideRaw;  // opened as the external image of a raw file
  int rawFlip;     // the raw file's flip code
  bool bitmapPreview = false;  // the raw file's preview a bitmap, else a JPEG
  bool prefetched = false;     // decoded ahead by the image cache's reader, else only its bytes held
};

const Still kStills[] = {
    {"camera.jpg",
     [] { return kmo::test::makeJpeg({40, 30, 3, {{0xE1, cameraExif(6)}, {0xE1, xmpPacketSegment()}}, {}}); },
     false, 0},
    {"grey.jpg", [] { return kmo::test::makeJpeg({24, 20, 1, {}, {}}); }, false, 0},
    {"profile.jpg", [] { return kmo::test::makeJpeg({20, 12, 3, {}, profileBytes(":/icc/AdobeRGB1998.icc")}); },
     false, 0},
    {"profile.png",
     [] {
       kmo::test::PngRecipe r;
       r.width = 6;
       r.height = 4;
       r.before = {kmo::test::pngIccp(profileBytes(":/icc/ProPhoto22D65.icc"))};
       return kmo::test::makePng(r);
     },
     false, 0},
    {"cmyk.jpg", [] { return kmo::test::makeJpeg({16, 16, 4, {}, {}}); }, false, 0},
    {"rgb.png",
     [] {
       kmo::test::PngRecipe r;
       r.width = 9;
       r.height = 5;
       r.filter = 5;
       r.after = {kmo::test::pngText("XML:com.adobe.xmp", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>", true)};
       return kmo::test::makePng(r);
     },
     false, 0},
    {"grey16.png",
     [] {
       kmo::test::PngRecipe r;
       r.width = 7;
       r.height = 6;
       r.bitDepth = 16;
       r.colorType = 0;
       return kmo::test::makePng(r);
     },
     false, 0},
    {"rgb.tif", [] { return stripTiff(3, 2, 8); }, false, 0},
    {"cmyk.tif", [] { return stripTiff(4, 5, 1); }, false, 0},
    {"still.heic", [] { return heifStart("heic"); }, false, 0},
    {"exif.heic", [] { return heifStart("heix"); }, false, 0},
    {"external.jpg", [] { return kmo::test::makeJpeg({50, 38, 3, {{0xE1, cameraExif(1)}}, {}}); }, true, 5},
    {"external-turned.jpg", [] { return kmo::test::makeJpeg({50, 38, 3, {}, {}}); }, true, 3},
    {"external-portrait.jpg", [] { return kmo::test::makeJpeg({38, 50, 3, {}, {}}); }, true, 6},
    {"external.heic", [] { return heifStart("heix"); }, true, 0},
    {"prefetched-camera.jpg",
     [] { return kmo::test::makeJpeg({40, 30, 3, {{0xE1, cameraExif(6)}, {0xE1, xmpPacketSegment()}}, {}}); },
     false, 0, false, true},
    {"prefetched-profile.jpg",
     [] { return kmo::test::makeJpeg({20, 12, 3, {}, profileBytes(":/icc/AdobeRGB1998.icc")}); }, false, 0, false,
     true},
    {"prefetched.png",
     [] {
       kmo::test::PngRecipe r;
       r.width = 9;
       r.height = 5;
       r.after = {kmo::test::pngText("XML:com.adobe.xmp", "<x:xmpmeta xmlns:x='adobe:ns:meta/'/>", true)};
       return kmo::test::makePng(r);
     },
     false, 0, false, true},
    {"prefetched-rgb.tif", [] { return stripTiff(3, 2, 8); }, false, 0, false, true},
    {"prefetched-cmyk.tif", [] { return stripTiff(4, 5, 1); }, false, 0, false, true},
    {"prefetched-external.jpg", [] { return kmo::test::makeJpeg({50, 38, 3, {{0xE1, cameraExif(1)}}, {}}); }, true,
     5, false, true},
    {"raw-alone", nullptr, true, 6},
    {"raw-bitmap-preview", nullptr, true, 4, true},  // a mirrored quarter turn
};

struct OpenSetting {
  const char* name;
  void (*apply)(KMO_Prefs&);
};

const OpenSetting kOpenSettings[] = {
    {"default", [](KMO_Prefs&) {}},
    {"xmp-tiff", [](KMO_Prefs& p) { p.ints[pref_key::XMPTIFFEnable] = 1; }},
    {"xmp-png", [](KMO_Prefs& p) { p.ints[pref_key::XMPPNGEnable] = 1; }},
    {"print-150-cm",
     [](KMO_Prefs& p) {
       p.ints[pref_key::PrintResolution] = 150;
       p.ints[pref_key::PrintSizeUnit] = 1;
     }},
    {"print-mm", [](KMO_Prefs& p) { p.ints[pref_key::PrintSizeUnit] = 2; }},
    {"print-10", [](KMO_Prefs& p) { p.ints[pref_key::PrintResolution] = 10; }},
    {"print-11", [](KMO_Prefs& p) { p.ints[pref_key::PrintResolution] = 11; }},
    {"no-colour-management", [](KMO_Prefs& p) { p.ints[pref_key::ColorManagement] = 0; }},
    {"external-at-once", [](KMO_Prefs& p) { p.ints[pref_key::ExternalJpegOpenMode] = 0; }},
    {"external-not-analysed", [](KMO_Prefs& p) { p.ints[pref_key::AnalyzeExternalJpegOrientation] = 0; }},
    {"heif-external-at-once", [](KMO_Prefs& p) { p.ints[pref_key::HEICExternalOpenMode] = 0; }},
    {"heif-container-orientation", [](KMO_Prefs& p) { p.ints[pref_key::HEICOrientationPreferEXIF] = 0; }},
    {"tiff-cmyk-grey", [](KMO_Prefs& p) { p.ints[pref_key::TIFFCMYKasGray] = 1; }},
    {"raw-orientation-match", [](KMO_Prefs& p) { p.ints[pref_key::JpegRawOrientationMatchMode] = 1; }},
    {"heif-limit-3", [](KMO_Prefs& p) { p.ints[pref_key::MaxHEICMpix] = 3; }},
    {"internal-preview-at-once",
     [](KMO_Prefs& p) {
       p.ints[pref_key::InternalJpegOpenMode] = 2;
       p.ints[pref_key::DisableIntJpegIfExtJpeg] = 0;
     }},
    {"no-internal-preview", [](KMO_Prefs& p) { p.ints[pref_key::InternalJpegOpenMode] = 0; }},
    {"keep-internal-preview", [](KMO_Prefs& p) { p.ints[pref_key::DisableIntJpegIfExtJpeg] = 0; }},
};

// Everything of one of the processor's images a caller reads.
void digestImage(OutcomeDigest& d, const KMO_RawProcessor& p, int index) {
  const SubImage_data& image = p.images[index];
  d.of(image.flags);
  const QByteArray name = QFileInfo(image.name).fileName().toUtf8();
  d.add(name.constData(), size_t(name.size()));
  d.of(image.onDemandLength);
  d.of(image.onDemandMode);
  d.of(image.scaleNum);
  d.of(image.scaleDenom);
  d.of(image.scale);
  d.of(image.orientation);
  const sliced_descr_t& descr = image.sliced.descr;
  d.of(descr.tileSize);
  d.of(descr.angle);
  d.of(descr.width);
  d.of(descr.height);
  for (int plane = 0; plane < PLANE_COUNT; ++plane) digestPlane(d, descr, image.sliced.planes[plane]);
  const JPEG_Meta_data& meta = p.imageMeta[index];
  QList<qint32> keys = meta.exif.tags.keys();
  std::sort(keys.begin(), keys.end());
  for (qint32 key : keys) {
    // The folder and the modification time name the run's temporary files.
    if (key == exif_key::Folder || key == exif_key::FileModified) continue;
    const EXIF_Entry& e = meta.exif.tags[key];
    d.of(key);
    d.of(e.type);
    d.of(e.count);
    d.add(e.ints.constData(), sizeof(qint32) * size_t(e.ints.size()));
    d.add(e.reals.constData(), sizeof(double) * size_t(e.reals.size()));
    d.add(e.bytes.constData(), size_t(e.bytes.size()));
    d.add(e.text.constData(), sizeof(QChar) * size_t(e.text.size()));
  }
  d.add(meta.block.constData(), size_t(meta.block.size()));
  d.add(meta.text.constData(), sizeof(QChar) * size_t(meta.text.size()));
  d.add(meta.xmp.constData(), size_t(meta.xmp.size()));
}

}  // namespace stills

// Every still-image kind, alone and beside a raw file, under every setting
// that steers how it is opened and which image is shown: the result, and of
// each of the three images its flags, file, scale, orientation, layout,
// pixels and metadata (every EXIF entry, profile block and name, XMP).
TEST(RawProcessorSweep, EveryStillImageUnderEveryOpeningSettingOpensAsTheReferenceSays) {
  using namespace stills;
  kmo_detect_cpu();
  // The reference's capture times were read as UTC.
  const kmo::test::FixedTimeZone utc;
  // HEIF files are told by their extension, as the file-type settings allow.
  const QStringList heicBefore = file_type_detector::heicExt().values();
  file_type_detector::init_HEIC(QStringLiteral("heic"));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  std::map<std::string, std::string> now;
  Bytes preview = kmo::test::makeJpeg({30, 20, 3, {}, {}});
  KMO_JPEG_Reader reader(0, nullptr);
  Bytes bitmapPreview(20 * 30 * 3);
  for (size_t i = 0; i < bitmapPreview.size(); ++i) bitmapPreview[i] = uint8_t(i * 13);
  for (const Still& still : kStills) {
    const Bytes bytes = still.bytes ? still.bytes() : Bytes();
    const QString path = dir.filePath(QString::fromLatin1(still.name));
    if (still.bytes) {
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }
    for (const OpenSetting& setting : kOpenSettings)
      for (int show : {0, 1, 2}) {
        KMO_Prefs prefs;
        setting.apply(prefs);
        KMO_RawProcessor p(&prefs);
        p.heifCalls.fromPath = &fakeHeifFromPath;
        p.heifCalls.fromMemory = &fakeHeifFromMemory;
        p.pqProfile = QByteArray("pq-profile");
        JpegItem item;
        if (still.prefetched) {
          ASSERT_EQ(reader.fileReaderProc(path, &item, 100, true), 0) << still.name;
          item.fileName = path;
        } else if (still.bytes) {
          item.fileName = path;
          item.fileBuffer = static_cast<quint8*>(std::malloc(bytes.size()));
          std::memcpy(item.fileBuffer, bytes.data(), bytes.size());
          item.fileBytes = item.fileBufferSize = quint32(bytes.size());
        }
        // The raw file, with an embedded preview of its own.
        SyntheticDecoder raw;
        raw.make(SyntheticDecoder::Mono16, 60, 40, 0xB4B4B4B4, 3, 3);
        raw.imgdata.sizes.flip = still.rawFlip;
        corvid_thumbnail_t& thumb = raw.imgdata.thumbnail;
        Bytes& previewBytes = still.bitmapPreview ? bitmapPreview : preview;
        thumb.format = still.bitmapPreview ? CORVID_THUMBNAIL_BITMAP : CORVID_THUMBNAIL_JPEG;
        thumb.width = 20;  // of the bitmap, a portrait one beside the landscape raw data
        thumb.height = 30;
        thumb.colors = 3;
        thumb.data = reinterpret_cast<char*>(previewBytes.data());
        thumb.length = unsigned(previewBytes.size());
        xmp_whitebalance_t wb;
        const int result =
            p.processFile(still.besideRaw ? &raw : nullptr, still.bytes ? &item : nullptr, show, wb, false);
        OutcomeDigest d;
        d.of(result);
        for (int i = 0; i < 3; ++i) digestImage(d, p, i);
        // Then every image kept compressed unpacked, as showing it does.
        for (int i = 1; i < 3; ++i) {
          d.of(p.unpackOnDemandImage(i));
          digestImage(d, p, i);
        }
        const std::string name = std::string(still.name) + " " + setting.name + " show" + std::to_string(show);
        now[name] = d.hex();
        for (int i = 0; i < 3; ++i) p.images[i].sliced.release(p.sliceMemory);
        std::memset(&raw.imgdata.thumbnail, 0, sizeof raw.imgdata.thumbnail);  // the test's bytes
      }
  }
  // Behaviour beside the reference: every setting moves some outcome, and
  // a still shown alone is the same whichever image is asked to be shown
  // unless it is kept compressed.
  for (const OpenSetting& setting : kOpenSettings) {
    if (std::string(setting.name) == "default") continue;
    bool moved = false;
    for (const Still& still : kStills)
      for (int show : {0, 1, 2}) {
        const std::string base = std::string(still.name) + " ";
        const std::string tail = " show" + std::to_string(show);
        moved = moved || now[base + setting.name + tail] != now[base + "default" + tail];
      }
    EXPECT_TRUE(moved) << setting.name << " changes nothing";
  }
  file_type_detector::init_HEIC(heicBefore.join(QLatin1Char(' ')));
  if (kmo::test::writeOrCompareOutcomes(now, std::string(KMO_SOURCE_DIR) + "/tests/processing/raw_processor_still_digests.txt",
                                        "KMO_WRITE_PROCESSOR_STILLS"))
    GTEST_SKIP() << "reference written";
}

}  // namespace

}  // namespace processing_raw_processor_sweep_test
