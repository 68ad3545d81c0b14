// The upload of processed images into a scene: skipped uploads, double
// buffering with swaps, separate textures per image kind, and the texels
// that arrive on the direct, pixel-buffer and half-float paths.
#include "tests/render/gl/scene_fixture.h"

#include <QCoreApplication>

#include <cmath>
#include <cstring>

#include "processing/kmo_processing_data.h"
#include "tests/support/processing/slice_fixtures.h"
#include "vocab/cpu_features.h"
#include "vocab/feature_detector.h"

namespace kmo::test {
namespace {

// 1500 x 1200 pixels: 2 x 2 tiles of 1024 (they overlap by 16).
QImage picture(int seed) {
  QImage image = fourQuadrants(1500, 1200);
  for (int y = 0; y < image.height(); y += 7)
    for (int x = 0; x < image.width(); x += 5) image.setPixelColor(x, y, QColor((x + seed) % 256, (y * 3) % 256, seed % 256));
  return image;
}

class SceneUploadTest : public SceneTest {
 protected:
  void show(SceneWindow& w, SceneImage& image, int memoryMode, int kind = 0, unsigned parallel = 0) {
    LogCapture::clear();
    w.scene.setPhoto(memoryMode, kind, &image.image, QStringLiteral("srgb"), &processing, parallel);
  }
  static bool uploaded() { return LogCapture::contains(QStringLiteral("Prepared texture upload started")); }

  // Shows `image`, waits for the frame that holds it (`swapped` counts the
  // window's frames), then for the turns of the event loop a reservation of
  // textures takes.
  void showAndSettle(SceneWindow& w, SceneImage& image, int memoryMode, const int& swapped) {
    show(w, image, memoryMode);
    const int before = swapped;
    paintOnce(w.widget, [&] { return swapped > before; });
    ASSERT_GT(swapped, before);
    for (int turns = 0; w.scene.reservingTextures() && turns < 1000; ++turns) QCoreApplication::processEvents();
    EXPECT_FALSE(w.scene.reservingTextures());
  }

  // Every tile of a texture holds the bytes of the plane's slice.
  void expectTexelsOf(SceneWindow& w, const KMO_Texture* texture, const sliced_image_t& plane) {
    ASSERT_NE(texture, nullptr);
    ASSERT_EQ(texture->current.size(), plane.slices.size());
    for (int i = 0; i < plane.slices.size(); ++i) {
      SCOPED_TRACE(i);
      const QImage texels = w.textureTile(texture, i);
      const data_slice_t& slice = plane.slices.at(i);
      ASSERT_EQ(texels.width(), slice.size);
      EXPECT_EQ(std::memcmp(texels.constBits(), slice.data, size_t(slice.size) * slice.size * 4), 0);
    }
  }

  KMO_Processing_data_t processing;
};

TEST_F(SceneUploadTest, TheSameImageTwiceUploadsOnce) {
  SceneWindow& w = window();
  SceneImage a(picture(1));
  show(w, a, 2);
  EXPECT_TRUE(uploaded());
  EXPECT_TRUE(w.scene.texturesValid);
  EXPECT_TRUE(w.scene.imageShown);
  EXPECT_EQ(w.scene.slices.tileCount(), 4);
  show(w, a, 2);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("texture upload skipped, all data chunks are already in GPU")));
  EXPECT_FALSE(uploaded());
}

TEST_F(SceneUploadTest, ADisplayModeThatNeedsSharpTexturesUploadsAgain) {
  SceneWindow& w = window();
  SceneImage a(picture(1));
  w.scene._selectShader(1, 1, 0, 0);  // smooth textures only
  show(w, a, 2);
  EXPECT_TRUE(w.scene.sharpTextures.value(0)->current.isEmpty());
  w.scene._selectShader(2, 1, 0, 0);  // bicubic: the shader samples the sharp textures
  show(w, a, 2);
  EXPECT_TRUE(uploaded());
  expectTexelsOf(w, w.scene.sharpTextures.value(0), a.image.sliced.planes[PLANE_RGBA]);
}

TEST_F(SceneUploadTest, SharpTexturesBorrowTheSmoothOnesAndDrawTheSameFrames) {
  SceneWindow& w = window();
  if (!w.scene.nearestSampler.ready()) GTEST_SKIP() << "the context has no sampler objects";
  SceneImage a(picture(3));
  struct Case {
    int resample, downsample, focus, focusPeaking;
  } cases[] = {{2, 1, 0, 0},
               {1, 2, 0, 0},
               {1, 1, 8, 1}};  // bicubic, median, focus peaking: all sample the sharp tiles
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.resample << " " << c.downsample << " " << c.focus);
    w.scene._selectShader(c.resample, c.downsample, c.focus, c.focusPeaking);
    if (c.focusPeaking) w.scene.setFocus(0.5f, 8u);
    a.image.sliced.planes[PLANE_RGBA].generation = KMO_DataGenerator::dataGeneration();
    show(w, a, 2);
    ASSERT_TRUE(uploaded());
    const KMO_Texture* sharp = w.scene.sharpTextures.value(0);
    const KMO_Texture* smooth = w.scene.smoothTextures.value(0);
    ASSERT_TRUE(sharp->borrowed());
    ASSERT_EQ(sharp->current.size(), smooth->current.size());
    for (int i = 0; i < sharp->current.size(); ++i)
      EXPECT_EQ(sharp->current[i].name, smooth->current[i].name);
    std::vector<QImage> borrowed;
    for (double zoom : {0.3, 1.0, 2.5}) {
      w.setZoom(zoom);
      borrowed.push_back(w.frame());
    }
    // The same image on sharp textures of their own.
    w.widget->makeCurrent();
    w.scene.nearestSampler.release();
    w.widget->doneCurrent();
    a.image.sliced.planes[PLANE_RGBA].generation = KMO_DataGenerator::dataGeneration();
    show(w, a, 2);
    EXPECT_FALSE(w.scene.sharpTextures.value(0)->borrowed());
    expectTexelsOf(w, w.scene.sharpTextures.value(0), a.image.sliced.planes[PLANE_RGBA]);
    int k = 0;
    for (double zoom : {0.3, 1.0, 2.5}) {
      SCOPED_TRACE(zoom);
      w.setZoom(zoom);
      EXPECT_TRUE(w.frame() == borrowed[size_t(k++)]);
    }
    w.widget->makeCurrent();
    w.scene.nearestSampler.init(w.widget->context());
    w.widget->doneCurrent();
    w.scene.setFocus(0.5f, 0u);
  }
}

TEST_F(SceneUploadTest, AThenBThenAOnlySwapsTheSlots) {
  SceneWindow& w = window();
  SceneImage a(picture(1)), b(picture(2));
  show(w, a, 2);
  show(w, b, 2);
  EXPECT_TRUE(uploaded());
  show(w, a, 2);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Temp tex buffer is already OK, doing swap only")));
  EXPECT_FALSE(uploaded());
  expectTexelsOf(w, w.scene.smoothTextures.value(0), a.image.sliced.planes[PLANE_RGBA]);
  expectTexelsOf(w, w.scene.smoothTextures.value(-1), b.image.sliced.planes[PLANE_RGBA]);
}

TEST_F(SceneUploadTest, MemoryModeThreeKeepsEachKindsTextures) {
  SceneWindow& w = window();
  SceneImage raw(picture(1)), preview(picture(2));
  show(w, raw, 3, 0);
  show(w, preview, 3, 1);
  EXPECT_EQ(w.scene.currentSlot, 1);
  show(w, raw, 3, 0);
  EXPECT_EQ(w.scene.currentSlot, 0);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("texture upload skipped, all data chunks are already in GPU")));
  EXPECT_FALSE(uploaded());
  show(w, preview, 3, 7);
  EXPECT_EQ(w.scene.currentSlot, 2) << "kinds above 2 count as 2";
  show(w, raw, 3, -1);
  EXPECT_EQ(w.scene.currentSlot, 0) << "kinds below 0 count as 0";
  EXPECT_FALSE(uploaded());
}

TEST_F(SceneUploadTest, ANewTileLayoutUploadsEvenWithTheSameGeneration) {
  SceneWindow& w = window();
  SceneImage a(picture(1));
  show(w, a, 2);
  // The same data stamp on a layout of another tile side.
  SceneImage small(picture(1), QImage(), 512);
  small.image.sliced.planes[PLANE_RGBA].generation = a.image.sliced.planes[PLANE_RGBA].generation;
  show(w, small, 2);
  EXPECT_TRUE(uploaded());
  // Held now in tiles of the smaller side, the same layout again is current.
  show(w, small, 2);
  EXPECT_FALSE(uploaded()) << "the smaller tiles are the ones shown";
  EXPECT_FALSE(w.scene.texturesNeedUpdate(&small.image, &processing, 2, w.scene.currentSlot));
}

TEST_F(SceneUploadTest, TexturesReservedAheadAreTheOnesTheUploadFills) {
  SceneWindow& w = window();
  const int tile = w.scene.tileSize;
  struct Case {
    int memoryMode, tiles, side;
    bool reserves;
  } cases[] = {{2, 4, tile, true},       // the spare slot's pool grows to the image's tiles
               {3, 4, tile, true},
               {1, 4, tile, false},      // the upload goes into the shown slot: nothing is made ahead
               {2, 4, tile / 3, false},  // a side the pools do not hold
               {2, 0, tile, false}};
  int seed = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.memoryMode << " " << c.tiles << " " << c.side);
    // Every case starts from empty pools.
    for (QMap<int, KMO_Texture*>* map : {&w.scene.smoothTextures, &w.scene.sharpTextures, &w.scene.markTextures})
      for (KMO_Texture* t : *map) {
        w.widget->makeCurrent();
        t->clear();
        w.widget->doneCurrent();
      }
    w.scene.reserveUploadTextures(c.memoryMode, c.tiles, c.side);
    EXPECT_EQ(w.scene.reservingTextures(), c.reserves) << "a refused reservation starts nothing";
    for (int turns = 0; w.scene.reservingTextures() && turns < 1000; ++turns) QCoreApplication::processEvents();
    EXPECT_FALSE(w.scene.reservingTextures());
    const KMO_Texture* spare = w.scene.smoothTextures.value(-1);
    EXPECT_EQ(spare->fullPool.size(), c.reserves ? c.tiles : 0);
    // The exposure marks an image rendered on the CPU uploads as well.
    EXPECT_EQ(w.scene.markTextures.value(-1)->fullPool.size(), c.reserves ? c.tiles : 0);
    if (!c.reserves) continue;
    QVector<quint32> reserved;
    for (const kmo_texture_entry_t& e : spare->fullPool) reserved << e.name;

    SceneImage a(picture(seed++));
    show(w, a, c.memoryMode);
    ASSERT_TRUE(uploaded());
    const KMO_Texture* shown = w.scene.smoothTextures.value(0);
    QVector<quint32> used;
    for (const kmo_texture_entry_t& e : shown->current) used << e.name;
    EXPECT_EQ(used, reserved);
    expectTexelsOf(w, shown, a.image.sliced.planes[PLANE_RGBA]);
  }
}

TEST_F(SceneUploadTest, AWaitingCallerMakesTheReservedTexturesWhileItWaits) {
  SceneWindow& w = window();
  w.scene.reserveUploadTextures(2, 4, w.scene.tileSize);
  int asked = 0;
  w.scene.reserveWhile([&] { return ++asked <= 2; });
  EXPECT_EQ(w.scene.smoothTextures.value(-1)->fullPool.size(), 2) << "one texture per question";
  EXPECT_TRUE(w.scene.reservingTextures());
  w.scene.reserveWhile([] { return true; });
  EXPECT_EQ(w.scene.smoothTextures.value(-1)->fullPool.size(), 4);
  EXPECT_FALSE(w.scene.reservingTextures()) << "nothing is left to make";
  asked = 0;
  w.scene.reserveWhile([&] { return ++asked > 0; });
  EXPECT_EQ(asked, 0) << "without a reservation nothing is asked";
}

// A slot whose picture textures are current still needs an update when the
// exposure marks it holds are of another generation; in memory modes under 2
// every request uploads.
TEST_F(SceneUploadTest, ASlotWithOlderMarksNeedsAnUpdate) {
  SceneWindow& w = window();
  SceneImage a(picture(7), fourQuadrants(1500, 1200));
  show(w, a, 2);
  ASSERT_TRUE(uploaded());
  const int slot = w.scene.currentSlot;
  EXPECT_FALSE(w.scene.texturesNeedUpdate(&a.image, &processing, 2, slot));
  EXPECT_TRUE(w.scene.texturesNeedUpdate(&a.image, &processing, 1, slot));
  a.setMarks(picture(8));
  EXPECT_TRUE(w.scene.texturesNeedUpdate(&a.image, &processing, 2, slot));
  // Another picture of the same size needs its own textures; a slot that
  // holds none needs them all.
  SceneImage b(picture(9), fourQuadrants(1500, 1200));
  EXPECT_TRUE(w.scene.texturesNeedUpdate(&b.image, &processing, 2, slot));
  EXPECT_TRUE(w.scene.texturesNeedUpdate(&a.image, &processing, 2, 7));
  // Mark textures of the current generation but one more than the tiles
  // are not the layout shown.
  a.setMarks(picture(7));
  show(w, a, 2);
  ASSERT_FALSE(w.scene.texturesNeedUpdate(&a.image, &processing, 2, w.scene.currentSlot));
  KMO_Texture* marks = w.scene.markTextures.value(w.scene.currentSlot);
  marks->current.append(marks->current.first());
  EXPECT_TRUE(w.scene.texturesNeedUpdate(&a.image, &processing, 2, w.scene.currentSlot));
  marks->current.removeLast();
}

// A slot's textures count as holding the image's layout only when, for each
// kind the mask asks for, they are as many as the image's tiles AND of the
// image's tile edge: the right number of tiles of another edge, one tile too
// few or too many, or no textures at all means another upload. Exposure
// marks made on the GPU (a mark edge of 0) ask nothing of the mark
// textures, and an empty texture matches only an edge of 0.
TEST_F(SceneUploadTest, ASlotMatchesTheLayoutOnlyWithTheTileCountAndEdgeOfEachKindAsked) {
  SceneWindow& w = window();
  SceneImage a(picture(3));
  show(w, a, 2);
  ASSERT_EQ(w.scene.slices.tileCount(), 4);
  const int T = w.scene.tileSize, H = T / 2;
  constexpr unsigned S = 1, M = 2, SM = 4;
  const int slot = -1;
  KMO_Texture* kinds[3] = {w.scene.sharpTextures.value(slot), w.scene.markTextures.value(slot),
                           w.scene.smoothTextures.value(slot)};
  for (KMO_Texture* t : kinds) ASSERT_NE(t, nullptr);
  QVector<kmo_texture_entry_t> kept[3];
  for (int k = 0; k < 3; ++k) kept[k] = kinds[k]->current;
  struct Layout {
    int count, edge;
  };
  struct Case {
    unsigned mask;
    Layout sharp, marks, smooth;
    unsigned rgbTile, markTile;
    bool matches;
  } cases[] = {
      {S, {4, T}, {0, 0}, {0, 0}, unsigned(T), 0, true},
      {S, {4, H}, {0, 0}, {0, 0}, unsigned(T), 0, false},  // right count, other edge
      {S, {4, H}, {0, 0}, {0, 0}, unsigned(H), 0, true},
      {S, {3, T}, {0, 0}, {0, 0}, unsigned(T), 0, false},  // a tile short
      {S, {5, T}, {0, 0}, {0, 0}, unsigned(T), 0, false},  // a tile over
      {S, {0, 0}, {0, 0}, {0, 0}, unsigned(T), 0, false},  // none made
      {S, {0, 0}, {0, 0}, {0, 0}, 0, 0, true},             // none asked for
      {M, {0, 0}, {4, T}, {0, 0}, unsigned(T), unsigned(T), true},
      {M, {0, 0}, {4, H}, {0, 0}, unsigned(T), unsigned(T), false},
      {M, {0, 0}, {3, T}, {0, 0}, unsigned(T), unsigned(T), false},
      {M, {0, 0}, {4, H}, {0, 0}, unsigned(T), 0, true},   // marks on the GPU
      {M, {0, 0}, {0, 0}, {0, 0}, unsigned(T), unsigned(T), false},
      {SM, {0, 0}, {0, 0}, {4, T}, unsigned(T), 0, true},
      {SM, {0, 0}, {0, 0}, {4, H}, unsigned(T), 0, false},
      {SM, {0, 0}, {0, 0}, {3, T}, unsigned(T), 0, false},
      {SM, {0, 0}, {0, 0}, {0, 0}, unsigned(T), 0, false},
      // Only the kinds asked for are looked at.
      {0, {4, H}, {4, H}, {4, H}, unsigned(T), unsigned(T), true},
      {S, {4, T}, {4, H}, {4, H}, unsigned(T), unsigned(T), true},
      {M, {4, H}, {4, T}, {4, H}, unsigned(T), unsigned(T), true},
      {SM, {4, H}, {4, H}, {4, T}, unsigned(T), unsigned(T), true},
      {S | M | SM, {4, T}, {4, T}, {4, T}, unsigned(T), unsigned(T), true},
      {S | M | SM, {4, H}, {4, T}, {4, T}, unsigned(T), unsigned(T), false},
      {S | M | SM, {4, T}, {4, H}, {4, T}, unsigned(T), unsigned(T), false},
      {S | M | SM, {4, T}, {4, T}, {4, H}, unsigned(T), unsigned(T), false},
      {S | M | SM, {4, T}, {4, H}, {4, T}, unsigned(T), unsigned(H), true},  // marks of their own edge
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " sharp " << c.sharp.count << "x" << c.sharp.edge
                                    << " marks " << c.marks.count << "x" << c.marks.edge << " smooth "
                                    << c.smooth.count << "x" << c.smooth.edge << " tiles " << c.rgbTile << "/"
                                    << c.markTile);
    const Layout layouts[3] = {c.sharp, c.marks, c.smooth};
    for (int k = 0; k < 3; ++k) {
      kmo_texture_entry_t entry;
      entry.edge = layouts[k].edge;
      kinds[k]->current = QVector<kmo_texture_entry_t>(layouts[k].count, entry);
    }
    EXPECT_EQ(w.scene.texturesMatchSlices(c.mask, c.rgbTile, c.markTile, slot), c.matches);
  }
  for (int k = 0; k < 3; ++k) kinds[k]->current = kept[k];
  // A slot the scene has no textures for matches nothing asked of it.
  EXPECT_FALSE(w.scene.texturesMatchSlices(S, unsigned(T), 0, 7));
  EXPECT_FALSE(w.scene.texturesMatchSlices(SM, unsigned(T), 0, 7));
  EXPECT_FALSE(w.scene.texturesMatchSlices(M, unsigned(T), unsigned(T), 7));
  EXPECT_TRUE(w.scene.texturesMatchSlices(M, unsigned(T), 0, 7));
  EXPECT_TRUE(w.scene.texturesMatchSlices(0, unsigned(T), unsigned(T), 7));
}

// Releasing a scene's GL while it is reserving textures (a sleep) ends the
// reservation: nothing more is made, and after the GL is set up again (the
// wake) no turn fills the textures the set-up replaced.
TEST_F(SceneUploadTest, ReleasingTheGLEndsAReservation) {
  SceneWindow& w = window();
  w.scene.reserveUploadTextures(2, 4, w.scene.tileSize);
  ASSERT_TRUE(w.scene.reservingTextures());
  w.scene.deinitGL();
  EXPECT_FALSE(w.scene.reservingTextures());
  int asked = 0;
  w.scene.reserveWhile([&] { return ++asked <= 3; });
  EXPECT_EQ(asked, 0) << "a caller that would wait for the reservation is asked nothing";
  ASSERT_TRUE(w.scene.initGL(false, 0, funcs, false, false, 0, false, nullptr, nullptr, nullptr).isEmpty());
  EXPECT_FALSE(w.scene.reservingTextures());
  for (int turns = 0; turns < 10; ++turns) QCoreApplication::processEvents();
  EXPECT_TRUE(w.scene.smoothTextures.value(-1)->fullPool.isEmpty());
  EXPECT_TRUE(w.scene.markTextures.value(-1)->fullPool.isEmpty());
}

TEST_F(SceneUploadTest, AnUploadStopsTheReservationAndMakesWhatIsMissing) {
  SceneWindow& w = window();
  w.scene.reserveUploadTextures(2, 4, w.scene.tileSize);
  QCoreApplication::processEvents();
  SceneImage a(picture(20));
  show(w, a, 2);
  EXPECT_FALSE(w.scene.reservingTextures());
  EXPECT_EQ(w.scene.smoothTextures.value(0)->current.size(), 4);
  expectTexelsOf(w, w.scene.smoothTextures.value(0), a.image.sliced.planes[PLANE_RGBA]);
}

// Preparing the spare slot for the next page stops a reservation still
// making textures, whatever the preparation then finds.
TEST_F(SceneUploadTest, PreparingTheSpareSlotStopsTheReservation) {
  SceneWindow& w = window();
  SceneImage a(picture(21));
  for (const int memoryMode : {1, 2}) {
    SCOPED_TRACE(memoryMode);
    w.scene.reserveUploadTextures(2, 4, w.scene.tileSize);
    ASSERT_TRUE(w.scene.reservingTextures());
    w.scene.prepareSpareSlot(memoryMode, &a.image, &processing, 0);
    EXPECT_FALSE(w.scene.reservingTextures());
  }
}

// The same picture with new exposure marks (the marks worked out again
// for another level) is uploaded again: the marks shown are the new ones.
TEST_F(SceneUploadTest, TheSamePictureWithNewMarksUploadsTheMarks) {
  SceneWindow& w = window();
  SceneImage a(picture(7), fourQuadrants(1500, 1200));
  show(w, a, 2);
  ASSERT_TRUE(uploaded());
  expectTexelsOf(w, w.scene.markTextures.value(w.scene.currentSlot), a.image.sliced.planes[PLANE_CODES]);
  a.setMarks(picture(8));
  show(w, a, 2);
  EXPECT_TRUE(uploaded()) << "new marks on the same picture";
  expectTexelsOf(w, w.scene.markTextures.value(w.scene.currentSlot), a.image.sliced.planes[PLANE_CODES]);
  expectTexelsOf(w, w.scene.smoothTextures.value(w.scene.currentSlot), a.image.sliced.planes[PLANE_RGBA]);
}

TEST_F(SceneUploadTest, AfterAPagesFrameTheSpareSlotTakesTexturesLikeTheShownOnes) {
  struct Case {
    int memoryMode;
    bool reserves;
  } cases[] = {{1, false},  // one slot: the next page uploads into the shown textures
               {2, true},
               {3, true}};
  int seed = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memoryMode);
    SceneWindow& w = window();
    int swapped = 0;
    QObject::connect(w.widget, &QOpenGLWidget::frameSwapped, [&swapped] { ++swapped; });
    auto showAndSettle = [&](SceneImage& image) { this->showAndSettle(w, image, c.memoryMode, swapped); };
    const QImage marks = fourQuadrants(1500, 1200);
    SceneImage a(picture(seed++), marks), b(picture(seed++), marks), d(picture(seed++), marks);
    showAndSettle(a);
    if (!c.reserves) {
      EXPECT_FALSE(LogCapture::contains(QStringLiteral("Reserving spare textures")));
      continue;
    }
    const int shown = w.scene.currentSlot;
    // Borrowed sharp textures are the smooth ones: none of their own.
    const bool lent = w.scene.sharpTextures.value(shown)->borrowed();
    for (QMap<int, KMO_Texture*>* map : {&w.scene.smoothTextures, &w.scene.markTextures, &w.scene.sharpTextures}) {
      const bool sharp = map == &w.scene.sharpTextures;
      const KMO_Texture* spare = map->value(-1);
      EXPECT_EQ(spare->fullPool.size(), sharp && lent ? 0 : map->value(shown)->current.size());
      EXPECT_EQ(spare->flags, map->value(shown)->flags);
    }
    ASSERT_EQ(w.scene.smoothTextures.value(-1)->fullPool.size(), 4);
    QVector<quint32> reserved;
    for (const kmo_texture_entry_t& e : w.scene.smoothTextures.value(-1)->fullPool) reserved << e.name;
    for (const kmo_texture_entry_t& e : w.scene.markTextures.value(-1)->fullPool) reserved << e.name;

    // The next page fills the textures made ahead, and finds the spare slot
    // (the first page's textures) full: nothing more is made.
    showAndSettle(b);
    QVector<quint32> used;
    for (const kmo_texture_entry_t& e : w.scene.smoothTextures.value(shown)->current) used << e.name;
    for (const kmo_texture_entry_t& e : w.scene.markTextures.value(shown)->current) used << e.name;
    EXPECT_EQ(used, reserved);
    expectTexelsOf(w, w.scene.smoothTextures.value(shown), b.image.sliced.planes[PLANE_RGBA]);
    expectTexelsOf(w, w.scene.markTextures.value(shown), b.image.sliced.planes[PLANE_CODES]);
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Reserving spare textures")));
    showAndSettle(d);
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Reserving spare textures")));
    expectTexelsOf(w, w.scene.smoothTextures.value(shown), d.image.sliced.planes[PLANE_RGBA]);
  }
}

TEST_F(SceneUploadTest, ASpareSlotShortOfTheShownPagesTilesIsToppedUp) {
  SceneWindow& w = window();
  int swapped = 0;
  QObject::connect(w.widget, &QOpenGLWidget::frameSwapped, [&swapped] { ++swapped; });
  auto showAndSettle = [&](SceneImage& image) { this->showAndSettle(w, image, 2, swapped); };
  // One tile first: the spare slot is made ahead with one RGBA tile. The
  // page of four tiles then goes into it, and the slot it left (one tile)
  // becomes the spare one: it must grow to the four the shown page holds.
  SceneImage small(fourQuadrants(600, 500), fourQuadrants(600, 500));
  SceneImage large(picture(41), fourQuadrants(1500, 1200));
  showAndSettle(small);
  const int first = w.scene.currentSlot;
  ASSERT_EQ(w.scene.smoothTextures.value(first)->current.size(), 1);
  ASSERT_EQ(w.scene.smoothTextures.value(-1)->fullPool.size(), 1);
  showAndSettle(large);
  const int shown = w.scene.currentSlot;
  ASSERT_EQ(w.scene.smoothTextures.value(shown)->current.size(), 4);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Reserving spare textures like the shown ones")));
  EXPECT_EQ(w.scene.smoothTextures.value(-1)->fullPool.size(), 4);
  EXPECT_EQ(w.scene.markTextures.value(-1)->fullPool.size(), 4);
}

TEST_F(SceneUploadTest, DirectAndPixelBufferUploadsHoldTheSlices) {
  struct Case {
    int memoryMode;
    unsigned parallel;
    bool refuseOneBuffer;
  };
  for (const Case& c : {Case{0, 0, false}, Case{2, 2, false}, Case{2, 2, true}}) {
    SCOPED_TRACE(testing::Message() << "memory mode " << c.memoryMode << " parallel " << c.parallel << " refuse "
                                    << c.refuseOneBuffer);
    windows.clear();
    SceneWindow& w = window();
    // A driver that leaves one pixel buffer unmapped: its tile goes up directly.
    if (c.refuseOneBuffer) w.scene.pboArray.refuseMap = [](int index) { return index == 1; };
    w.scene._selectShader(2, 1, 0, 0);
    SceneImage a(picture(3), picture(4));
    show(w, a, c.memoryMode, 0, c.parallel);
    EXPECT_TRUE(uploaded());
    expectTexelsOf(w, w.scene.sharpTextures.value(0), a.image.sliced.planes[PLANE_RGBA]);
    expectTexelsOf(w, w.scene.smoothTextures.value(0), a.image.sliced.planes[PLANE_RGBA]);
    expectTexelsOf(w, w.scene.markTextures.value(0), a.image.sliced.planes[PLANE_CODES]);
  }
}

// Mipmapped smooth textures beside the sharp ones: every smooth tile holds
// its slice, and its next level the mean of each 2 x 2 block of it.
TEST_F(SceneUploadTest, SmoothTilesHoldTheirSliceAndItsSmallerLevels) {
  for (unsigned parallel : {0u, 2u}) {
    SCOPED_TRACE(parallel);
    windows.clear();
    SceneWindow& w = window();
    w.scene._selectShader(2, 1, 0, 0);  // bicubic (sharp set) with mipmaps (smooth set)
    SceneImage a(picture(5));
    show(w, a, 2, 0, parallel);
    const sliced_image_t& rgba = a.image.sliced.planes[PLANE_RGBA];
    const KMO_Texture* smooth = w.scene.smoothTextures.value(0);
    expectTexelsOf(w, smooth, rgba);
    ASSERT_EQ(smooth->flags & KMO_Texture::Mipmapped, unsigned(KMO_Texture::Mipmapped));
    for (int tile = 0; tile < rgba.slices.size(); ++tile) {
      SCOPED_TRACE(tile);
      w.widget->makeCurrent();
      QOpenGLFunctions* f = w.widget->context()->functions();
      GLuint frameBuffer = 0;
      f->glGenFramebuffers(1, &frameBuffer);
      f->glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
      f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smooth->current[tile].name, 1);
      unsigned char level1[4] = {};
      f->glReadPixels(3, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
      f->glBindFramebuffer(GL_FRAMEBUFFER, w.widget->defaultFramebufferObject());
      f->glDeleteFramebuffers(1, &frameBuffer);
      w.widget->doneCurrent();
      const data_slice_t& slice = rgba.slices.at(tile);
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int y = 10; y < 12; ++y)
          for (int x = 6; x < 8; ++x) sum += slice.row<const uchar>(y)[x * 4 + c];
        EXPECT_NEAR(level1[c], sum / 4.0, 1.0) << "channel " << c;
      }
    }
  }
}

// A float plane of 2 x 1 tiles whose values run over the 16-bit range.
class FloatPlane {
 public:
  FloatPlane() {
    for (int t = 0; t < 2; ++t) {
      tiles.push_back(std::make_unique<OwnedSlice>(1024, PIXEL_FLOAT1));
      float* v = tiles.back()->floats();
      for (int i = 0; i < 1024 * 1024; ++i) v[i] = float((i * 37 + t * 1001) % 65536);
      plane.slices << **tiles.back();
    }
    plane.generation = KMO_DataGenerator::dataGeneration();
    descr.tilesX = 2;
    descr.tilesY = 1;
  }
  float value(int tile, int i) const { return tiles[size_t(tile)]->floats()[i]; }

  std::vector<std::unique_ptr<OwnedSlice>> tiles;
  sliced_image_t plane;
  sliced_descr_t descr;
};

class FeatureSwitch {
 public:
  FeatureSwitch() : saved_(cpuFeatures.HW_FC16) {}
  ~FeatureSwitch() { cpuFeatures.HW_FC16 = saved_; }

 private:
  bool saved_;
};

TEST_F(SceneUploadTest, FloatPlanesArriveAsHalfFloatsOrFloats) {
  SceneWindow& w = window();
  FloatPlane data;
  w.scene.slices = data.descr;
  FeatureSwitch restore;
  struct Case {
    bool fc16, half, buffered;
    float scale;
  };
  const Case cases[] = {{true, true, true, 65535.0f},  // R16F through pixel buffers, scaled by 0.98
                        {false, true, true, 65535.0f},  // no conversion instructions: R32F
                        {true, false, false, 65535.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fc16 " << c.fc16 << " half " << c.half << " buffered " << c.buffered);
    if (c.fc16 && !kmo_isFC16()) continue;  // the processor has no half-float instructions
    cpuFeatures.HW_FC16 = c.fc16;
    data.plane.generation = KMO_DataGenerator::dataGeneration();
    w.widget->makeCurrent();
    const unsigned result = w.scene.uploadFloatTextures(data.plane, w.scene.floatTexture, c.half, c.buffered, c.scale);
    w.widget->doneCurrent();
    EXPECT_EQ(result, c.buffered ? 8u : 0u);
    const bool half = c.half && c.fc16;
    for (int t = 0; t < 2; ++t) {
      const std::vector<float> texels = w.floatTile(w.scene.floatTexture, t);
      ASSERT_EQ(texels.size(), size_t(1024 * 1024));
      int wrong = 0;
      for (int i = 0; i < 1024 * 1024; ++i) {
        // A half float keeps 11 significant bits: rounding moves a value by
        // at most 1/2048 of itself.
        const float expected = half ? data.value(t, i) * 0.98f : data.value(t, i);
        const float tolerance = half ? std::fabs(expected) / 2000.0f : 0.0f;
        wrong += std::fabs(texels[size_t(i)] - expected) <= tolerance ? 0 : 1;
      }
      EXPECT_EQ(wrong, 0) << "tile " << t;
    }
  }
  LogCapture::clear();
  w.scene.uploadFloatTextures(data.plane, w.scene.floatTexture, false, false, 1.0f);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Skipping Float textures update: same generation")));
}

}  // namespace
}  // namespace kmo::test
