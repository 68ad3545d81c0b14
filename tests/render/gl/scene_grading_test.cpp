// The grading-map table of a view grid: installs, releases, eviction of the
// least recently used map, and the scenes' remembered grading textures.
#include <QThread>

#include <functional>

#include "processing/kmo_processing_data.h"
#include "render/base/transform_buf.h"
#include "tests/render/gl/scene_fixture.h"

namespace kmo::test {
namespace {

class SceneGradingTest : public SceneTest {
 protected:
  // Installs the identity grid under `key` with a use time one tick later
  // than the one before, so that the order of use is the order of install.
  void install(SceneWindow& w, const QString& key) {
    w.scene.setColorGradingMap(block.colorTransform.get(), key, true);
    block.gradingUseTimes[key] = ++tick;
  }
  QStringList keys() const {
    QStringList k = block.gradingTextures.keys();
    k.sort();
    return k;
  }

  qint64 tick = 1000;
};

TEST_F(SceneGradingTest, ATenthKeyEvictsTheOldestUnprotectedOne) {
  SceneWindow& w = window();
  // The processing profiles' maps are the oldest: they are never evicted.
  for (const char* key : {"zero", "srgb", "adobergb", "prophotorgb65", "displayp3"}) install(w, key);
  // The shortest key a map goes by has two letters.
  for (const char* key : {"e1", "embedded2", "embedded3", "embedded4"}) install(w, key);
  ASSERT_EQ(block.gradingTextures.size(), 9);
  install(w, QStringLiteral("embedded5"));
  EXPECT_EQ(block.gradingTextures.size(), 9);
  EXPECT_FALSE(block.gradingTextures.contains(QStringLiteral("e1")));
  install(w, QStringLiteral("embedded6"));
  EXPECT_FALSE(block.gradingTextures.contains(QStringLiteral("embedded2")));
  EXPECT_EQ(keys(), QStringList({"adobergb", "displayp3", "embedded3", "embedded4", "embedded5", "embedded6",
                                 "prophotorgb65", "srgb", "zero"}));
  EXPECT_EQ(block.gradingUseTimes.keys().size(), 9);
}

// An installed map is a texture that samples linearly,
// clamped at its edges, from its one level; a map without pixels or with an
// empty side is refused and changes nothing; each release counts once.
TEST_F(SceneGradingTest, AMapSamplesLinearlyClampedFromOneLevelAndAnEmptyMapIsRefused) {
  SceneWindow& w = window();
  transform_buf_t map(16, 8);
  w.scene.setColorGradingMap(&map, QStringLiteral("a1"), true);
  ASSERT_TRUE(block.gradingTextures.contains(QStringLiteral("a1")));
  const GLuint name = block.gradingTextures.value(QStringLiteral("a1"));
  EXPECT_NE(name, 0u);
  EXPECT_EQ(w.samplingOf(name), SceneWindow::linearClampedOneLevel());

  transform_buf_t empty(0, 8), flat(16, 0);
  transform_buf_t noPixels(16, 8);
  noPixels.data = nullptr;
  for (transform_buf_t* bad : {&empty, &flat, &noPixels, static_cast<transform_buf_t*>(nullptr)}) {
    w.scene.setColorGradingMap(bad, QStringLiteral("b2"), true);
    EXPECT_FALSE(block.gradingTextures.contains(QStringLiteral("b2")));
  }
  EXPECT_EQ(block.gradingTextures.value(QStringLiteral("a1")), name);

  const quint64 releases = block.gradingReleases;
  w.scene.clearColorGradingMap(QStringLiteral("a1"), true);
  EXPECT_EQ(block.gradingReleases, releases + 1);
  w.scene.clearColorGradingMap(QStringLiteral("a1"), true);
  EXPECT_EQ(block.gradingReleases, releases + 1) << "nothing left to release";
}

TEST_F(SceneGradingTest, OnlyProtectedKeysAreNeverEvicted) {
  SceneWindow& w = window();
  for (const char* key : {"zero", "srgb", "adobergb", "prophotorgb65", "displayp3"}) install(w, key);
  w.scene.clearExtraProfiles(true);
  EXPECT_EQ(block.gradingTextures.size(), 5);
  for (const char* key : {"zero", "srgb", "adobergb", "prophotorgb65", "displayp3"})
    EXPECT_TRUE(KMO_Scene::isProtectedGradingKey(QString::fromLatin1(key))) << key;
  EXPECT_FALSE(KMO_Scene::isProtectedGradingKey(QStringLiteral("0123456789abcdef0123456789abcdef")));
}

TEST_F(SceneGradingTest, ReinstallingAKeyReplacesItsTextureAndRefreshesItsTime) {
  SceneWindow& w = window();
  install(w, QStringLiteral("srgb"));
  const uint first = block.gradingTextures.value(QStringLiteral("srgb"));
  install(w, QStringLiteral("other"));  // holds the first name, so it cannot come back
  const qint64 before = block.gradingUseTimes.value(QStringLiteral("srgb"));
  w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("srgb"), true);
  EXPECT_NE(block.gradingTextures.value(QStringLiteral("srgb")), first);
  EXPECT_GT(block.gradingUseTimes.value(QStringLiteral("srgb")), before);
  EXPECT_EQ(block.gradingTextures.size(), 2);
  w.widget->makeCurrent();
  EXPECT_FALSE(w.widget->context()->functions()->glIsTexture(first)) << "the old texture is deleted";
  w.widget->doneCurrent();
}

// The calls that make the window's context current for themselves leave
// none current behind: later GL work of another window, or of a caller
// that made its own context current, never lands in this one.
TEST_F(SceneGradingTest, CallsThatMakeTheContextCurrentLeaveNoneCurrent) {
  SceneWindow& w = window();
  w.widget->doneCurrent();
  ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
  const struct {
    const char* name;
    std::function<void()> call;
  } calls[] = {
      {"install", [&] { w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("srgb"), true); }},
      {"reinstall", [&] { w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("srgb"), true); }},
      {"install another", [&] { install(w, QStringLiteral("embedded1")); }},
      {"evict", [&] { w.scene.clearExtraProfiles(true); }},
      {"clear one", [&] { w.scene.clearColorGradingMap(QStringLiteral("srgb"), true); }},
      {"clear all", [&] { w.scene.clearAllGradingMaps(); }},
  };
  for (const auto& c : calls) {
    SCOPED_TRACE(c.name);
    c.call();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  }
  EXPECT_TRUE(block.gradingTextures.isEmpty());
}

TEST_F(SceneGradingTest, ClearingAllKeepsZeroAndZeroGoesOnlyByName) {
  SceneWindow& w = window();
  for (const char* key : {"zero", "srgb", "embedded"}) install(w, key);
  w.scene.gradingTexture = 7;
  w.scene.clearColorGradingMap(QString(), true);
  EXPECT_EQ(keys(), QStringList({"zero"}));
  EXPECT_EQ(block.gradingUseTimes.keys(), QStringList({"zero"}));
  EXPECT_EQ(w.scene.gradingTexture, -1);
  w.scene.gradingTexture = 7;
  w.scene.clearColorGradingMap(QStringLiteral("absent"), true);
  EXPECT_EQ(w.scene.gradingTexture, -1) << "reset even when nothing was held";
  w.scene.clearColorGradingMap(QStringLiteral("zero"), true);
  EXPECT_TRUE(block.gradingTextures.isEmpty());
  EXPECT_TRUE(block.gradingUseTimes.isEmpty());
}

TEST_F(SceneGradingTest, AReleaseMakesEveryWindowLookItsMapUpAgain) {
  SceneWindow& first = window();
  SceneWindow& second = window();
  install(first, QStringLiteral("zero"));
  install(first, QStringLiteral("embedded"));
  block.gradingEnabled = true;
  SceneImage image(fourQuadrants(400, 300));
  KMO_Processing_data_t processing;
  second.scene.setPhoto(2, 0, &image.image, QStringLiteral("embedded"), &processing, 0);
  second.scene.setOrientationAndFrame(1);
  second.frame();
  ASSERT_EQ(second.scene.gradingTexture, int(block.gradingTextures.value(QStringLiteral("embedded"))));

  // Released through the other window: the second must not keep the name.
  first.scene.clearColorGradingMap(QStringLiteral("embedded"), true);
  EXPECT_EQ(second.scene.frameInputs(*second.widget, second.scene.currentSlot).gradingTexture, -1)
      << "the inputs of the next frame name no released texture";
  const QImage frame = second.frame();
  EXPECT_EQ(second.scene.gradingTexture, -1);
  EXPECT_TRUE(near(probe(frame, {-50, -50}), quadrantColors[0], 3)) << "drawn ungraded";

  // Installed again through the other window: the next frame's inputs name
  // the new texture before the second window has drawn with it.
  second.frame();
  install(first, QStringLiteral("embedded"));
  const int again = int(block.gradingTextures.value(QStringLiteral("embedded")));
  EXPECT_EQ(second.scene.frameInputs(*second.widget, second.scene.currentSlot).gradingTexture, again);
}

// A small map that sends every colour to `colour`.
std::unique_ptr<transform_buf_t> constantMap(const QColor& colour) {
  auto map = std::make_unique<transform_buf_t>(16, 16);
  for (int i = 0; i < 16 * 16; ++i) {
    map->data[4 * i] = uchar(colour.red());
    map->data[4 * i + 1] = uchar(colour.green());
    map->data[4 * i + 2] = uchar(colour.blue());
  }
  return map;
}

TEST_F(SceneGradingTest, TheFrameShowsTheMapOfTheImagesProfileOnlyWhileGradingIsOn) {
  SceneWindow& w = window();
  const QColor violet(200, 40, 160), teal(30, 160, 150), grey(90, 90, 90);
  const auto violetMap = constantMap(violet), tealMap = constantMap(teal), greyMap = constantMap(grey);
  w.scene.setColorGradingMap(violetMap.get(), QStringLiteral("embedded"), true);
  w.scene.setColorGradingMap(greyMap.get(), QStringLiteral("other"), true);
  SceneImage image(fourQuadrants(400, 300));
  KMO_Processing_data_t processing;
  w.scene.setPhoto(2, 0, &image.image, QStringLiteral("embedded"), &processing, 0);
  w.scene.setOrientationAndFrame(1);
  const QPoint probes[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  const auto expectEveryQuadrant = [&](const QImage& frame, const QColor* expected, int step) {
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(near(probe(frame, probes[q]), expected[q * step], 4))
          << "quadrant " << q << " " << std::hex << probe(frame, probes[q]);
  };

  block.gradingEnabled = false;
  expectEveryQuadrant(w.frame(), quadrantColors, 1);
  EXPECT_EQ(w.scene.frameInputs(*w.widget, w.scene.currentSlot).gradingTexture, -1);

  block.gradingEnabled = true;
  {
    SCOPED_TRACE("graded");
    expectEveryQuadrant(w.frame(), &violet, 0);
  }
  const int violetName = int(block.gradingTextures.value(QStringLiteral("embedded")));
  EXPECT_EQ(w.scene.frameInputs(*w.widget, w.scene.currentSlot).gradingTexture, violetName);

  // Installing the profile's map again releases the old one: the next frame
  // looks the new one up.
  w.scene.setColorGradingMap(tealMap.get(), QStringLiteral("embedded"), true);
  const int tealName = int(block.gradingTextures.value(QStringLiteral("embedded")));
  EXPECT_EQ(w.scene.frameInputs(*w.widget, w.scene.currentSlot).gradingTexture, tealName);
  {
    SCOPED_TRACE("regraded");
    expectEveryQuadrant(w.frame(), &teal, 0);
  }
  EXPECT_EQ(w.scene.gradingTexture, tealName);

  // Without a map of its own profile the image is drawn plainly.
  w.scene.clearColorGradingMap(QStringLiteral("embedded"), true);
  {
    SCOPED_TRACE("released");
    expectEveryQuadrant(w.frame(), quadrantColors, 1);
  }
  EXPECT_EQ(w.scene.frameInputs(*w.widget, w.scene.currentSlot).gradingTexture, -1);
}

}  // namespace
}  // namespace kmo::test
