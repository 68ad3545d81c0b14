// The display state of a scene, its image states, the view position and the
// copy of a shown image into a second window.
#include "tests/render/gl/scene_fixture.h"

#include "processing/kmo_processing_data.h"
#include "render/kmo_scene_image_holder.h"
#include "render/overlay_grid_item.h"
#include "tests/support/wait_events.h"

namespace kmo::test {
namespace {

class SceneStateTest : public SceneTest {
 protected:
  void show(SceneWindow& w, SceneImage& image) {
    w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0);
  }
  KMO_Processing_data_t processing;
};

// The overlay's parameters are clamped, reach the image item and have it
// drawn again.
TEST_F(SceneStateTest, OverlayParametersAreClamped) {
  SceneWindow& w = window();
  kmo::test::settle(50);
  int changes = 0;
  QObject::connect(&w.scene, &QGraphicsScene::changed, [&changes] { ++changes; });
  struct Case {
    int index;
    unsigned flag;
    int divX, divY;
    int storedIndex, storedFlag, storedX, storedY;
  };
  for (const Case& c : {Case{9, 7, 0, 250, 5, 1, 1, 99}, Case{-4, 0, 3, 3, -1, 0, 3, 3}, Case{2, 1, 99, 1, 2, 1, 99, 1}}) {
    SCOPED_TRACE(c.index);
    w.scene.setOverlayParams(c.index, c.flag, c.divX, c.divY);
    EXPECT_EQ(w.scene.overlayIndex, c.storedIndex);
    EXPECT_EQ(w.scene.overlayFlag, c.storedFlag);
    EXPECT_EQ(w.scene.overlayDivX, c.storedX);
    EXPECT_EQ(w.scene.overlayDivY, c.storedY);
    ASSERT_NE(w.scene.imageItem, nullptr);
    EXPECT_EQ(w.scene.imageItem->overlayIndex, c.storedIndex);
    EXPECT_EQ(w.scene.imageItem->overlayFlag, c.storedFlag);
    EXPECT_EQ(w.scene.imageItem->divX, c.storedX);
    EXPECT_EQ(w.scene.imageItem->divY, c.storedY);
    const int before = changes;
    EXPECT_TRUE(kmo::test::waitFor([&] { return changes > before; }, 5000)) << "the item is drawn again";
  }
}

TEST_F(SceneStateTest, ChannelMaskSetsTheMatrixAndKeepsItsChannelsThresholds) {
  SceneWindow& w = window();
  w.scene.activeOELevels = {0.9f, 0.8f, 0.7f, 0.6f};
  w.scene.activeUELevels = {0.1f, 0.2f, 0.3f, 0.4f};
  const QVector4D colour(0.2f, 0.5f, 0.9f, 0.7f);
  struct Case {
    KMO_ChannelMask channel;
    QVector4D shown;
    kmo_thresholds_t oe, ue;
  };
  const float off = kOverExposureOff, uoff = kUnderExposureOff;
  const float grey = 0.299f * 0.2f + 0.587f * 0.5f + 0.114f * 0.9f;
  const Case cases[] = {
      {CHANNEL_RED, {0.2f, 0.2f, 0.2f, 0.7f}, {0.9f, off, off, off}, {0.1f, uoff, uoff, uoff}},
      {CHANNEL_GREEN, {0.5f, 0.5f, 0.5f, 0.7f}, {off, 0.8f, off, 0.6f}, {uoff, 0.2f, uoff, 0.4f}},
      {CHANNEL_BLUE, {0.9f, 0.9f, 0.9f, 0.7f}, {off, off, 0.7f, off}, {uoff, uoff, 0.3f, uoff}},
      {CHANNEL_MONO, {grey, grey, grey, 0.7f}, {0.9f, 0.8f, 0.7f, 0.6f}, {0.1f, 0.2f, 0.3f, 0.4f}},
      {CHANNEL_RGB, colour, {0.9f, 0.8f, 0.7f, 0.6f}, {0.1f, 0.2f, 0.3f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.channel);
    w.scene.setChannelMask(c.channel);
    // The shader multiplies the colour as a row vector.
    const QVector4D shown = colour * w.scene.channelMatrix;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(shown[k], c.shown[k], 1e-6) << k;
    EXPECT_EQ(w.scene.oeLevels, c.oe);
    EXPECT_EQ(w.scene.ueLevels, c.ue);
  }
}

TEST_F(SceneStateTest, SecondaryExposureMarksOnlyForCopiedRawData) {
  SceneWindow& w = window();
  w.scene.storedOELevels = {0.9f, 0.9f, 0.9f, 0.9f};
  w.scene.storedUELevels = {0.1f, 0.1f, 0.1f, 0.1f};
  w.scene.copiedKind = 0;
  w.scene.showOESecondary(true);
  w.scene.showUESecondary(true);
  EXPECT_EQ(w.scene.oeLevels, w.scene.storedOELevels);
  EXPECT_EQ(w.scene.ueLevels, w.scene.storedUELevels);
  w.scene.copiedKind = 1;  // an embedded preview
  w.scene.showOESecondary(true);
  EXPECT_EQ(w.scene.oeLevels[0], kOverExposureOff);
  EXPECT_EQ(w.scene.ueLevels[0], 0.1f);

  // Each switch draws the window again by itself, so the marks shown follow
  // at once.
  w.frame();
  settle(200);
  for (const bool oe : {true, false}) {
    for (const bool on : {false, true}) {
      SCOPED_TRACE(std::string(oe ? "over" : "under") + (on ? " on" : " off"));
      const int before = LogCapture::count(QStringLiteral("frame started"));
      if (oe)
        w.scene.showOESecondary(on);
      else
        w.scene.showUESecondary(on);
      EXPECT_TRUE(waitFor([&] { return LogCapture::count(QStringLiteral("frame started")) > before; }, 20000));
    }
  }
}

TEST_F(SceneStateTest, FocusAndBackgroundGoToTheSharedBlock) {
  SceneWindow& w = window();
  struct Case {
    unsigned modes;
    int flags;
  };
  for (const Case& c : {Case{0, 0}, Case{2, 64}, Case{4, 128}, Case{8, 192}}) {
    w.scene.setFocus(0.5f, c.modes);
    EXPECT_EQ(block.displayFlags & 192, c.flags) << c.modes;
  }
  EXPECT_EQ(block.focusPeakOpacity, 0.5f);
  w.scene.setBackground(90);
  EXPECT_EQ(block.backgroundGrey, 90);
  EXPECT_EQ(w.scene.imageItem->pen().color(), QColor(90, 90, 90));
}

TEST_F(SceneStateTest, OrientationTransformsMapATestPoint) {
  const QPointF point(3, 1);
  struct Case {
    int orientation;
    QPointF mapped;
  };
  const Case cases[] = {{1, {3, 1}},  {2, {-3, 1}},  {3, {-3, -1}}, {4, {3, -1}}, {5, {1, 3}},
                        {6, {-1, 3}}, {7, {-1, -3}},   {8, {1, -3}},  {0, {3, 1}},  {9, {3, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    const QPointF mapped = KMO_Scene_Base::orientation2transform(c.orientation, 0).map(point);
    EXPECT_NEAR(mapped.x(), c.mapped.x(), 1e-9);
    EXPECT_NEAR(mapped.y(), c.mapped.y(), 1e-9);
  }
  const QPointF turned = KMO_Scene_Base::orientation2transform(1, 90).map(point);
  EXPECT_NEAR(turned.x(), -1, 1e-9);
  EXPECT_NEAR(turned.y(), 3, 1e-9);
}

TEST_F(SceneStateTest, FrameFollowsTheOrientation) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(300, 200));
  show(w, image);
  struct Case {
    int requested;
    QSizeF size;
  };
  for (const Case& c : {Case{1, {300, 200}}, Case{6, {200, 300}}, Case{0, {300, 200}}, Case{12, {200, 300}}}) {
    SCOPED_TRACE(c.requested);
    w.scene.setOrientationAndFrame(c.requested);
    EXPECT_EQ(w.scene.orientation, std::clamp(c.requested, 1, 8));
    const QSizeF size = w.scene.currentImageSize();
    EXPECT_NEAR(size.width(), c.size.width(), 1e-6);
    EXPECT_NEAR(size.height(), c.size.height(), 1e-6);
  }
}

class Holder : public QGraphicsView, public KMO_SceneImageHolder {
 public:
  void setImageItem(OverlayGridItem* item) override { held = item; }
  OverlayGridItem* held = nullptr;
};

TEST_F(SceneStateTest, ImageStatesAndTheViewsItemReference) {
  SceneWindow& w = window();
  EXPECT_TRUE(w.scene.imageItem->emptyFlag) << "initGL leaves the placeholder";
  EXPECT_EQ(w.scene.imageItem->rect(), QRectF(-150, -100, 300, 200));
  const QPointF centre = w.scene.viewCenter();
  EXPECT_NEAR(centre.x(), 0.5, 0.01);
  EXPECT_NEAR(centre.y(), 0.5, 0.01);

  // The image views keep a reference to the item; a second view comes later
  // in the scene's list, so the holder has to be the first view.
  w.view.setScene(nullptr);
  Holder holder;
  holder.setScene(&w.scene);
  w.view.setScene(&w.scene);
  SceneImage image(fourQuadrants(300, 200));
  show(w, image);
  EXPECT_EQ(holder.held, w.scene.imageItem);
  EXPECT_FALSE(w.scene.imageItem->emptyFlag);
  w.scene.setUnsupportedImage(false);
  EXPECT_EQ(holder.held, nullptr);
  EXPECT_EQ(w.scene.imageItem, nullptr);
  EXPECT_EQ(w.scene.viewCenter(), QPointF(-1, -1));
  show(w, image);
  w.scene.setNoImage();
  EXPECT_EQ(holder.held, nullptr);
  EXPECT_TRUE(w.scene.imageItem->emptyFlag);
  EXPECT_FALSE(w.scene.texturesValid);
  EXPECT_FALSE(w.scene.imageShown);
  holder.setScene(nullptr);
}

// The scene's rectangle, which bounds where the view can scroll, is the
// shown item's: the placeholder's at the start and again after an image,
// the image's while one is shown; other items in the scene do not widen it.
TEST_F(SceneStateTest, TheSceneRectangleIsTheShownItemsBounds) {
  SceneWindow& w = window();
  const QRectF placeholder = w.scene.imageItem->sceneBoundingRect();
  EXPECT_NEAR(placeholder.width(), 301, 1e-9);
  EXPECT_NEAR(placeholder.height(), 201, 1e-9);
  auto* far = w.scene.addRect(-2000, -2000, 10, 10);
  EXPECT_EQ(w.scene.sceneRect(), placeholder);
  w.scene.removeItem(far);
  delete far;

  SceneImage big(fourQuadrants(1200, 800)), small(fourQuadrants(240, 160));
  show(w, big);
  EXPECT_EQ(w.scene.sceneRect().size(), QSizeF(1201, 801));
  show(w, small);
  EXPECT_EQ(w.scene.sceneRect().size(), QSizeF(241, 161)) << "a smaller image narrows it again";
  w.scene.setNoImage();
  EXPECT_EQ(w.scene.sceneRect(), placeholder);
}

// The placeholder and the image item lie under the scene's other items,
// even under those added before them.
TEST_F(SceneStateTest, ThePlaceholderAndTheImageLieUnderTheScenesOtherItems) {
  SceneWindow& w = window();
  QGraphicsRectItem* marker = w.scene.addRect(-10, -10, 20, 20);
  w.scene.setNoImage();
  ASSERT_TRUE(w.scene.imageItem && w.scene.imageItem->emptyFlag);
  EXPECT_EQ(w.scene.items(QPointF(0, 0)).first(), marker);
  EXPECT_EQ(w.scene.items(QPointF(0, 0)).last(), w.scene.imageItem);
  w.scene.setUnsupportedImage(false);
  SceneImage image(fourQuadrants(300, 200));
  show(w, image);
  ASSERT_TRUE(w.scene.imageItem && !w.scene.imageItem->emptyFlag);
  EXPECT_EQ(w.scene.items(QPointF(0, 0)).first(), marker);
  EXPECT_EQ(w.scene.items(QPointF(0, 0)).last(), w.scene.imageItem);
  w.scene.removeItem(marker);
  delete marker;
}

TEST_F(SceneStateTest, CopyIntoASecondWindowShowsTheSamePixels) {
  SceneWindow& primary = window();
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  SceneImage image(fourQuadrants(1200, 800));
  show(primary, image);
  primary.scene.setOrientationAndFrame(6);
  LogCapture::clear();
  secondary.scene.copyDataFrom(&primary.scene, 0, 2, 1);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Copied smooth rgb textures to scene 1")));
  EXPECT_EQ(secondary.scene.copiedKind, 0);
  EXPECT_EQ(secondary.scene.orientation, 6);
  primary.setZoom(0.4);
  secondary.setZoom(0.4);
  const QImage a = primary.frame(), b = secondary.frame();
  ASSERT_EQ(a.size(), b.size());
  int differing = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(differing, 0);
  EXPECT_TRUE(near(probe(b), quadrantColors[3])) << "not only background";
}

// The copy takes the source's whole display state, not only its pixels:
// the channel and its matrix, the exposure marks, the texture flags and
// slot, the colour profile; the copy shows fully opaque whatever the
// source's fade, with no grading texture of its own, of the kind asked.
TEST_F(SceneStateTest, CopyTakesTheSourcesDisplayState) {
  SceneWindow& primary = window();
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  SceneImage image(fourQuadrants(600, 400));
  show(primary, image);
  primary.scene.activeOELevels = {0.5f, 0.6f, 0.7f, 0.8f};
  primary.scene.activeUELevels = {0.01f, 0.02f, 0.03f, 0.04f};
  primary.scene.setChannelMask(CHANNEL_GREEN);
  primary.scene.profileKey = QStringLiteral("wide");
  primary.scene.textureFlags |= 0x40u;
  primary.scene.alpha = 0.25f;
  secondary.scene.gradingTexture = 3;
  for (int kind : {1, 0}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(secondary.scene.copyDataFrom(&primary.scene, kind, 2, 1));
    const KMO_Scene& a = primary.scene;
    const KMO_Scene& b = secondary.scene;
    EXPECT_EQ(b.channel, CHANNEL_GREEN);
    EXPECT_EQ(b.channelMatrix, a.channelMatrix);
    EXPECT_EQ(b.oeLevels, a.oeLevels);
    EXPECT_EQ(b.ueLevels, a.ueLevels);
    EXPECT_EQ(b.activeOELevels, a.activeOELevels);
    EXPECT_EQ(b.activeUELevels, a.activeUELevels);
    EXPECT_EQ(b.textureFlags, a.textureFlags);
    EXPECT_EQ(b.currentSlot, a.currentSlot);
    EXPECT_EQ(b.texturesValid, a.texturesValid);
    EXPECT_EQ(b.slices.width, a.slices.width);
    EXPECT_EQ(b.slices.height, a.slices.height);
    EXPECT_EQ(b.profileKey, QStringLiteral("wide"));
    EXPECT_EQ(b.gradingTexture, -1);
    EXPECT_TRUE(b.imageShown);
    EXPECT_EQ(b.alpha, 1.0f);
    EXPECT_EQ(b.copiedKind, kind);
  }
}

TEST_F(SceneStateTest, CopyWithoutSmoothTexturesSaysSoAndCopiesTheSharpOnes) {
  SceneWindow& primary = window();
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  primary.scene._selectShader(0, 0, 0, 0);  // sharp textures only
  SceneImage image(fourQuadrants(1200, 800));
  show(primary, image);
  ASSERT_TRUE(primary.scene.smoothTextures.value(0)->current.isEmpty());
  LogCapture::clear();
  secondary.scene.copyDataFrom(&primary.scene, 0, 2, 2);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Scene smooth srgb copy skipped for scene 2")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Copied sharp rgb textures to scene 2")));
  EXPECT_EQ(secondary.scene.sharpTextures.value(0)->current.size(), 2);
  secondary.setZoom(0.4);
  EXPECT_TRUE(near(probe(secondary.frame()), quadrantColors[0]));
}

// The copy takes the exposure-mark textures with the display textures,
// texel for texel, and their generation; the copied textures keep the
// source's filtering.
// A window showing a copy keeps showing it when its sampling mode changes
// afterwards: the newly chosen mode draws the copied tiles too.
TEST_F(SceneStateTest, ACopyStaysOnScreenThroughALaterChangeOfSamplingMode) {
  SceneWindow& primary = window();
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  SceneImage image(fourQuadrants(1200, 800));
  show(primary, image);
  const QPoint probes[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  const int modes[][2] = {{0, 0}, {1, 0}, {2, 0}, {1, 1}, {0, 3}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(std::to_string(mode[0]) + "/" + std::to_string(mode[1]));
    ASSERT_TRUE(secondary.scene.copyDataFrom(&primary.scene, 0, 2, 1));
    secondary.scene._selectShader(mode[0], mode[1], 0, 0);
    secondary.setZoom(0.4);
    const QImage frame = secondary.frame();
    for (int q = 0; q < 4; ++q)
      EXPECT_TRUE(near(probe(frame, probes[q]), quadrantColors[q], 3)) << q << " " << std::hex << probe(frame, probes[q]);
  }
}

TEST_F(SceneStateTest, CopyTakesTheExposureMarksAndTheGenerations) {
  SceneWindow& primary = window();
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  SceneImage image(fourQuadrants(1200, 800), fourQuadrants(1200, 800));
  show(primary, image);
  const int slot = primary.scene.currentSlot;
  ASSERT_TRUE(secondary.scene.copyDataFrom(&primary.scene, 0, 2, 1));
  for (const auto& kind : {std::make_pair("marks", &KMO_Scene::markTextures),
                           std::make_pair("smooth", &KMO_Scene::smoothTextures)}) {
    SCOPED_TRACE(kind.first);
    const KMO_Texture* from = (primary.scene.*kind.second).value(slot);
    const KMO_Texture* to = (secondary.scene.*kind.second).value(slot);
    ASSERT_TRUE(from && to);
    ASSERT_FALSE(from->current.isEmpty()) << "the image has these textures";
    ASSERT_EQ(to->current.size(), from->current.size());
    EXPECT_EQ(to->generation, from->generation);
    EXPECT_NE(to->generation, 0u);
    EXPECT_EQ(to->flags, from->flags);
    for (int tile = 0; tile < from->current.size(); ++tile)
      EXPECT_TRUE(secondary.textureTile(to, tile) == primary.textureTile(from, tile)) << "tile " << tile;
  }
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  EXPECT_EQ(secondary.bindingsLeft(), QString());
}

// A copy into textures made with other filtering gives them up and takes
// new ones made as the source's are: a mipmapped copy of a linear image
// (or the other way round) would sample levels that hold nothing.
TEST_F(SceneStateTest, ACopyOverTexturesOfOtherFilteringTakesTheSourcesFiltering) {
  SceneWindow& primary = window();
  SceneWindow& secondary = window(primary.scene.getShaderMask());
  SceneImage first(fourQuadrants(1200, 800)), second(fourQuadrants(1100, 700));
  show(primary, first);
  ASSERT_TRUE(secondary.scene.copyDataFrom(&primary.scene, 0, 2, 1));
  const int slot = primary.scene.currentSlot;
  const KMO_Texture* copied = secondary.scene.smoothTextures.value(slot);
  ASSERT_TRUE(copied && !copied->current.isEmpty());
  const QString mipmapped = secondary.samplingOf(copied->current.first().name);

  // The source shows its next image unmipmapped: the copy follows it.
  primary.scene.textureFlags &= ~unsigned(TEXFLAG_MIPMAP);
  show(primary, second);
  const KMO_Texture* source = primary.scene.smoothTextures.value(primary.scene.currentSlot);
  ASSERT_TRUE(source && !source->current.isEmpty());
  ASSERT_TRUE(secondary.scene.copyDataFrom(&primary.scene, 0, 2, 1));
  copied = secondary.scene.smoothTextures.value(primary.scene.currentSlot);
  ASSERT_TRUE(copied && !copied->current.isEmpty());
  EXPECT_EQ(copied->flags, source->flags);
  for (const kmo_texture_entry_t& entry : copied->current) {
    EXPECT_EQ(secondary.samplingOf(entry.name), primary.samplingOf(source->current.first().name));
    EXPECT_NE(secondary.samplingOf(entry.name), mipmapped);
  }
}

// A context whose largest texture is smaller than the scene's tile makes
// its tiles and every texture pool at that largest size; one that takes
// the tile keeps it.
TEST_F(SceneStateTest, TilesAreNoLargerThanTheContextsLargestTexture) {
  SceneWindow& first = window();
  EXPECT_EQ(first.scene.tileSize, 1024);
  const int largest = caps.maxTextureSize;
  ASSERT_GE(largest, 1024);
  for (int limit : {512, 1024}) {
    SCOPED_TRACE(limit);
    caps.maxTextureSize = limit;
    SceneWindow& w = window();
    EXPECT_EQ(w.scene.tileSize, limit);
    for (QMap<int, KMO_Texture*>* pools : {&w.scene.sharpTextures, &w.scene.smoothTextures, &w.scene.markTextures})
      for (int slot = -1; slot <= 2; ++slot) {
        ASSERT_NE(pools->value(slot, nullptr), nullptr) << slot;
        EXPECT_EQ(pools->value(slot)->tileSize, limit) << slot;
      }
  }
  caps.maxTextureSize = largest;
}

}  // namespace
}  // namespace kmo::test
