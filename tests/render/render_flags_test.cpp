// The scene library's flag words and the state its objects start in: the
// bits of one word never overlap, each mask is the union of its bits, and
// a new scene, shared block, capability record or texture holds nothing
// and shows nothing.
#include <gtest/gtest.h>

#include <QGraphicsView>
#include <QTest>

#include <initializer_list>

#include "render/base/transform_buf.h"
#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_sharpener.h"
#include "render/kmo_texture.h"
#include "render/opengl_caps.h"
#include "render/overlay_grid_item.h"
#include "render/shader_props.h"

namespace {

// Whether every value is a single bit and no two share one; their union.
unsigned distinctBits(std::initializer_list<unsigned> bits, bool* distinct) {
  unsigned all = 0;
  *distinct = true;
  for (unsigned bit : bits) {
    if (bit == 0 || (bit & (bit - 1)) != 0 || (all & bit) != 0) *distinct = false;
    all |= bit;
  }
  return all;
}

TEST(RenderFlags, TheBitsOfEachWordAreDistinctAndTheMasksTheirUnions) {
  bool distinct = false;
  distinctBits({TEXFLAG_BICUBIC, TEXFLAG_MEDIAN, TEXFLAG_MIPMAP, TEXFLAG_LINEAR, TEXFLAG_SHADER_SAMPLES,
                TEXFLAG_SYNC_UPLOAD, TEXFLAG_AREA},
               &distinct);
  EXPECT_TRUE(distinct) << "texture flags";
  // The texture's filter bits are the scene's own.
  EXPECT_EQ(unsigned(KMO_Texture::Mipmapped), unsigned(TEXFLAG_MIPMAP));
  EXPECT_EQ(unsigned(KMO_Texture::LinearFilter), unsigned(TEXFLAG_LINEAR));
  EXPECT_EQ(unsigned(KMO_Texture::FlagMask), unsigned(TEXFLAG_MIPMAP | TEXFLAG_LINEAR));

  const unsigned focus = distinctBits({SHADER_CAP_EDGE, SHADER_CAP_DETAIL, SHADER_CAP_EDGE_DETAIL}, &distinct);
  EXPECT_TRUE(distinct);
  EXPECT_EQ(focus, unsigned(SHADER_CAPS_FOCUS));
  const unsigned resample = distinctBits({SHADER_CAP_BICUBIC, SHADER_CAP_MEDIAN, SHADER_CAP_AREA}, &distinct);
  EXPECT_TRUE(distinct);
  EXPECT_EQ(resample, unsigned(SHADER_CAPS_RESAMPLE));
  distinctBits({unsigned(SHADER_CAPS_FOCUS | SHADER_CAPS_RESAMPLE), SHADER_CAP_VERTEX_DEFINES, SHADER_CAP_NOT_DX9},
               &distinct);
  EXPECT_FALSE(distinct) << "a mask is no single bit";
  distinctBits({SHADER_CAP_EDGE, SHADER_CAP_DETAIL, SHADER_CAP_EDGE_DETAIL, SHADER_CAP_BICUBIC, SHADER_CAP_MEDIAN,
                SHADER_CAP_AREA, SHADER_CAP_VERTEX_DEFINES, SHADER_CAP_NOT_DX9},
               &distinct);
  EXPECT_TRUE(distinct) << "shader capabilities";
  EXPECT_EQ(int(KMO_Compiled_Shader::ModeDefinesInVertex), int(SHADER_CAP_VERTEX_DEFINES));
  // Every display mode that marks edges or detail gets the luminance
  // weights, and its capabilities say what its define lines select.
  for (const shader_mode_props_t& mode : shader_props) {
    SCOPED_TRACE(mode.name);
    const QString defines = QString::fromLatin1(mode.defines);
    const bool focus = mode.capabilities & SHADER_CAPS_FOCUS;
    EXPECT_EQ(focus, (mode.capabilities & KMO_Compiled_Shader::ModeLuminanceWeights) != 0);
    EXPECT_EQ(focus, defines.contains(QLatin1String("USE_FOCUSPEAK")));
    EXPECT_EQ((mode.capabilities & SHADER_CAPS_RESAMPLE) != 0, defines.contains(QLatin1String("USE_RESAMPLE")));
    EXPECT_EQ((mode.capabilities & SHADER_CAP_AREA) != 0, defines.contains(QLatin1String("USE_AREA_RESAMPLE")));
  }

  distinctBits({opengl_caps_t::ExtArbProgramBinary, opengl_caps_t::ExtOesProgramBinary,
                opengl_caps_t::ExtShaderTextureLod, opengl_caps_t::ExtGpuShader4, opengl_caps_t::ExtOpenGL41},
               &distinct);
  EXPECT_TRUE(distinct) << "extension flags";
  // The display flags sit above the six bits the shared word keeps for the
  // other display options.
  distinctBits({0x3f, DISPLAY_FLAG_EDGES, DISPLAY_FLAG_DETAILS}, &distinct);
  EXPECT_FALSE(distinct);
  distinctBits({DISPLAY_FLAG_EDGES, DISPLAY_FLAG_DETAILS}, &distinct);
  EXPECT_TRUE(distinct);
  EXPECT_EQ((DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS) & 0x3f, 0);
}

TEST(RenderFlags, NewObjectsHoldNothingAndShowNothing) {
  opengl_caps_t caps;
  EXPECT_EQ(caps.graphicsMode, KMO_GraphicsOpenGL);
  EXPECT_FALSE(caps.initialised);
  EXPECT_EQ(caps.profile, 0);
  EXPECT_EQ(caps.maxTextureSize, 2048) << "the smallest size OpenGL promises";
  EXPECT_EQ(caps.maxRenderSize, 0);
  EXPECT_EQ(caps.extensionFlags, 0u);
  EXPECT_TRUE(caps.frameBuffers);
  EXPECT_FALSE(caps.floatTextures);
  EXPECT_FALSE(caps.halfFloatTextures);
  EXPECT_FALSE(caps.desktopGL);
  EXPECT_EQ(caps.compatibilityMode, 0);
  EXPECT_EQ(opengl_caps_t(KMO_GraphicsDX9Legacy).graphicsMode, KMO_GraphicsDX9Legacy);
  EXPECT_NE(int(KMO_GraphicsOpenGL), int(KMO_GraphicsDirectX11));
  EXPECT_NE(int(KMO_GraphicsDirectX11), int(KMO_GraphicsDX9Legacy));

  KMO_Scene_SharedBlock block;
  EXPECT_FALSE(block.gradingEnabled);
  EXPECT_EQ(block.backgroundGrey, 20);
  EXPECT_EQ(block.displayFlags, 0);
  EXPECT_EQ(block.gradingReleases, 0u);
  EXPECT_TRUE(block.gradingTextures.isEmpty());
  ASSERT_GE(block.markerColors.size(), 3);
  EXPECT_EQ(block.markerColors.value(block.edgeColorIndex), QVector4D(0, 1, 0, 1)) << "edges in green";
  EXPECT_EQ(block.markerColors.value(block.detailColorIndex), QVector4D(0, 0, 1, 1)) << "fine detail in blue";
  // The focus-peaking colours, in the order the preferences offer them:
  // red, green, blue, cyan, magenta, yellow, white.
  EXPECT_EQ(block.markerColors, (QVector<QVector4D>{{1, 0, 0, 1},
                                                    {0, 1, 0, 1},
                                                    {0, 0, 1, 1},
                                                    {0, 1, 1, 1},
                                                    {1, 0, 1, 1},
                                                    {1, 1, 0, 1},
                                                    {1, 1, 1, 1}}));

  KMO_Scene scene(&caps, &block, nullptr, nullptr);
  EXPECT_EQ(scene.orientation, 1);
  EXPECT_EQ(scene.tileSize, 1024);
  EXPECT_EQ(scene.currentSlot, -1);
  EXPECT_FALSE(scene.texturesValid);
  EXPECT_EQ(scene.gradingTexture, -1);
  EXPECT_EQ(scene.textureFlags, 0u);
  EXPECT_EQ(scene.currentShader, 0);
  EXPECT_EQ(scene.overlayIndex, -1);
  EXPECT_EQ(scene.overlayFlag, 0);
  EXPECT_EQ(scene.overlayDivX, 1);
  EXPECT_EQ(scene.overlayDivY, 1);
  EXPECT_EQ(scene.imageItem, nullptr);
  EXPECT_EQ(scene.floatTexture, nullptr);
  EXPECT_EQ(scene.rawGPUProcessor, nullptr);
  EXPECT_EQ(scene.preparedFrame, nullptr);
  EXPECT_FALSE(scene.glInitialised || scene.imageShown || scene.preparedFrameValid);
  EXPECT_EQ(scene.copiedKind, -1);
  EXPECT_EQ(scene.copyFramebuffer, 0u);
  EXPECT_EQ(scene.cleaned, 0);
  EXPECT_EQ(scene.preparedDrawn, 0);
  EXPECT_EQ(scene.gradingTextureReleases, 0u);
  EXPECT_EQ(scene.alpha, 1.0f);
  EXPECT_EQ(scene.channel, CHANNEL_RGB);
  EXPECT_TRUE(scene.channelMatrix.isIdentity());
  EXPECT_TRUE(scene.profileKey.isEmpty());
  // Every exposure-mark threshold starts off: no level is ever reached.
  for (const kmo_thresholds_t* over : {&scene.oeLevels, &scene.activeOELevels, &scene.storedOELevels})
    EXPECT_EQ(*over, (kmo_thresholds_t{kOverExposureOff, kOverExposureOff, kOverExposureOff, kOverExposureOff}));
  for (const kmo_thresholds_t* under : {&scene.ueLevels, &scene.activeUELevels, &scene.storedUELevels})
    EXPECT_EQ(*under, (kmo_thresholds_t{kUnderExposureOff, kUnderExposureOff, kUnderExposureOff, kUnderExposureOff}));
  EXPECT_EQ(block.exposureMarkOpacity, 1.0f);
  EXPECT_EQ(block.focusPeakOpacity, 0.0f);

  KMO_Texture texture(512);
  EXPECT_EQ(texture.tileSize, 512);
  EXPECT_EQ(texture.flags, 0u);
  EXPECT_EQ(texture.generation, 0u);
  EXPECT_EQ(texture.currentEdge, 0);
  EXPECT_FALSE(texture.borrowed());
  const kmo_texture_entry_t entry;
  EXPECT_EQ(entry.name, 0u);
  EXPECT_EQ(entry.edge, 0);
  EXPECT_EQ(entry.key, 0u);
  EXPECT_EQ(entry.bytes, 0);

  KMO_Sharpener sharpener;
  EXPECT_EQ(sharpener.state, -1);
  EXPECT_TRUE(sharpener.enabled);
  EXPECT_EQ(sharpener.lastSettingIndex, 0);
  EXPECT_EQ(sharpener.sharpenProgram, nullptr);
  EXPECT_EQ(sharpener.blurPrograms, (std::array<KMO_SharpenShader*, 2>{}));
  EXPECT_EQ(sharpener.buffers, (std::array<QOpenGLFramebufferObject*, 3>{}));
  EXPECT_EQ(sharpener.amounts, (std::array<float, 2>{}));
  EXPECT_EQ(sharpener.kernelSigma, (std::array<float, 2>{}));
  EXPECT_FALSE(sharpener.applies(&caps)) << "nothing to sharpen with before GL";
}

// The part of the image a scene's first view shows, on its viewport and on
// the scene; a scene with no view or no image shows none, and the viewport
// part handed in is emptied.
TEST(RenderFlags, TheVisiblePartIsWhereTheViewShowsTheImage) {
  opengl_caps_t caps;
  KMO_Scene_SharedBlock block;
  KMO_Scene scene(&caps, &block, nullptr, nullptr);
  QRect onViewport(1, 2, 3, 4);
  EXPECT_TRUE(scene.vpOnScene(onViewport).isNull()) << "no view";
  EXPECT_TRUE(onViewport.isNull());

  QGraphicsView view(&scene);
  view.setFrameShape(QFrame::NoFrame);
  view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view.resize(400, 300);
  view.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  onViewport = QRect(1, 2, 3, 4);
  EXPECT_TRUE(scene.vpOnScene(onViewport).isNull()) << "no image";
  EXPECT_TRUE(onViewport.isNull());

  scene.slices.width = 200;
  scene.slices.height = 100;
  scene.addItemIfNeeded();
  scene.setFrame();
  view.setSceneRect(-200, -150, 400, 300);
  view.centerOn(0, 0);
  QRectF visible = scene.vpOnScene(onViewport);
  const int w = view.viewport()->width(), h = view.viewport()->height();
  ASSERT_GT(w, 200);
  ASSERT_GT(h, 100);
  EXPECT_NEAR(onViewport.width(), 200, 1) << "the whole image";
  EXPECT_NEAR(onViewport.height(), 100, 1);
  EXPECT_NEAR(onViewport.center().x(), w / 2, 1) << "in the middle";
  EXPECT_NEAR(visible.width(), 200, 1.5);
  EXPECT_NEAR(visible.left(), -100, 1.5);

  scene.slices.width = 3000;
  scene.slices.height = 2000;
  scene.setFrame();
  view.setSceneRect(-1500, -1000, 3000, 2000);
  view.centerOn(0, 0);
  visible = scene.vpOnScene(onViewport);
  EXPECT_EQ(onViewport, QRect(0, 0, w, h)) << "the image covers the viewport";
  EXPECT_NEAR(visible.width(), w, 1.5);
  EXPECT_NEAR(visible.center().x(), 0, 1.5);
}

// The orientation tag's turn and mirror of the image item; values outside
// the tag's range neither turn nor mirror.
TEST(RenderFlags, EachOrientationTurnsAndMirrorsAsTheTagSays) {
  const struct {
    int value, angle;
    bool mirrored;
  } cases[] = {{-1, 0, false}, {0, 0, false}, {1, 0, false},  {2, 0, true},   {3, 180, false}, {4, 180, true},
               {5, 90, true},  {6, 90, false}, {7, 270, true}, {8, 270, false}, {9, 0, false},  {10, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(KMO_Scene_Base::orientationAngle(c.value), c.angle);
    EXPECT_EQ(KMO_Scene_Base::orientationMirrored(c.value), c.mirrored);
  }
}

// The focus-peaking modes choose the edge marks, the detail marks or both,
// and leave the other display flags alone.
TEST(RenderFlags, FocusModesChooseTheirMarks) {
  opengl_caps_t caps;
  KMO_Scene_SharedBlock block;
  KMO_Scene scene(&caps, &block, nullptr, nullptr);
  const struct {
    unsigned modes;
    int flags;
  } cases[] = {{0, 0},
               {2, DISPLAY_FLAG_EDGES},
               {4, DISPLAY_FLAG_DETAILS},
               {8, DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS},
               {1, 0},
               {16, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.modes);
    block.displayFlags = 0x5 | DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS;
    scene.setFocus(0.75f, c.modes);
    EXPECT_EQ(block.displayFlags, 0x5 | c.flags);
    EXPECT_EQ(block.focusPeakOpacity, 0.75f);
  }
}

// A scene without its GL widget (a window not built yet, or gone) has no
// context to make current: a map it is asked to install with the context
// is refused and leaves the grid's maps as they were, and clearing one
// touches no GL.
TEST(RenderFlags, AMapForASceneWithoutItsWidgetIsRefused) {
  opengl_caps_t caps;
  KMO_Scene_SharedBlock block;
  KMO_Scene scene(&caps, &block, nullptr, nullptr);
  transform_buf_t map(4, 4);
  scene.setColorGradingMap(&map, QStringLiteral("embedded1"), true);
  EXPECT_TRUE(block.gradingTextures.isEmpty());
  EXPECT_TRUE(block.gradingUseTimes.isEmpty());
  block.gradingTextures.insert(QStringLiteral("embedded2"), 0);
  block.gradingUseTimes.insert(QStringLiteral("embedded2"), 1);
  scene.clearColorGradingMap(QStringLiteral("embedded2"), true);
  EXPECT_TRUE(block.gradingTextures.isEmpty());
  EXPECT_EQ(block.gradingReleases, 1u);
  EXPECT_EQ(scene.gradingTexture, -1);
}

// The items a scene shows in each image state: the placeholder (a 300 x 200
// frame of the background grey below everything, fixed in place), the item
// made for a coming image (1 x 1, hatched, nearly transparent until
// drawn), and none for an unsupported image. The view is placed on an item
// of at least 3 x 2 only, at a fraction of 0.01 or more on each side.
TEST(RenderFlags, EachImageStateShowsItsItemAndTheViewIsPlacedOnAPlaceableOne) {
  opengl_caps_t caps;
  KMO_Scene_SharedBlock block;
  KMO_Scene scene(&caps, &block, nullptr, nullptr);
  QGraphicsView view(&scene);
  view.resize(400, 300);
  block.backgroundGrey = 60;
  scene.setOverlayParams(2, 1, 3, 4);
  scene.copiedKind = 1;
  scene.emptyScreen();
  OverlayGridItem* item = scene.imageItem;
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->rect(), QRectF(-150, -100, 300, 200));
  EXPECT_TRUE(item->emptyFlag);
  EXPECT_EQ(item->zValue(), -1);
  EXPECT_FALSE(item->flags() & QGraphicsItem::ItemIsMovable);
  EXPECT_EQ(item->pen().color(), QColor(60, 60, 60));
  EXPECT_EQ(item->pen().widthF(), 1.0);
  EXPECT_EQ(scene.sceneRect(), item->sceneBoundingRect());
  EXPECT_EQ(scene.copiedKind, -1);
  EXPECT_EQ(item->overlayIndex, 2);
  EXPECT_EQ(item->divX, 3);
  EXPECT_EQ(item->divY, 4);
  EXPECT_EQ(scene.items().size(), 1);
  scene.setBackground(90);
  EXPECT_EQ(item->pen().color(), QColor(90, 90, 90));

  // The placeholder itself takes a coming image.
  EXPECT_EQ(scene.addItemIfNeeded(), item);
  EXPECT_FALSE(item->emptyFlag);
  EXPECT_DOUBLE_EQ(item->opacity(), 0.01);

  scene.imageShown = true;
  scene.setUnsupportedImage(true);
  EXPECT_EQ(scene.imageItem, nullptr);
  EXPECT_TRUE(scene.texturesValid);
  EXPECT_FALSE(scene.imageShown);
  EXPECT_TRUE(scene.items().isEmpty());
  EXPECT_EQ(scene.viewCenter(), QPointF(-1, -1));

  item = scene.addItemIfNeeded();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->rect(), QRectF(0, 0, 1, 1));
  EXPECT_EQ(item->brush(), QBrush(Qt::green, Qt::Dense6Pattern));
  EXPECT_EQ(item->zValue(), -1);
  EXPECT_FALSE(item->flags() & QGraphicsItem::ItemIsMovable);
  EXPECT_EQ(item->pen().color(), QColor(90, 90, 90));
  EXPECT_EQ(item->overlayIndex, 2);
  EXPECT_DOUBLE_EQ(item->opacity(), 0.01);
  EXPECT_EQ(scene.viewCenter(), QPointF(-1, -1)) << "too small to place the view on";

  // The smallest placeable image, then a real one.
  const struct {
    int width, height;
    bool placeable;
  } sizes[] = {{1, 1, false}, {2, 1, true}, {2, 0, false}, {1, 5, false}, {5, 1, true}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    // The frame's one-pixel pen adds a pixel to each side of the bounds.
    scene.slices.width = c.width;
    scene.slices.height = c.height;
    scene.setFrame();
    EXPECT_EQ(scene.viewCenter() != QPointF(-1, -1), c.placeable);
  }
  scene.slices.width = 3000;
  scene.slices.height = 2000;
  scene.setOrientationAndFrame(1);
  view.setTransform(QTransform::fromScale(0.5, 0.5));
  scene.setCenter(QPointF(0.25, 0.75));
  QPointF centre = scene.viewCenter();
  EXPECT_NEAR(centre.x(), 0.25, 0.01);
  EXPECT_NEAR(centre.y(), 0.75, 0.01);
  for (const QPointF& ignored : {QPointF(0.0099, 0.5), QPointF(0.5, 0.0099), QPointF(-1, -1)}) {
    scene.setCenter(ignored);
    centre = scene.viewCenter();
    EXPECT_NEAR(centre.x(), 0.25, 0.01) << ignored.x() << " " << ignored.y();
    EXPECT_NEAR(centre.y(), 0.75, 0.01);
  }
  scene.setCenter(QPointF(0.01, 0.01));
  EXPECT_LT(scene.viewCenter().x(), 0.25) << "0.01 and more place the view";
}

}  // namespace
