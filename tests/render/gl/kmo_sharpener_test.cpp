// The on-screen sharpener: its blur kernels, its programs and buffers, and
// what it does to an edge on screen.
#include "render/kmo_sharpener.h"

#include <QOpenGLFramebufferObject>
#include <cmath>
#include <memory>

#include "processing/kmo_processing_data.h"
#include "render/kmo_sharpen_shader.h"
#include "tests/render/gl/scene_fixture.h"

namespace kmo::test {
namespace {

float kernelSum(const kmo_blur_kernel_t& k) {
  float sum = k.weights[0];
  for (int i = 1; i < k.pairs; ++i) sum += 2.0f * k.weights[i];
  return sum;
}

TEST(SharpenerKernel, TapsWeightsAndOffsetsFollowTheRadius) {
  struct Case {
    float sigma;
    int taps, pairs;
    std::vector<float> weights, offsets;  // the leading ones to check
  };
  const Case cases[] = {
      {1.0f, 4, 3, {0.39905f, 0.29604f, 0.00443f}, {0.0f, 1.18243f, 3.0f}},
      {2.0f, 7, 4, {0.19968f, 0.29732f, 0.09185f, 0.01099f}, {0.0f, 1.40733f, 3.29421f, 5.20181f}},
      {7.0f, 22, 12, {}, {}},
      {0.1f, 2, 2, {1.0f}, {0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sigma);
    const kmo_blur_kernel_t k = KMO_Sharpener::kernel(c.sigma);
    EXPECT_EQ(k.taps, c.taps);
    EXPECT_EQ(k.pairs, c.pairs);
    for (size_t i = 0; i < c.weights.size(); ++i) EXPECT_NEAR(k.weights[i], c.weights[i], 2e-5) << i;
    for (size_t i = 0; i < c.offsets.size(); ++i) EXPECT_NEAR(k.offsets[i], c.offsets[i], 2e-5) << i;
    EXPECT_NEAR(kernelSum(k), 1.0f, 1e-5);
  }
}

TEST(SharpenerKernel, BuffersArePowersOfTwoAboveTheSize) {
  const std::pair<int, int> cases[] = {{1024, 2048}, {1023, 1024}, {1000, 1024}, {0, 2},
                                       {1, 2},       {32768, 65536}, {70000, 65536}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(KMO_Sharpener::npot(n), expected) << n;
}

// A vertical edge: dark grey on the left, light grey on the right.
QImage stepEdge(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA8888);
  image.fill(QColor(60, 60, 60));
  QPainter painter(&image);
  painter.fillRect(width / 2, 0, width - width / 2, height, QColor(180, 180, 180));
  return image;
}

class SharpenerTest : public SceneTest {
 protected:
  // The sharpener of a window's scene set up with its context current.
  void setup(SceneWindow& w, float sigma1, float amount1, float sigma2 = -1.0f, float amount2 = 0.0f) {
    w.widget->makeCurrent();
    w.scene.sharpener.setupSharpener(&caps, sigma1, amount1, sigma2, amount2, &w.scene);
    w.widget->doneCurrent();
  }
  // The step edge shown unsharpened at 100 %: the frame, its middle row and
  // the edge's column there (the first light pixel).
  struct ShownEdge {
    QImage plain;
    int y = 0, edge = -1;
  };
  ShownEdge showEdge(SceneWindow& w) {
    edgeImage = std::make_unique<SceneImage>(stepEdge(400, 300));
    w.scene.setPhoto(2, 0, &edgeImage->image, QStringLiteral("srgb"), &processing, 0);
    w.scene.setOrientationAndFrame(1);
    w.setZoom(1.0);
    ShownEdge shown;
    shown.plain = w.frame();
    shown.y = shown.plain.height() / 2;
    for (int x = 1; x < shown.plain.width(); ++x)
      if (qRed(shown.plain.pixel(x, shown.y)) > 120 && qRed(shown.plain.pixel(x - 1, shown.y)) < 120) shown.edge = x;
    return shown;
  }
  // The tap-pair count a blur program was linked for (the length of its
  // weight array), -1 for none.
  static int compiledRadius(SceneWindow& w, const KMO_SharpenShader* program) {
    if (!program) return -1;
    w.widget->makeCurrent();
    QOpenGLFunctions* f = w.widget->context()->functions();
    GLint count = 0;
    f->glGetProgramiv(program->programId(), GL_ACTIVE_UNIFORMS, &count);
    int radius = -1;
    for (GLint i = 0; i < count; ++i) {
      char name[64] = {};
      GLsizei length = 0;
      GLint size = 0;
      GLenum type = 0;
      f->glGetActiveUniform(program->programId(), GLuint(i), sizeof(name), &length, &size, &type, name);
      if (QByteArray(name, length).startsWith("weights")) radius = size;
    }
    w.widget->doneCurrent();
    return radius;
  }
  KMO_Processing_data_t processing;
  std::unique_ptr<SceneImage> edgeImage;
};

TEST_F(SharpenerTest, ProgramsAreBuiltOnceAndANewRadiusGetsItsOwnWeights) {
  SceneWindow& w = window();
  KMO_Sharpener& s = w.scene.sharpener;
  setup(w, 1.0f, 1.0f);
  ASSERT_NE(s.blurPrograms[0], nullptr);
  ASSERT_NE(s.sharpenProgram, nullptr);
  EXPECT_TRUE(s.blurPrograms[0]->isLinked()) << LogCapture::lines().join('\n').toStdString();
  EXPECT_TRUE(s.sharpenProgram->isLinked());
  EXPECT_EQ(s.lastSettingIndex, 0);
  const KMO_SharpenShader* blur = s.blurPrograms[0];
  const QVector<float> before = s.weights[0];

  setup(w, 1.0f, 1.0f);
  EXPECT_EQ(s.blurPrograms[0], blur) << "same radius, same program";

  // 1.2 has the tap-pair count of 1.0: the program stays, the blur changes.
  setup(w, 1.2f, 1.0f);
  EXPECT_EQ(s.blurPrograms[0], blur);
  EXPECT_EQ(s.blurRadius[0], 3);
  EXPECT_NE(s.weights[0], before);
  const kmo_blur_kernel_t wider = KMO_Sharpener::kernel(1.2f);
  EXPECT_EQ(s.weights[0], QVector<float>(wider.weights.begin(), wider.weights.end()));

  EXPECT_EQ(compiledRadius(w, s.blurPrograms[0]), 3);
  // A first setting of more tap pairs gets a program compiled for them.
  setup(w, 2.0f, 1.0f);
  EXPECT_EQ(s.blurRadius[0], 4);
  EXPECT_EQ(compiledRadius(w, s.blurPrograms[0]), 4);
  setup(w, 1.2f, 1.0f);
  EXPECT_EQ(compiledRadius(w, s.blurPrograms[0]), 3);

  setup(w, 1.2f, 1.0f, 2.0f, 0.5f);
  EXPECT_EQ(s.lastSettingIndex, 1);
  EXPECT_EQ(s.blurRadius[1], 4);
  EXPECT_EQ(compiledRadius(w, s.blurPrograms[1]), 4);
  EXPECT_FLOAT_EQ(s.amounts[1], 0.5f);
  setup(w, 1.2f, 1.0f, -1.0f, 0.0f);
  EXPECT_EQ(s.lastSettingIndex, 0);
}

TEST_F(SharpenerTest, AWindowOf1500By900UsesBuffersOf2048By1024) {
  SceneWindow& w = window();
  KMO_Sharpener& s = w.scene.sharpener;
  setup(w, 1.0f, 1.0f);
  w.widget->makeCurrent();
  s.setupBuffers(&caps, 1500, 900);
  for (const QOpenGLFramebufferObject* buffer : s.buffers) {
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->size(), QSize(2048, 1024));
  }
  const QVector2D last = s.quadTexCoords.last();
  EXPECT_FLOAT_EQ(last.x() - 1.0f / 2048, 1499.0f / 2048);
  EXPECT_FLOAT_EQ(last.y() - 1.0f / 1024, 899.0f / 1024);
  // A smaller window keeps the larger buffers.
  QOpenGLFramebufferObject* first = s.buffers[0];
  s.setupBuffers(&caps, 800, 600);
  EXPECT_EQ(s.buffers[0], first);
  w.widget->doneCurrent();
}


TEST_F(SharpenerTest, AnEdgeOvershootsOnBothSidesAndAmountZeroLeavesItAlone) {
  SceneWindow& w = window();
  const auto [plain, y, edge] = showEdge(w);
  ASSERT_GT(edge, 10);

  setup(w, 1.0f, 1.0f);
  w.scene.sharpener.state = 0;
  const QImage sharp = w.frame();
  EXPECT_LT(qRed(sharp.pixel(edge - 1, y)), qRed(plain.pixel(edge - 1, y)) - 10) << "dark side darker";
  EXPECT_GT(qRed(sharp.pixel(edge, y)), qRed(plain.pixel(edge, y)) + 10) << "light side lighter";
  EXPECT_NEAR(qRed(sharp.pixel(edge - 10, y)), qRed(plain.pixel(edge - 10, y)), 2) << "flat parts stay";
  EXPECT_NEAR(qRed(sharp.pixel(edge + 10, y)), qRed(plain.pixel(edge + 10, y)), 2);
  EXPECT_EQ(w.bindingsLeft(), QString()) << "the sharpened frame leaves nothing bound or enabled";

  setup(w, 1.0f, 0.0f);
  const QImage unchanged = w.frame();
  for (int x : {edge - 2, edge - 1, edge, edge + 1})
    EXPECT_NEAR(qRed(unchanged.pixel(x, y)), qRed(plain.pixel(x, y)), 1) << x;
}

// The second setting sharpens with its own radius and amount: a wide
// radius darkens the dark side of an edge further out than the first
// setting's narrow one, and an amount of zero leaves the edge alone
// whatever the first setting's amount.
TEST_F(SharpenerTest, TheSecondSettingSharpensWithItsOwnRadiusAndAmount) {
  SceneWindow& w = window();
  const auto [plain, y, edge] = showEdge(w);
  ASSERT_GT(edge, 10);

  setup(w, 0.6f, 1.0f, 4.0f, 1.0f);
  w.scene.sharpener.state = 0;
  const QImage narrow = w.frame();
  w.scene.sharpener.state = 1;
  const QImage wide = w.frame();
  const int out = edge - 5;
  EXPECT_NEAR(qRed(narrow.pixel(out, y)), qRed(plain.pixel(out, y)), 2) << "the narrow radius stays at the edge";
  EXPECT_LT(qRed(wide.pixel(out, y)), qRed(plain.pixel(out, y)) - 3) << "the wide radius reaches out";

  setup(w, 0.6f, 1.0f, 4.0f, 0.0f);
  w.scene.sharpener.state = 1;
  const QImage none = w.frame();
  for (int x : {out, edge - 1, edge})
    EXPECT_NEAR(qRed(none.pixel(x, y)), qRed(plain.pixel(x, y)), 1) << x;
}

// The second setting follows a new radius as the first does: a radius of
// the same tap-pair count keeps its program and takes its own weights, one
// of another count gets its taps, and the same radius again changes nothing.
TEST_F(SharpenerTest, TheSecondSettingTakesTheWeightsAndOffsetsOfEveryNewRadius) {
  SceneWindow& w = window();
  KMO_Sharpener& s = w.scene.sharpener;
  setup(w, 1.0f, 1.0f, 2.0f, 0.5f);
  ASSERT_NE(s.blurPrograms[1], nullptr);
  const KMO_SharpenShader* blur = s.blurPrograms[1];
  const int pairs = KMO_Sharpener::kernel(2.0f).pairs;
  float samePairs = 0.0f, otherPairs = 0.0f;
  for (float sigma = 1.5f; sigma < 4.0f; sigma += 0.1f) {
    if (samePairs == 0.0f && KMO_Sharpener::kernel(sigma).pairs == pairs && sigma != 2.0f) samePairs = sigma;
    if (otherPairs == 0.0f && KMO_Sharpener::kernel(sigma).pairs != pairs) otherPairs = sigma;
  }
  ASSERT_GT(samePairs, 0.0f);
  ASSERT_GT(otherPairs, 0.0f);
  const auto weightsOf = [](float sigma) {
    const kmo_blur_kernel_t k = KMO_Sharpener::kernel(sigma);
    return QVector<float>(k.weights.begin(), k.weights.end());
  };
  for (float sigma : {samePairs, otherPairs, otherPairs}) {
    SCOPED_TRACE(sigma);
    setup(w, 1.0f, 1.0f, sigma, 0.25f);
    EXPECT_EQ(s.lastSettingIndex, 1);
    EXPECT_EQ(s.blurRadius[1], KMO_Sharpener::kernel(sigma).pairs);
    EXPECT_EQ(s.weights[1], weightsOf(sigma));
    EXPECT_FLOAT_EQ(s.amounts[1], 0.25f);
    const kmo_blur_kernel_t k = KMO_Sharpener::kernel(sigma);
    ASSERT_EQ(s.horizontalOffsets[1].size(), k.pairs);
    ASSERT_EQ(s.verticalOffsets[1].size(), k.pairs);
    for (int j = 0; j < k.pairs; ++j) {
      EXPECT_EQ(s.horizontalOffsets[1][j], QVector2D(k.offsets[j], 0)) << j;
      EXPECT_EQ(s.verticalOffsets[1][j], QVector2D(0, k.offsets[j])) << j;
    }
    if (sigma == samePairs) EXPECT_EQ(s.blurPrograms[1], blur) << "same tap pairs, same program";
    EXPECT_EQ(compiledRadius(w, s.blurPrograms[1]), k.pairs);
  }
  EXPECT_EQ(s.weights[0], weightsOf(1.0f)) << "the first setting is left alone";
}

}  // namespace
}  // namespace kmo::test
