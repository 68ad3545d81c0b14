// Colour management of an image's own profile in the built program: a PNG
// tagged with a wide-gamut profile is shown through that profile's grading
// map, the same pixels untagged are shown as sRGB, and the tagged patches
// on screen are what lcms2 makes of them for the display.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "tests/support/decode/image_writers.h"
#include "tests/support/program_run.h"
#include "vocab/pref_keys.h"

using kmo::test::ProgramRun;

namespace {

constexpr int kStartMs = 120000;
constexpr int kDisplayMs = 60000;
// Per channel, 8-bit: the grading map is a sampled table and the screen
// holds 8 bits.
constexpr int kTolerance = 4;

using Rgb = std::array<int, 3>;

// Two saturated patches side by side, a green and a red, inside the sRGB
// gamut once converted so that no channel is clipped on screen.
const Rgb kPatches[2] = {{60, 190, 70}, {200, 50, 40}};
constexpr int kWidth = 400, kHeight = 240;

// An RGB profile with the wide primaries and the 2.2 tone curve of the
// common wide-gamut editing space, D65 white.
std::vector<uint8_t> wideGamutProfile() {
  const cmsCIExyY white = {0.3127, 0.3290, 1.0};
  const cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}};
  cmsToneCurve* curve = cmsBuildGamma(nullptr, 563.0 / 256.0);
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&white, &primaries, curves);
  cmsFreeToneCurve(curve);
  cmsUInt32Number size = 0;
  cmsSaveProfileToMem(profile, nullptr, &size);
  std::vector<uint8_t> bytes(size);
  cmsSaveProfileToMem(profile, bytes.data(), &size);
  cmsCloseProfile(profile);
  return bytes;
}

// What a colour of `source` becomes for the display profile, with the
// display profile's own rendering intent, as the grading map is built.
Rgb convert(const std::vector<uint8_t>& source, const QByteArray& display, const Rgb& colour) {
  cmsHPROFILE in = cmsOpenProfileFromMem(source.data(), cmsUInt32Number(source.size()));
  cmsHPROFILE out = cmsOpenProfileFromMem(display.constData(), cmsUInt32Number(display.size()));
  Rgb result = {-1, -1, -1};
  if (in && out) {
    cmsHTRANSFORM t = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, cmsGetHeaderRenderingIntent(out), 0);
    const uint8_t px[3] = {uint8_t(colour[0]), uint8_t(colour[1]), uint8_t(colour[2])};
    uint8_t converted[3] = {};
    cmsDoTransform(t, px, converted, 1);
    cmsDeleteTransform(t);
    result = {converted[0], converted[1], converted[2]};
  }
  if (in) cmsCloseProfile(in);
  if (out) cmsCloseProfile(out);
  return result;
}

// The two patches, left and right halves, as stored PNG rows.
std::vector<uint8_t> patchRows() {
  std::vector<uint8_t> rows;
  rows.reserve(size_t(kWidth) * kHeight * 3);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      for (int c = 0; c < 3; ++c) rows.push_back(uint8_t(kPatches[x < kWidth / 2 ? 0 : 1][c]));
  return rows;
}

bool writePng(const QString& path, const std::vector<uint8_t>& profile) {
  kmo::test::PngRecipe recipe;
  recipe.width = kWidth;
  recipe.height = kHeight;
  recipe.rows = patchRows();
  if (!profile.empty()) recipe.before.push_back(kmo::test::pngIccp(profile));
  const std::vector<uint8_t> bytes = kmo::test::makePng(recipe);
  QFile file(path);
  return file.open(QIODevice::WriteOnly) &&
         file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

int displays(const ProgramRun& run) {
  return run.logLines().filter(QStringLiteral("OpenFileAndDisplay: finally unlocking processing")).size();
}

bool waitForDisplays(const ProgramRun& run, int count) {
  return ProgramRun::pollUntil([&] { return displays(run) >= count; }, kDisplayMs);
}

bool coloured(QRgb p) {
  return std::max({qRed(p), qGreen(p), qBlue(p)}) - std::min({qRed(p), qGreen(p), qBlue(p)}) > 60;
}

// The middles of the two patches: the coloured run along the row two
// fifths down the window, split in half.
std::array<QPoint, 2> patchProbes(const QImage& screen, const QRect& window) {
  const int y = window.top() + window.height() * 2 / 5;
  int left = -1, right = -1;
  for (int x = window.left(); x <= window.right(); ++x)
    if (coloured(screen.pixel(x, y))) {
      if (left < 0) left = x;
      right = x;
    }
  const int w = right - left;
  return {QPoint(left + w / 4, y), QPoint(left + w * 3 / 4, y)};
}

Rgb rgb(QRgb p) { return {qRed(p), qGreen(p), qBlue(p)}; }

void expectNear(const Rgb& shown, const Rgb& expected) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(shown[c], expected[c], kTolerance) << "channel " << c;
}

TEST(EmbeddedProfileRun, TaggedImageIsGradedThroughItsOwnProfile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<uint8_t> profile = wideGamutProfile();
  ASSERT_GT(profile.size(), 100u);
  ASSERT_TRUE(writePng(QDir(dir.path()).filePath("01.png"), profile));
  ASSERT_TRUE(writePng(QDir(dir.path()).filePath("02.png"), {}));
  // Without a display profile from the X server the program grades for sRGB.
  QFile srgbFile(QStringLiteral(KMO_SOURCE_DIR "/resources/icc/SRGB.icc"));
  ASSERT_TRUE(srgbFile.open(QIODevice::ReadOnly));
  const QByteArray display = srgbFile.readAll();

  ProgramRun run;
  run.setPref(pref_key::ColorManagement, 1);
  run.setPref(pref_key::GridFolderBrowse, 0);
  ASSERT_TRUE(run.start({dir.path()}));
  ASSERT_TRUE(run.waitForLogLine(QStringLiteral("STARTUP COMPLETED in"), kStartMs)) << qPrintable(run.output());
  std::array<QImage, 2> screens;
  QRect window;
  for (int f = 0; f < 2; ++f) {
    if (f > 0) {
      ASSERT_TRUE(run.sendKeys(QStringLiteral("Right")));
    }
    ASSERT_TRUE(waitForDisplays(run, f + 1)) << qPrintable(run.logLines().join('\n'));
    window = run.mainWindowRect();
    // The frame trails the log line: the screen is read once the view shows
    // the patches, in other colours than the last file's, and has stopped
    // changing.
    run.waitForScreen(
        [&](const QImage& s) {
          const std::array<QPoint, 2> probes = patchProbes(s, window);
          if (probes[0].x() < window.left()) return false;
          if (!coloured(s.pixel(probes[0])) || !coloured(s.pixel(probes[1]))) return false;
          return f == 0 || s.pixel(probes[0]) != screens[0].pixel(probes[0]) ||
                 s.pixel(probes[1]) != screens[0].pixel(probes[1]);
        },
        kDisplayMs);
    screens[f] = run.steadyScreen();
    if (screens[f].isNull()) screens[f] = run.grabScreen();
    screens[f].save(QDir::current().filePath(QStringLiteral("embedded_profile_%1.png").arg(f)));
  }
  EXPECT_TRUE(run.closePolitely());
  ASSERT_FALSE(window.isNull());

  for (int patch = 0; patch < 2; ++patch) {
    SCOPED_TRACE(patch == 0 ? "green" : "red");
    const Rgb expected = convert(profile, display, kPatches[patch]);
    // The profile matters: the converted colour is well away from the
    // stored one.
    int apart = 0;
    for (int c = 0; c < 3; ++c) apart = std::max(apart, std::abs(expected[c] - kPatches[patch][c]));
    ASSERT_GT(apart, 15);
    {
      SCOPED_TRACE("tagged");
      expectNear(rgb(screens[0].pixel(patchProbes(screens[0], window)[patch])), expected);
    }
    {
      SCOPED_TRACE("untagged");
      expectNear(rgb(screens[1].pixel(patchProbes(screens[1], window)[patch])), kPatches[patch]);
    }
  }
}

}  // namespace
