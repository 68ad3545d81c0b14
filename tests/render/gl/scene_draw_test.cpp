// Drawing a scene in its window: orientation, culling of tiles outside the
// view, the saved frame, and what is drawn when GL or the image is gone.
#include <functional>

#include "tests/render/gl/scene_fixture.h"

#include <QOpenGLShaderProgram>

#include <array>

#include "processing/kmo_processing_data.h"
#include "render/base/transform_buf.h"
#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_shared_block.h"
#include "render/shader_props.h"
#include "tests/support/processing/slice_fixtures.h"

namespace kmo::test {
namespace {

class SceneDrawTest : public SceneTest {
 protected:
  void show(SceneWindow& w, SceneImage& image, int orientation = 1) {
    w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0);
    w.scene.setOrientationAndFrame(orientation);
  }
  QColor background() const { return QColor(block.backgroundGrey, block.backgroundGrey, block.backgroundGrey); }

  KMO_Processing_data_t processing;
};

TEST_F(SceneDrawTest, QuadrantsTurnAsTheOrientationSays) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));  // 2 x 1 tiles
  // Quadrant shown at the top left, top right, bottom right and bottom left
  // of the window (indexes into quadrantColors).
  struct Case {
    int orientation;
    int shown[4];
  };
  const Case cases[] = {{1, {0, 1, 2, 3}}, {3, {2, 3, 0, 1}}, {6, {3, 0, 1, 2}}, {8, {1, 2, 3, 0}}};
  const QPoint probes[4] = {{-50, -50}, {50, -50}, {50, 50}, {-50, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.orientation);
    show(w, image, c.orientation);
    w.setZoom(0.4);
    const QImage frame = w.frame();
    for (int q = 0; q < 4; ++q) {
      SCOPED_TRACE(q);
      const QRgb pixel = probe(frame, probes[q]);
      EXPECT_TRUE(near(pixel, quadrantColors[c.shown[q]])) << std::hex << pixel;
    }
    EXPECT_TRUE(near(frame.pixel(5, 5), background())) << "outside the image";
  }
}

// The exposure marks the image carries show on screen at the marks'
// opacity: a channel whose level lies above its over-exposure threshold is
// taken out of the colour, one below its under-exposure threshold raised
// to the opacity; at opacity 0 the colours are the image's own.
TEST_F(SceneDrawTest, TheImagesExposureMarksShowAtTheMarksOpacity) {
  SceneWindow& w = window();
  QImage grey(400, 300, QImage::Format_RGBA8888);
  grey.fill(QColor(128, 128, 128));
  QImage levels(400, 300, QImage::Format_RGBA8888);
  // Red over, both greens between, blue under.
  levels.fill(QColor(255, 128, 0, 128));
  SceneImage image(grey, levels);
  show(w, image);
  w.setZoom(0.5);
  w.scene.activeOELevels = {0.9f, 0.9f, 0.9f, 0.9f};
  w.scene.activeUELevels = {0.1f, 0.1f, 0.1f, 0.1f};
  w.scene.setChannelMask(CHANNEL_RGB);
  const struct {
    float opacity;
    QColor shown;
  } cases[] = {{1.0f, QColor(0, 128, 255)}, {0.0f, QColor(128, 128, 128)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.opacity);
    block.exposureMarkOpacity = c.opacity;
    const QRgb pixel = probe(w.frame(), {0, 0});
    EXPECT_TRUE(near(pixel, c.shown)) << std::hex << pixel;
  }
  block.exposureMarkOpacity = 1.0f;
}

TEST_F(SceneDrawTest, AZoomedInViewDrawsOnlyTheTilesItSees) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));
  show(w, image);
  w.setZoom(0.5);
  LogCapture::clear();
  w.frame();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("frame finished 2 out of 2 drawn")));
  w.setZoom(4.0);
  LogCapture::clear();
  const QImage frame = w.frame();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("frame finished 1 out of 2 drawn")))
      << LogCapture::lines().join('\n').toStdString();
  EXPECT_TRUE(near(probe(frame, {-20, -20}), quadrantColors[0]));
  EXPECT_TRUE(near(probe(frame, {20, 20}), quadrantColors[2]));
}

// A layout turned by 45 degrees shows the picture turned: the tiles drawn
// are the ones under the turned view. Near the right edge, left of the turn
// point's diagonal, the view sees the seam between the two tiles, though the
// unturned view lies inside the right tile alone.
TEST_F(SceneDrawTest, ATurnedLayoutDrawsTheTilesUnderTheTurnedView) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));  // 2 x 1 tiles
  const struct {
    float angle;
    const char* drawn;
  } cases[] = {{0.0f, "frame finished 1 out of 2 drawn"}, {45.0f, "frame finished 2 out of 2 drawn"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    image.image.sliced.descr.angle = c.angle;
    show(w, image);
    w.view.setTransform(QTransform::fromScale(16, 16));
    w.view.centerOn(560, 0);
    LogCapture::clear();
    w.frame();
    EXPECT_TRUE(LogCapture::contains(QString::fromLatin1(c.drawn))) << LogCapture::lines().join('\n').toStdString();
  }
}

TEST_F(SceneDrawTest, TheAreaWindowIsCappedAtSixteenTexels) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));
  w.scene._selectShader(2, 3, 0, 1);  // bicubic upsampling, area downsampling: mode 5
  ASSERT_EQ(w.scene.currentShader, 5);
  show(w, image);
  QOpenGLShaderProgram* program = w.scene.shaders[5]->program;
  struct Case {
    double zoom;
    float diameter;
  };
  for (const Case& c : {Case{0.5, 2.0f}, Case{0.1, 10.0f}, Case{0.02, 16.0f}, Case{0.001, 16.0f}}) {
    SCOPED_TRACE(c.zoom);
    w.setZoom(c.zoom);
    w.frame();
    w.widget->makeCurrent();
    GLfloat diameter = 0;
    w.widget->context()->functions()->glGetUniformfv(program->programId(),
                                                      program->uniformLocation("area_diameter"), &diameter);
    w.widget->doneCurrent();
    EXPECT_NEAR(diameter, c.diameter, 1e-3);
  }
}

// The resampling uniforms of every frame follow that frame's zoom alone: a
// median or area downsampling of one frame never carries over into a
// magnified frame after it, nor the other way round.
TEST_F(SceneDrawTest, EachFramesResamplingUniformsFollowItsOwnZoom) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));
  struct Step {
    double zoom;
    float bicubic, median, area, shaderZoom;  // -1: not looked at
  };
  const struct {
    const char* what;
    int resample, downsample;
    std::vector<Step> steps;
  } cases[] = {
      {"median downsampling", 0, 2, {{0.5, 0, 1, 0, 0.5f}, {2.0, 0, 0, -1, 1.0f}, {0.5, 0, 1, 0, 0.5f}, {1.0, 0, 0, -1, 1.0f}}},
      {"bicubic, area downsampling", 2, 3, {{0.5, 1, 0, 1, 0.5f}, {2.0, 1, 0, -1, 2.0f}, {0.25, 1, 0, 1, 0.25f}}},
      {"bicubic, median downsampling", 2, 2, {{0.5, 1, 1, 0, 0.5f}, {3.0, 1, 0, -1, 3.0f}, {0.5, 1, 1, 0, 0.5f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    w.scene._selectShader(c.resample, c.downsample, 0, 0);
    show(w, image);
    QOpenGLShaderProgram* program = w.scene.shaders[w.scene.currentShader]->program;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.zoom);
      w.setZoom(step.zoom);
      w.frame();
      w.widget->makeCurrent();
      const auto uniform = [&](const char* name) {
        const int location = program->uniformLocation(name);
        GLfloat value = -2;
        if (location >= 0) w.widget->context()->functions()->glGetUniformfv(program->programId(), location, &value);
        return value;
      };
      const std::pair<const char*, float> expected[] = {
          {"use_bicubic", step.bicubic}, {"use_median", step.median}, {"use_area", step.area}, {"zoom", step.shaderZoom}};
      // (A uniform the mode's program never reads is not there to look at.)
      for (const auto& [name, value] : expected)
        if (value >= 0 && program->uniformLocation(name) >= 0) EXPECT_NEAR(uniform(name), value, 1e-4) << name;
      EXPECT_GE(program->uniformLocation(c.downsample == 2 ? "use_median" : "use_area"), 0);
      w.widget->doneCurrent();
    }
  }
}

// A focus-peaking frame gives its program the shared block's peaking
// state as it stands at that frame: the opacity, each kind of mark on or
// off, the marker colours (an index past the table takes its last colour),
// and the frame's own opacity, exposure thresholds and texture edge.
TEST_F(SceneDrawTest, AFocusPeakingFrameTakesThePeakingStateOfItsMoment) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));
  w.scene._selectShader(0, 0, SHADER_CAP_EDGE_DETAIL, 1);
  show(w, image);
  w.setZoom(0.5);
  QOpenGLShaderProgram* program = w.scene.shaders[w.scene.currentShader]->program;
  ASSERT_GE(program->uniformLocation("use_edge"), 0);
  block.markerColors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  block.focusPeakOpacity = 0.6f;
  w.scene.oeLevels = {0.9f, 0.8f, 0.7f, 0.6f};
  w.scene.ueLevels = {0.1f, 0.2f, 0.3f, 0.4f};
  const struct {
    int flags, edgeIndex, detailIndex;
    float edge, detail;
    QVector4D edgeColour, detailColour;
  } cases[] = {
      {DISPLAY_FLAG_EDGES, 1, 99, 1, 0, {0, 1, 0, 1}, {0, 0, 1, 1}},
      {DISPLAY_FLAG_DETAILS, -3, 0, 0, 1, {1, 0, 0, 1}, {1, 0, 0, 1}},
      {DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS, 2, 1, 1, 1, {0, 0, 1, 1}, {0, 1, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flags);
    block.displayFlags = c.flags;
    block.edgeColorIndex = c.edgeIndex;
    block.detailColorIndex = c.detailIndex;
    w.frame();
    w.widget->makeCurrent();
    QOpenGLFunctions* f = w.widget->context()->functions();
    const auto read = [&](const char* name, int count) {
      std::array<GLfloat, 4> value = {-2, -2, -2, -2};
      const int location = program->uniformLocation(name);
      if (location >= 0) f->glGetUniformfv(program->programId(), location, value.data());
      return QVector4D(value[0], count > 1 ? value[1] : 0, count > 2 ? value[2] : 0, count > 3 ? value[3] : 0);
    };
    EXPECT_FLOAT_EQ(read("fpopacity", 1).x(), 0.6f);
    EXPECT_EQ(read("use_edge", 1).x(), c.edge);
    EXPECT_EQ(read("use_detail", 1).x(), c.detail);
    EXPECT_EQ(read("edgeColor", 4), c.edgeColour);
    EXPECT_EQ(read("detailColor", 4), c.detailColour);
    if (program->uniformLocation("alphaop") >= 0) EXPECT_FLOAT_EQ(read("alphaop", 1).x(), 1.0f);
    if (program->uniformLocation("oe") >= 0) EXPECT_EQ(read("oe", 4), QVector4D(0.9f, 0.8f, 0.7f, 0.6f));
    if (program->uniformLocation("ue") >= 0) EXPECT_EQ(read("ue", 4), QVector4D(0.1f, 0.2f, 0.3f, 0.4f));
    if (program->uniformLocation("textureSize") >= 0) EXPECT_FLOAT_EQ(read("textureSize", 1).x(), 1024.0f);
    w.widget->doneCurrent();
  }
}

TEST_F(SceneDrawTest, SavedFramesAreAtMost4096OnTheLongerSide) {
  SceneWindow& w = window();
  struct Case {
    int width, height;
    QSize saved;
  };
  for (const Case& c : {Case{1500, 1000, {4096, 2730}}, Case{1000, 1500, {2730, 4096}}, Case{1000, 1000, {4096, 4096}},
                        Case{4096, 1, {4096, 1}}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    SceneImage image(fourQuadrants(c.width, c.height));
    show(w, image);
    const QImage saved = w.scene.saveFrameToBuffer();
    ASSERT_EQ(saved.size(), c.saved);
    if (c.height < 2) continue;  // a row: no quadrants to tell apart
    const int dx = saved.width() / 4, dy = saved.height() / 4;
    EXPECT_TRUE(near(saved.pixel(dx, dy), quadrantColors[0]));
    EXPECT_TRUE(near(saved.pixel(3 * dx, dy), quadrantColors[1]));
    EXPECT_TRUE(near(saved.pixel(3 * dx, 3 * dy), quadrantColors[2]));
    EXPECT_TRUE(near(saved.pixel(dx, 3 * dy), quadrantColors[3]));
  }
  w.scene.setNoImage();
  EXPECT_TRUE(w.scene.saveFrameToBuffer().isNull());
}

// A saved frame is the image alone, edge to edge, ungraded and without the
// display's marks, whatever the window shows; the window's grading and
// display flags are back afterwards.
TEST_F(SceneDrawTest, ASavedFrameIsTheUngradedImageEdgeToEdge) {
  SceneWindow& w = window();
  // A map that grades everything teal, installed for the image's profile.
  transform_buf_t teal(16, 16);
  fillGradingMap(teal, QColor(30, 160, 150));
  w.scene.setColorGradingMap(&teal, QStringLiteral("srgb"), true);
  block.gradingEnabled = true;
  SceneImage image(fourQuadrants(1500, 1000));
  show(w, image);
  w.setZoom(0.4);
  EXPECT_TRUE(near(probe(w.frame()), QColor(30, 160, 150), 4)) << "the window shows the image graded";
  // Focus peaking at full opacity: the window shows the marks alone, black
  // inside the quadrants.
  w.scene._selectShader(0, 0, SHADER_CAP_EDGE_DETAIL, 1);
  block.displayFlags = 0x40 | 0x80;
  block.focusPeakOpacity = 1.0f;
  EXPECT_TRUE(near(probe(w.frame()), QColor(0, 0, 0), 4)) << "the window shows the marks";
  const QImage saved = w.scene.saveFrameToBuffer();
  ASSERT_EQ(saved.size(), QSize(4096, 2730));
  const struct {
    QPoint at;
    int quadrant;
  } corners[] = {{{0, 0}, 0}, {{4095, 0}, 1}, {{4095, 2729}, 2}, {{0, 2729}, 3}, {{1024, 682}, 0}};
  for (const auto& c : corners)
    EXPECT_TRUE(near(saved.pixel(c.at), quadrantColors[c.quadrant])) << c.at.x() << "," << c.at.y();
  EXPECT_TRUE(block.gradingEnabled);
  EXPECT_EQ(block.displayFlags, 0x40 | 0x80);
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
  block.focusPeakOpacity = 0.0f;
  block.displayFlags = 0;
}

TEST_F(SceneDrawTest, AfterDeinitGLOnlyTheBackgroundIsDrawnUntilTheNextImage) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));
  show(w, image);
  w.setZoom(0.4);
  ASSERT_TRUE(near(probe(w.frame(), {-50, -50}), quadrantColors[0]));

  w.scene.deinitGL();
  EXPECT_FALSE(w.scene.texturesValid);
  // Asleep: the image cannot be set, and says so.
  const int slot = w.scene.currentSlot;
  w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0);
  ASSERT_EQ(w.reports.size(), 1);
  EXPECT_EQ(w.reports.first(), QStringLiteral("File display: OpenGL deactivated due to sleep, cannot setPhoto"));
  EXPECT_EQ(w.scene.currentSlot, slot);
  EXPECT_TRUE(near(probe(w.frame(), {-50, -50}), background()));

  // Awake again: the background until an image is set.
  EXPECT_TRUE(w.scene.initGL(false, 0, funcs, false, false, 0, false, nullptr, nullptr, nullptr).isEmpty());
  for (int q = 0; q < 4; ++q) {
    const QImage frame = w.frame();
    EXPECT_TRUE(near(probe(frame, {q % 2 ? 50 : -50, q / 2 ? 50 : -50}), background()));
  }
  w.scene.emptyScreen();
  EXPECT_TRUE(near(probe(w.frame(), {-50, -50}), background()));
  show(w, image);
  w.setZoom(0.4);
  EXPECT_TRUE(near(probe(w.frame(), {-50, -50}), quadrantColors[0]));
}

TEST_F(SceneDrawTest, ACleanedSceneDrawsOnlyTheBackground) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(1200, 800));
  show(w, image);
  w.setZoom(0.4);
  w.scene.cleaned = 1;
  LogCapture::clear();
  EXPECT_TRUE(near(probe(w.frame(), {-50, -50}), background()));
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("scene explicitly cleaned")));
}

TEST_F(SceneDrawTest, RefusedImagesReachTheReporter) {
  SceneWindow& w = window();
  SceneImage empty(fourQuadrants(100, 100));
  empty.image.sliced.planes[PLANE_RGBA].slices.clear();
  w.scene.setPhoto(2, 0, &empty.image, QStringLiteral("srgb"), &processing, 0);

  SceneImage gpu(fourQuadrants(100, 100));
  OwnedSlice floats(1024, PIXEL_FLOAT1);
  gpu.image.flags |= SUBIMAGE_GPU_RENDERED;
  gpu.image.sliced.planes[PLANE_FLOAT].slices << *floats;
  processing.gpuCaps = KIND_BAYER3;
  w.scene.setPhoto(2, 0, &gpu.image, QStringLiteral("srgb"), &processing, 0);
  gpu.image.sliced.planes[PLANE_FLOAT].slices.clear();

  EXPECT_EQ(w.reports, (QStringList{"File display: Empty data passed to setPhoto. Contact program vendor",
                                    "File display: GPU processing requested, but no capable code for current data type"}));
  EXPECT_FALSE(w.scene.imageShown);
}

// Whatever fade the scene held, each image set, shown or refused, leaves it
// fully opaque: the next frame draws the picture at its own colours.
TEST_F(SceneDrawTest, EverySetImageLeavesTheSceneFullyOpaque) {
  SceneWindow& w = window();
  SceneImage image(fourQuadrants(400, 300));
  SceneImage empty(fourQuadrants(100, 100));
  empty.image.sliced.planes[PLANE_RGBA].slices.clear();
  SceneImage gpu(fourQuadrants(100, 100));
  OwnedSlice floats(1024, PIXEL_FLOAT1);
  gpu.image.flags |= SUBIMAGE_GPU_RENDERED;
  gpu.image.sliced.planes[PLANE_FLOAT].slices << *floats;
  KMO_Processing_data_t raw;
  raw.gpuCaps = KIND_BAYER3;
  const struct {
    const char* name;
    std::function<void()> set;
  } images[] = {
      {"shown", [&] { w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0); }},
      {"empty", [&] { w.scene.setPhoto(2, 0, &empty.image, QStringLiteral("srgb"), &processing, 0); }},
      {"no variant for its data", [&] { w.scene.setPhoto(2, 0, &gpu.image, QStringLiteral("srgb"), &raw, 0); }},
      {"asleep",
       [&] {
         w.scene.deinitGL();
         w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0);
         ASSERT_TRUE(w.scene.initGL(false, 0, funcs, false, false, 0, false, nullptr, nullptr, nullptr).isEmpty());
       }},
  };
  for (const auto& c : images) {
    SCOPED_TRACE(c.name);
    w.scene.alpha = 0.3f;
    c.set();
    EXPECT_EQ(w.scene.alpha, 1.0f);
  }
  gpu.image.sliced.planes[PLANE_FLOAT].slices.clear();
  w.scene.alpha = 0.3f;
  show(w, image);
  w.setZoom(0.5);
  EXPECT_TRUE(near(probe(w.frame(), {-50, -50}), quadrantColors[0])) << "drawn opaque";
}

}  // namespace
}  // namespace kmo::test
