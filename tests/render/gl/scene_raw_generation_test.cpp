// The GPU generation of display and exposure-mark textures from raw float
// tiles: the texels of every variant against the programs' computation on
// the CPU, half-size output, the display chain's edge cases, and the GPU
// road of setPhoto with its failure.
#include "tests/render/gl/raw_scene_fixture.h"

#include <QOpenGLContext>

#include <cstring>
#include <functional>

#include "tests/support/render/raw_shader_reference.h"

namespace kmo::test {
namespace {

constexpr int kEdge = 8;

class SceneRawGenerationTest : public RawSceneTest {
 protected:
  SceneRawGenerationTest() {
    data.whiteLevel = 65535.0f;  // WB reaches the programs unscaled
    data.lut = QVector<uchar>::fromStdVector(linearCurve());
  }

  // One 8 x 8 tile of one float per texel, or four with `four`.
  static TiledImage mosaic(const std::function<float(int x, int y)>& level, bool four = false) {
    TiledImage tiles(1, 1, kEdge, four ? PIXEL_FLOAT4 : PIXEL_FLOAT1);
    tiles.fillFloats([&](int, int i) {
      const int texel = four ? i / 4 : i;
      return level(texel % kEdge, texel / kEdge);
    });
    return tiles;
  }

  bool generate(SceneWindow& w, unsigned what) {
    w.widget->makeCurrent();
    const bool ran = w.scene.GpuGenerateTextures(&data, 0, w.scene.floatTexture, what);
    w.widget->doneCurrent();
    return ran;
  }

  // Texel (x, y) of tile 0 of a texture of slot 0.
  static QRgb texel(SceneWindow& w, const QMap<int, KMO_Texture*>& map, int x, int y) {
    return w.textureTile(map.value(0), 0).pixel(x, y);
  }

  RawChain chain() const {
    RawChain c;
    c.curve = &curve;
    return c;
  }

  KMO_Processing_data_t data;
  std::vector<unsigned char> curve = linearCurve();
};

// Levels that vary in both directions over most of the curve's range.
float varied(int x, int y) { return float((x * 7919 + y * 104729) % 60000) + 0.25f; }

TEST_F(SceneRawGenerationTest, ABayerTileIsDemosaicedAsTheProgramsSay) {
  SceneWindow& w = rawWindow(kEdge);
  TiledImage tiles = mosaic(varied);
  uploadFloats(w, tiles);
  const struct {
    quint32 filters;
    std::array<int, 2> firstRed;
  } layouts[] = {{0xB4B4B4B4, {0, 0}}, {0xE1E1E1E1, {1, 0}}, {0x1E1E1E1E, {1, 1}}, {0x4B4B4B4B, {0, 1}}};
  const RawLevels wb = {1.5f, 1.0f, 1.25f, 1.0f};
  data.wb = {wb[0], wb[1], wb[2], wb[3]};
  data.gpuCaps = KIND_BAYER3;
  std::vector<float> levels(kEdge * kEdge);
  for (int i = 0; i < kEdge * kEdge; ++i) levels[size_t(i)] = varied(i % kEdge, i / kEdge);
  for (const auto& layout : layouts) {
    SCOPED_TRACE(testing::Message() << std::hex << layout.filters);
    data.filters = layout.filters;
    ASSERT_TRUE(generate(w, 1 | 4));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Processing shader selected Bayer/S-CCD/3color")));
    ASSERT_EQ(w.scene.sharpTextures.value(0)->current.first().edge, kEdge);
    const QImage sharp = w.textureTile(w.scene.sharpTextures.value(0), 0);
    const QImage smooth = w.textureTile(w.scene.smoothTextures.value(0), 0);
    for (int y = 0; y < kEdge; ++y)
      for (int x = 0; x < kEdge; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        const RawRgb rgb = demosaicReference(levels, kEdge, x, y, layout.firstRed, wb);
        const std::array<int, 3> want = displayChainReference({rgb[0], rgb[1], rgb[2], 0}, chain());
        const QRgb got = sharp.pixel(x, y);
        EXPECT_NEAR(qRed(got), want[0], 1);
        EXPECT_NEAR(qGreen(got), want[1], 1);
        EXPECT_NEAR(qBlue(got), want[2], 1);
        EXPECT_EQ(qAlpha(got), 255);
        EXPECT_EQ(smooth.pixel(x, y), got);
      }
  }
}

// The drivers that need "GPUCompatibilityMode3" 2 or 3 give the programs
// their quad from client memory, from the start: the display and smooth
// textures come out as the programs say, as on every other driver.
TEST_F(SceneRawGenerationTest, ClientMemoryQuadsRenderAsTheProgramsSay) {
  if (coreContext()) GTEST_SKIP() << "client memory arrays need a compatibility context";
  caps.setCompatibilityMode(3);
  SceneWindow& w = rawWindow(kEdge);
  TiledImage tiles = mosaic(varied);
  uploadFloats(w, tiles);
  const RawLevels wb = {1.5f, 1.0f, 1.25f, 1.0f};
  data.wb = {wb[0], wb[1], wb[2], wb[3]};
  data.gpuCaps = KIND_BAYER3;
  data.filters = 0xB4B4B4B4;
  const bool ran = generate(w, 1 | 4);
  caps.setCompatibilityMode(1);
  ASSERT_TRUE(ran);
  std::vector<float> levels(kEdge * kEdge);
  for (int i = 0; i < kEdge * kEdge; ++i) levels[size_t(i)] = varied(i % kEdge, i / kEdge);
  const QImage sharp = w.textureTile(w.scene.sharpTextures.value(0), 0);
  const QImage smooth = w.textureTile(w.scene.smoothTextures.value(0), 0);
  int wrong = 0;
  for (int y = 0; y < kEdge; ++y)
    for (int x = 0; x < kEdge; ++x) {
      const RawRgb rgb = demosaicReference(levels, kEdge, x, y, {0, 0}, wb);
      const std::array<int, 3> want = displayChainReference({rgb[0], rgb[1], rgb[2], 0}, chain());
      const QRgb got = sharp.pixel(x, y);
      wrong += std::abs(qRed(got) - want[0]) > 1 || std::abs(qGreen(got) - want[1]) > 1 ||
               std::abs(qBlue(got) - want[2]) > 1 || qAlpha(got) != 255 || smooth.pixel(x, y) != got;
    }
  EXPECT_EQ(wrong, 0) << "texels otherwise than the programs say";
}

TEST_F(SceneRawGenerationTest, HalfSizeMosaicsAverageOrKeepTheirGreens) {
  SceneWindow& w = rawWindow(kEdge);
  // Every cell: red 4000, greens 1000 and 3000, blue 6000 (RGGB).
  TiledImage tiles = mosaic([](int x, int y) {
    const float cell[2][2] = {{4000, 1000}, {3000, 6000}};
    return cell[y & 1][x & 1];
  });
  uploadFloats(w, tiles);
  data.filters = 0xB4B4B4B4;
  data.wb = {1, 1, 1, 1};
  const struct {
    quint32 kind, flags;
    const char* variant;
    float fourthToGreen;  // colour-matrix entry: second green into the green output
    float green;          // the level that reaches the curve
  } cases[] = {
      {KIND_BAYER3, PROC_FLAG_HALF_BAYER, "Half Bayer/S-CCD/3color", 0, 2000},
      {KIND_BAYER4, 0, "Half Bayer/4color", 1, 1000 + 3000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variant);
    data.gpuCaps = c.kind;
    data.flags = c.flags;
    data.matrix[1][3] = c.fourthToGreen;
    LogCapture::clear();
    ASSERT_TRUE(generate(w, 1));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Processing shader selected %1").arg(c.variant)));
    const KMO_Texture* sharp = w.scene.sharpTextures.value(0);
    ASSERT_EQ(sharp->current.first().edge, kEdge / 2);
    const QRgb got = w.textureTile(sharp, 0).pixel(1, 2);
    EXPECT_NEAR(qRed(got), gradeReference(curve, 4000), 1);
    EXPECT_NEAR(qGreen(got), gradeReference(curve, c.green), 1);
    EXPECT_NEAR(qBlue(got), gradeReference(curve, 6000), 1);
  }
}

TEST_F(SceneRawGenerationTest, OnlyTheAskedSetsAreRendered) {
  SceneWindow& w = rawWindow(kEdge);
  TiledImage tiles = mosaic(varied);
  uploadFloats(w, tiles);
  data.gpuCaps = KIND_BAYER3;
  data.filters = 0xB4B4B4B4;
  ASSERT_TRUE(generate(w, 1 | 4));
  KMO_Texture* sharp = w.scene.sharpTextures.value(0);
  KMO_Texture* smooth = w.scene.smoothTextures.value(0);
  sharp->generation = smooth->generation = 77;
  const auto sharpTiles = sharp->current, smoothTiles = smooth->current;

  EXPECT_FALSE(generate(w, 8));
  EXPECT_EQ(sharp->current.size(), sharpTiles.size());
  EXPECT_EQ(smooth->current.size(), smoothTiles.size());
  EXPECT_EQ(sharp->generation, 77u);
  EXPECT_EQ(smooth->generation, 77u);

  ASSERT_TRUE(generate(w, 1));
  EXPECT_EQ(sharp->current.size(), 1);
  EXPECT_TRUE(smooth->current.isEmpty());
  EXPECT_EQ(smooth->generation, 0u);
}

// The minification filter of tile 0 of a texture.
GLint minFilter(SceneWindow& w, const KMO_Texture* texture) {
  GLint filter = 0;
  w.widget->makeCurrent();
  QOpenGLFunctions* f = w.widget->context()->functions();
  f->glBindTexture(GL_TEXTURE_2D, texture->current.first().name);
  f->glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  w.widget->doneCurrent();
  return filter;
}

TEST_F(SceneRawGenerationTest, SmoothTexturesFollowTheScenesFiltering) {
  SceneWindow& w = rawWindow(kEdge);
  TiledImage tiles = mosaic([](int, int) { return 32768.0f; });
  uploadFloats(w, tiles);
  data.gpuCaps = KIND_BAYER3;
  data.filters = 0xB4B4B4B4;
  KMO_Texture* smooth = w.scene.smoothTextures.value(0);

  w.scene.textureFlags = (w.scene.textureFlags & ~15u) | TEXFLAG_LINEAR;
  ASSERT_TRUE(generate(w, 1 | 4));
  EXPECT_EQ(smooth->flags, unsigned(TEXFLAG_LINEAR));
  EXPECT_EQ(minFilter(w, smooth), GL_LINEAR);
  EXPECT_EQ(minFilter(w, w.scene.sharpTextures.value(0)), GL_NEAREST);  // the sharp set is never filtered

  // Mipmapped now: the linear textures are given up, and the new ones get
  // their smaller levels from the rendered texels.
  w.scene.textureFlags |= TEXFLAG_MIPMAP;
  ASSERT_TRUE(generate(w, 4));
  EXPECT_EQ(smooth->flags, unsigned(TEXFLAG_MIPMAP | TEXFLAG_LINEAR));
  EXPECT_EQ(minFilter(w, smooth), GL_LINEAR_MIPMAP_LINEAR);
  w.widget->makeCurrent();
  QOpenGLFunctions* f = w.widget->context()->functions();
  GLuint frameBuffer = 0;
  f->glGenFramebuffers(1, &frameBuffer);
  f->glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smooth->current.first().name, 2);
  unsigned char level2[4] = {};
  f->glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, level2);
  f->glBindFramebuffer(GL_FRAMEBUFFER, w.widget->defaultFramebufferObject());
  f->glDeleteFramebuffers(1, &frameBuffer);
  w.widget->doneCurrent();
  EXPECT_NEAR(level2[0], 128, 1);  // the grey of every texel
}

// Both sets asked for at once over several tiles: every smooth tile holds
// the texels of its own sharp tile, and its smaller levels are made from
// them.
TEST_F(SceneRawGenerationTest, EverySmoothTileHoldsTheTexelsOfItsOwnSharpTile) {
  SceneWindow& w = rawWindow(kEdge);
  TiledImage tiles(3, 2, kEdge, PIXEL_FLOAT1);
  tiles.fillFloats([](int tile, int i) { return varied(i % kEdge + tile * 3, i / kEdge + tile) + 1000.0f * tile; });
  uploadFloats(w, tiles);
  data.gpuCaps = KIND_BAYER3;
  data.filters = 0xB4B4B4B4;
  data.wb = {1.5f, 1.0f, 1.25f, 1.0f};
  w.scene.textureFlags = (w.scene.textureFlags & ~15u) | TEXFLAG_LINEAR | TEXFLAG_MIPMAP;
  ASSERT_TRUE(generate(w, 1 | 4));
  const KMO_Texture* sharp = w.scene.sharpTextures.value(0);
  const KMO_Texture* smooth = w.scene.smoothTextures.value(0);
  ASSERT_EQ(sharp->current.size(), 6);
  ASSERT_EQ(smooth->current.size(), 6);
  QImage previous;
  for (int t = 0; t < 6; ++t) {
    SCOPED_TRACE(t);
    const QImage s = w.textureTile(sharp, t);
    EXPECT_EQ(w.textureTile(smooth, t), s);
    EXPECT_NE(s, previous);  // the tiles differ, so a copy from another tile shows
    previous = s;
  }
  // Level 1 of the last smooth tile: the mean of each 2 x 2 block of level 0.
  w.widget->makeCurrent();
  QOpenGLFunctions* f = w.widget->context()->functions();
  GLuint frameBuffer = 0;
  f->glGenFramebuffers(1, &frameBuffer);
  f->glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, smooth->current.last().name, 1);
  unsigned char level1[4] = {};
  f->glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, level1);
  f->glBindFramebuffer(GL_FRAMEBUFFER, w.widget->defaultFramebufferObject());
  f->glDeleteFramebuffers(1, &frameBuffer);
  w.widget->doneCurrent();
  const QImage last = w.textureTile(sharp, 5);
  // textureTile puts the texture's first row on top: texels (0..1, 0..1).
  int red = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) red += qRed(last.pixel(x, y));
  EXPECT_NEAR(level1[0], red / 4.0, 1.0);
}

TEST_F(SceneRawGenerationTest, NoInputOrNoVariantRendersNothing) {
  SceneWindow& w = rawWindow(kEdge);
  data.gpuCaps = KIND_BAYER3;
  EXPECT_FALSE(generate(w, 1));  // the float texture has no tiles yet
  TiledImage tiles = mosaic(varied);
  uploadFloats(w, tiles);
  data.gpuCaps = KIND_ROTATED4;  // no variant takes it
  EXPECT_FALSE(generate(w, 1));
  data.gpuCaps = KIND_BAYER3;
  w.scene.rawGPUProcessor = nullptr;
  EXPECT_FALSE(generate(w, 1));
}

// The display chain through the linear variant: one texel per case, the
// colour matrix sending red straight on, green negated and blue doubled.
TEST_F(SceneRawGenerationTest, TheDisplayChainClampsScalesAndLooksUpAsTheProgramsSay) {
  SceneWindow& w = rawWindow(kEdge);
  curve = distinctCurve();
  data.lut = QVector<uchar>::fromStdVector(curve);
  const RawLevels cases[] = {
      {255.5f, 1, 100, 0},        // red: entry 255 only; green -1: entry 255
      {256.5f, 0, 35000, 0},      // red: halfway between 256 and 257; blue 70000: the last row
      {70000, 70000, 20000, 0},   // clamped to 65535 before the matrix
      {12345.75f, 300, 0.5f, 0},  // fractions blend within the row
  };
  TiledImage tiles = mosaic([](int, int) { return 0.0f; }, true);
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 4; ++c) tiles.tiles[0]->floats()[i * 4 + c] = cases[i][size_t(c)];
  uploadFloats(w, tiles);
  data.gpuCaps = KIND_LINEAR3;
  data.matrix[1][1] = -1;
  data.matrix[2][2] = 2;
  RawChain reference = chain();
  reference.matrix[1][1] = -1;
  reference.matrix[2][2] = 2;
  for (float scale : {-1.0f, 1.0f, 2.0f}) {
    SCOPED_TRACE(scale);
    data.exposureScale = scale;
    reference.ev = std::max(scale, 1.0f);
    ASSERT_TRUE(generate(w, 1));
    const QImage sharp = w.textureTile(w.scene.sharpTextures.value(0), 0);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const std::array<int, 3> want = displayChainReference(cases[i], reference);
      const QRgb got = sharp.pixel(i, 0);
      EXPECT_NEAR(qRed(got), want[0], 1);
      EXPECT_NEAR(qGreen(got), want[1], 1);
      EXPECT_NEAR(qBlue(got), want[2], 1);
    }
    if (scale > 1.0f) continue;
    // The headline cases, spelled out.
    EXPECT_EQ(qRed(sharp.pixel(0, 0)), curve[255]);
    EXPECT_EQ(qGreen(sharp.pixel(0, 0)), curve[255]);
    EXPECT_EQ(qRed(sharp.pixel(2, 0)), curve[65535]);
  }
  // The curve's bytewise rows leave the unpack alignment as the other
  // uploads take it.
  EXPECT_EQ(w.bindingsLeft(), QString());
}

TEST_F(SceneRawGenerationTest, ExposureMarksCarryEachChannelsRawLevelThroughTheMarkCurve) {
  SceneWindow& w = rawWindow(kEdge);
  std::vector<unsigned char> marks(65536);
  for (int v = 0; v < 65536; ++v) marks[size_t(v)] = static_cast<unsigned char>(v / 300);
  data.codeTable = QVector<uchar>::fromStdVector(marks);
  data.wb = {2, 1, 3, 1};  // never applied to marks
  data.exposureScale = 4;  // nor this
  data.filters = 0xB4B4B4B4;
  const struct {
    quint32 kind;
    bool four;
    int edge;
    std::array<float, 4> want;  // levels of red, green, blue, second green
  } cases[] = {
      {KIND_BAYER3, false, kEdge / 2, {4000, 1000, 6000, 3000}},
      {KIND_MONOCHROME, false, kEdge, {4000, 4000, 4000, 4000}},
      {KIND_LINEAR3, true, kEdge, {4000, 1000, 6000, 3000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    TiledImage tiles = c.four ? mosaic([](int, int) { return 0.0f; }, true) : mosaic([](int x, int y) {
      const float cell[2][2] = {{4000, 1000}, {3000, 6000}};
      return cell[y & 1][x & 1];
    });
    if (c.four)
      for (int i = 0; i < kEdge * kEdge; ++i)
        for (int k = 0; k < 4; ++k) tiles.tiles[0]->floats()[i * 4 + k] = c.want[size_t(k)];
    uploadFloats(w, tiles);
    data.gpuCaps = c.kind;
    w.widget->makeCurrent();
    KMO_RawProcessingShader* shader = processor.getPreparedShader(c.kind, RAW_ROLE_MARKS);
    ASSERT_NE(shader, nullptr);
    w.scene.GpuGenerateOEUE(shader, &data, w.scene.floatTexture, 0);
    w.widget->doneCurrent();
    const KMO_Texture* target = w.scene.markTextures.value(0);
    ASSERT_EQ(target->current.first().edge, c.edge);
    const QRgb got = w.textureTile(target, 0).pixel(0, 0);
    EXPECT_EQ(qRed(got), marks[size_t(c.want[0])]);
    EXPECT_EQ(qGreen(got), marks[size_t(c.want[1])]);
    EXPECT_EQ(qBlue(got), marks[size_t(c.want[2])]);
    EXPECT_EQ(qAlpha(got), marks[size_t(c.want[3])]);
  }
}

TEST_F(SceneRawGenerationTest, MonochromeDataIsGradedThroughTheRGBACurve) {
  SceneWindow& w = rawWindow(kEdge);
  for (int v = 0; v < 65536; ++v) data.lutRGBA[v] = quint32(v >> 8) | (quint32(255 - (v >> 8)) << 8);
  TiledImage tiles = mosaic([](int x, int) { return float(x * 5000); });
  uploadFloats(w, tiles);
  data.gpuCaps = KIND_MONOCHROME;
  data.exposureScale = 1.5f;
  ASSERT_TRUE(generate(w, 1));
  const QImage sharp = w.textureTile(w.scene.sharpTextures.value(0), 0);
  for (int x = 0; x < kEdge; ++x) {
    const int level = int(x * 5000 * 1.5f) >> 8;
    EXPECT_NEAR(qRed(sharp.pixel(x, 3)), level, 1) << x;
    EXPECT_NEAR(qGreen(sharp.pixel(x, 3)), 255 - level, 1) << x;
    EXPECT_EQ(qAlpha(sharp.pixel(x, 3)), 255);
  }
}

}  // namespace
}  // namespace kmo::test

namespace kmo::test {
namespace {

// setPhoto on the GPU road: a picture whose 8-bit plane is red, with raw
// float data of one even level; the GPU's grey replaces the red.
class SceneRawPhotoTest : public RawSceneTest {
 protected:
  SceneRawPhotoTest() : image(fourQuadrants(200, 160)), floats(1, 1, 1024, PIXEL_FLOAT1) {
    floats.fillFloats([](int, int) { return 32768.0f; });
    image.image.sliced.planes[PLANE_FLOAT] = floats.plane;
    image.image.flags |= SUBIMAGE_GPU_RENDERED;
    data.whiteLevel = 65535.0f;
    data.lut = QVector<uchar>::fromStdVector(linearCurve());
    data.gpuCaps = KIND_BAYER3;
    data.flags = KIND_BAYER3 | PROC_FLAG_OEUE_ON_GPU;
    data.filters = 0xB4B4B4B4;
    data.generation = 41;
  }
  // The float plane is the test's own, not the image's manager's.
  ~SceneRawPhotoTest() override { image.image.sliced.planes[PLANE_FLOAT] = sliced_image_t(); }

  void show(SceneWindow& w) {
    LogCapture::clear();
    w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &data, 0);
  }

  SceneImage image;
  TiledImage floats;
  KMO_Processing_data_t data;
};

TEST_F(SceneRawPhotoTest, RawDataIsRenderedOnTheGPUAndShown) {
  SceneWindow& w = rawWindow();
  show(w);
  EXPECT_TRUE(w.reports.isEmpty()) << w.reports.join('\n').toStdString();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Generate finished true")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("OEUE textures generated on GPU")));
  EXPECT_EQ(w.bindingsLeft(), QString()) << "the rendering leaves nothing bound or enabled";
  EXPECT_EQ(w.scene.sharpTextures.value(0)->generation, 41u);
  EXPECT_EQ(w.scene.smoothTextures.value(0)->generation, 41u);
  w.setZoom(0.5);
  EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(128, 128, 128)));

  // Other processing of the same planes renders again without uploading.
  data.generation = 42;
  data.wb = {0.5f, 0.5f, 0.5f, 0.5f};  // normalised: no change in the colour
  data.exposureScale = 1.5f;
  show(w);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Skipping Float textures update: same generation")));
  EXPECT_EQ(w.scene.sharpTextures.value(0)->generation, 42u);
  EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(192, 192, 192)));
}

TEST_F(SceneRawPhotoTest, AFailedGenerationIsReportedAndKeepsThePreviousImage) {
  SceneWindow& w = rawWindow();
  show(w);
  ASSERT_TRUE(w.reports.isEmpty());
  // The kind stays available (its exposure-mark variant) without a display
  // variant.
  processor.shaderMap.value(0x4082)->ready = false;
  processor.shaderMap.value(0x204082)->ready = false;
  data.generation = 43;
  show(w);
  ASSERT_EQ(w.reports.size(), 1);
  EXPECT_TRUE(w.reports.first().startsWith(QStringLiteral("File display: RAW GPU processing failed.")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Generate finished false")));
  EXPECT_EQ(w.scene.sharpTextures.value(0)->generation, 41u);
  w.setZoom(0.5);
  EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(128, 128, 128)));
}

TEST_F(SceneRawPhotoTest, AnImageDrawnAheadIntoTheSpareSlotIsShownBySwappingWithTheSameFrame) {
  SceneWindow& w = rawWindow();
  // The next picture: raw data of a quarter of the range, grey 64.
  SceneImage next(fourQuadrants(200, 160));
  TiledImage nextFloats(1, 1, 1024, PIXEL_FLOAT1);
  nextFloats.fillFloats([](int, int) { return 16384.0f; });
  next.image.sliced.planes[PLANE_FLOAT] = nextFloats.plane;
  // The float plane is the test's own, not the image's manager's.
  struct Detach {
    SubImage_data& image;
    ~Detach() { image.sliced.planes[PLANE_FLOAT] = sliced_image_t(); }
  } detach{next.image};
  next.image.flags |= SUBIMAGE_GPU_RENDERED;
  KMO_Processing_data_t nextData = data;
  nextData.generation = 51;
  const auto showNext = [&] {
    LogCapture::clear();
    w.scene.setPhoto(2, 0, &next.image, QStringLiteral("srgb"), &nextData, 0);
  };

  // Paged to on request.
  show(w);
  showNext();
  w.setZoom(0.5);
  const QImage direct = w.frame();
  EXPECT_TRUE(near(probe(direct, {-20, -20}), QColor(64, 64, 64)));

  // Drawn ahead while the first picture is shown, then paged to.
  show(w);
  ASSERT_TRUE(w.scene.prepareSpareSlot(2, &next.image, &nextData, 0));
  EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(128, 128, 128))) << "the shown picture stays on screen";
  EXPECT_FALSE(w.scene.prepareSpareSlot(1, &next.image, &nextData, 0)) << "memory mode 1 keeps no spare slot";
  showNext();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Temp tex buffer is already OK, doing swap only")));
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("GPU Generate finished")));
  EXPECT_TRUE(w.reports.isEmpty()) << w.reports.join('\n').toStdString();
  EXPECT_TRUE(w.frame() == direct);

  // A new rendering of the next picture after it was drawn ahead (another
  // exposure) is drawn again, not swapped in from the spare slot.
  show(w);
  ASSERT_TRUE(w.scene.prepareSpareSlot(2, &next.image, &nextData, 0));
  nextData.generation = 52;
  nextData.exposureScale = 2.0f;
  showNext();
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("doing swap only")));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Generate finished true")));
  EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(128, 128, 128)));
}

// Emptying the scene (a cleared window, GL released for sleep) gives every
// texture back, the raw float planes' too: the same planes shown again are
// uploaded anew and rendered as before.
TEST_F(SceneRawPhotoTest, EmptiedTexturesIncludeTheFloatPlanesWhichAreUploadedAgain) {
  SceneWindow& w = rawWindow();
  const auto isTexture = [&](unsigned name) {
    w.widget->makeCurrent();
    const bool alive = w.widget->context()->functions()->glIsTexture(name);
    w.widget->doneCurrent();
    return alive;
  };
  const struct {
    const char* name;
    std::function<void()> empty;
  } ways[] = {
      {"unload", [&] { w.scene.unloadTextures(); }},
      {"release and initialise GL again",
       [&] {
         w.scene.deinitGL();
         ASSERT_TRUE(w.scene.initGL(false, 0, funcs, true, false, 0, false, nullptr, nullptr, nullptr).isEmpty());
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    show(w);
    ASSERT_TRUE(w.reports.isEmpty()) << w.reports.join('\n').toStdString();
    w.setZoom(0.5);
    ASSERT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(128, 128, 128)));
    ASSERT_NE(w.scene.floatTexture, nullptr);
    ASSERT_FALSE(w.scene.floatTexture->current.isEmpty());
    const unsigned floatName = w.scene.floatTexture->current.first().name;
    ASSERT_TRUE(isTexture(floatName));

    way.empty();
    EXPECT_TRUE(w.scene.floatTexture->current.isEmpty());
    EXPECT_FALSE(isTexture(floatName)) << "the float tile's texture is deleted";
    EXPECT_FALSE(w.scene.texturesValid);
    const int grey = block.backgroundGrey;
    EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(grey, grey, grey))) << "nothing is drawn until the next image";

    show(w);
    EXPECT_FALSE(LogCapture::contains(QStringLiteral("Skipping Float textures update")));
    EXPECT_TRUE(LogCapture::contains(QStringLiteral("GPU Generate finished true")));
    EXPECT_TRUE(near(probe(w.frame(), {-20, -20}), QColor(128, 128, 128)));
  }
}

// Exposure marks the processor made on the CPU are uploaded beside the GPU
// rendering: once for each mark plane, whatever renderings of the same
// planes follow, and again when the marks change.
TEST_F(SceneRawPhotoTest, MarksMadeOnTheCPUAreUploadedOncePerMarkPlane) {
  SceneWindow& w = rawWindow();
  data.flags = KIND_BAYER3;
  const auto expectShownMarks = [&] {
    const KMO_Texture* marks = w.scene.markTextures.value(w.scene.currentSlot);
    ASSERT_NE(marks, nullptr);
    const sliced_image_t& plane = image.image.sliced.planes[PLANE_CODES];
    EXPECT_TRUE(marks->sameGeneration(plane));
    ASSERT_EQ(marks->current.size(), plane.slices.size());
    const QImage texels = w.textureTile(marks, 0);
    const data_slice_t& slice = plane.slices.first();
    ASSERT_EQ(texels.width(), slice.size);
    EXPECT_EQ(std::memcmp(texels.constBits(), slice.data, size_t(slice.size) * slice.size * 4), 0);
  };
  QImage marks = fourQuadrants(200, 160);
  image.setMarks(marks);
  show(w);
  ASSERT_TRUE(w.reports.isEmpty()) << w.reports.join('\n').toStdString();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("OEUE textures uploaded true")));
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("OEUE textures generated on GPU")));
  expectShownMarks();
  EXPECT_EQ(w.bindingsLeft(), QString());

  // Another rendering of the same planes keeps the uploaded marks.
  data.generation = 42;
  data.exposureScale = 1.5f;
  show(w);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Skipping OEUE update: same generation")));
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("OEUE textures uploaded")));
  EXPECT_EQ(w.scene.sharpTextures.value(w.scene.currentSlot)->generation, 42u);
  expectShownMarks();

  marks.fill(QColor(10, 20, 30));
  image.setMarks(marks);
  show(w);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("OEUE textures uploaded true")));
  expectShownMarks();
  EXPECT_EQ(w.bindingsLeft(), QString());
}

TEST_F(SceneRawPhotoTest, DataNoVariantTakesIsRefused) {
  SceneWindow& w = rawWindow();
  data.gpuCaps = KIND_OTHER_PATTERN;
  show(w);
  ASSERT_EQ(w.reports.size(), 1);
  EXPECT_EQ(w.reports.first().toStdString(),
            "File display: GPU processing requested, but no capable code for current data type");
  EXPECT_FALSE(w.scene.texturesValid);
}

}  // namespace
}  // namespace kmo::test
