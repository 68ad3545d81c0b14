// The anisotropic-filtering test: the test image drawn plainly and through
// the identity grading map must agree on a driver that filters as asked.
#include <QCoreApplication>
#include <QSignalSpy>

#include "render/aniso_test_data.h"
#include "render/base/transform_buf.h"
#include "tests/render/gl/scene_fixture.h"

namespace kmo::test {
namespace {

class SceneAnisoTest : public SceneTest {};

TEST_F(SceneAnisoTest, ADriverThatFiltersAsAskedPasses) {
  SceneWindow& w = window();
  w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("zero"), true);
  QSignalSpy warned(&w.scene, &KMO_Scene::ev_warn_aniso);
  w.scene.executeAnisoTest();
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << "the test leaves no context current";
  const unsigned texture = anisoTestData.testTexture;
  EXPECT_NE(texture, 0u);
  EXPECT_EQ(anisoTestData.plainRender.size(), QSize(300, 200));
  EXPECT_EQ(anisoTestData.gradedRender.size(), QSize(300, 200));
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("ANISO compare"))) << "the compare is queued";
  QCoreApplication::processEvents();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("ANISO compare passed OK")))
      << LogCapture::lines().join('\n').toStdString();
  EXPECT_EQ(warned.count(), 0);
  // The test leaves nothing bound, and its test image samples linearly,
  // clamped, from its one level.
  EXPECT_EQ(w.bindingsLeft(), QString());
  EXPECT_EQ(w.samplingOf(texture), SceneWindow::linearClampedOneLevel());
  // The renders show the test image: a bright top row and a dark bottom.
  const QImage& plain = anisoTestData.plainRender;
  EXPECT_GT(qGray(plain.pixel(150, 2)), 200);
  EXPECT_LT(qGray(plain.pixel(150, 197)), 40);

  // A second run keeps the texture and the quad.
  w.scene.executeAnisoTest();
  EXPECT_EQ(anisoTestData.testTexture, texture);
  EXPECT_EQ(anisoTestData.vertices.size(), 6);
  EXPECT_EQ(anisoTestData.texCoords.size(), 6);
  QCoreApplication::processEvents();

  // Giving up GL forgets the texture.
  w.scene.deinitGL();
  EXPECT_EQ(anisoTestData.testTexture, 0u);
}

TEST_F(SceneAnisoTest, WithoutTheZeroMapBothRendersArePlain) {
  SceneWindow& w = window();
  w.scene.executeAnisoTest();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("Test grading texture not exists")));
  QCoreApplication::processEvents();
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("ANISO compare passed OK")));
  w.scene.deinitGL();
}

TEST_F(SceneAnisoTest, OnlyTheGradedRenderGoesThroughTheZeroMap) {
  SceneWindow& w = window();
  // A "zero" map that is no identity: everything it grades comes out teal.
  transform_buf_t teal(16, 16);
  fillGradingMap(teal, QColor(30, 160, 150));
  w.scene.setColorGradingMap(&teal, QStringLiteral("zero"), true);
  QSignalSpy warned(&w.scene, &KMO_Scene::ev_warn_aniso);
  w.scene.executeAnisoTest();
  const QImage& plain = anisoTestData.plainRender;
  const QImage& graded = anisoTestData.gradedRender;
  EXPECT_GT(qGray(plain.pixel(150, 2)), 200) << "the plain render is the test image";
  EXPECT_LT(qGray(plain.pixel(150, 197)), 40);
  for (const QPoint& at : {QPoint(150, 2), QPoint(150, 197), QPoint(10, 100)}) {
    const QRgb pixel = graded.pixel(at);
    EXPECT_TRUE(std::abs(qRed(pixel) - 30) <= 4 && std::abs(qGreen(pixel) - 160) <= 4 &&
                std::abs(qBlue(pixel) - 150) <= 4)
        << at.x() << "," << at.y() << " " << std::hex << pixel;
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(warned.count(), 1) << "the renders differ";
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("ANISO compare passed OK")));
  w.scene.deinitGL();
}

// Two 300 x 200 renders that differ in `count` pixels by (11, 10, 10) and in
// every other pixel by (10, 10, 10), which counts as equal.
void setRenders(int count) {
  QImage plain(300, 200, QImage::Format_RGB888);
  plain.fill(QColor(100, 100, 100));
  QImage graded(300, 200, QImage::Format_RGB888);
  graded.fill(QColor(110, 110, 110));
  for (int i = 0; i < count; ++i) graded.setPixel(i % 300, i / 300, qRgb(111, 110, 110));
  anisoTestData.plainRender = plain;
  anisoTestData.gradedRender = graded;
}

TEST_F(SceneAnisoTest, MoreThanOnePercentOfDifferingPixelsWarns) {
  SceneWindow& w = window();
  QSignalSpy warned(&w.scene, &KMO_Scene::ev_warn_aniso);
  const std::pair<int, bool> cases[] = {{0, false}, {600, false}, {601, true}};
  for (const auto& [count, warns] : cases) {
    SCOPED_TRACE(count);
    setRenders(count);
    EXPECT_EQ(kmo_anisoDifferingPixels(anisoTestData.plainRender, anisoTestData.gradedRender), count);
    warned.clear();
    LogCapture::clear();
    w.scene.runCompareTest();
    EXPECT_EQ(warned.count(), warns ? 1 : 0);
    EXPECT_EQ(LogCapture::contains(QStringLiteral("ANISO compare passed OK")), !warns);
  }
  // Renders of different sizes end the comparison without a word.
  anisoTestData.gradedRender = QImage(10, 10, QImage::Format_RGB888);
  warned.clear();
  LogCapture::clear();
  w.scene.runCompareTest();
  EXPECT_EQ(warned.count(), 0);
  EXPECT_FALSE(LogCapture::contains(QStringLiteral("passed OK")));
}

}  // namespace
}  // namespace kmo::test
