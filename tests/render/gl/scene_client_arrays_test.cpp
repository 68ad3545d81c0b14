// The drivers that need "GPUCompatibilityMode3" 2 or 3 get the scene's
// vertices from client memory instead of buffer objects: a frame, its
// sharpened form and the filtering test must come out as the buffer way
// draws them.
#include <QCoreApplication>
#include <QSignalSpy>

#include "processing/kmo_processing_data.h"
#include "render/aniso_test_data.h"
#include "tests/render/gl/scene_fixture.h"

namespace scene_client_arrays_test {
namespace {

using kmo::test::fourQuadrants;
using kmo::test::near;
using kmo::test::probe;
using kmo::test::quadrantColors;
using kmo::test::SceneImage;
using kmo::test::SceneWindow;

class ClientArraysTest : public kmo::test::SceneTest {
 protected:
  void SetUp() override {
    if (coreContext()) GTEST_SKIP() << "client memory arrays need a compatibility context";
  }
  // The frame drawn with vertices in buffer objects (mode 1) and from
  // client memory (mode 3), the client way first: the attribute state the
  // buffer way leaves must not stand in for what the client way sets.
  std::pair<QImage, QImage> bothWays(SceneWindow& w) {
    caps.setCompatibilityMode(3);
    const QImage client = w.frame();
    caps.setCompatibilityMode(1);
    const QImage buffered = w.frame();
    return {buffered, client};
  }
  static int differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return -1;
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x) count += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF);
    return count;
  }
};

TEST_F(ClientArraysTest, FramesSharpenedFramesAndTheFilteringTestMatchTheBufferWay) {
  SceneWindow& w = window();
  KMO_Processing_data_t processing;
  SceneImage image(fourQuadrants(1200, 800));
  w.scene.setPhoto(2, 0, &image.image, QStringLiteral("srgb"), &processing, 0);
  w.scene.setOrientationAndFrame(6);
  w.setZoom(0.4);

  const auto [buffered, client] = bothWays(w);
  EXPECT_EQ(differing(buffered, client), 0);
  EXPECT_TRUE(near(probe(client, {-50, -50}), quadrantColors[3])) << "the image, turned";
  EXPECT_TRUE(near(probe(client, {50, -50}), quadrantColors[0]));

  // Sharpened: the off-screen pass draws its quad from client memory too.
  w.widget->makeCurrent();
  w.scene.sharpener.setupSharpener(&caps, 2.0f, 1.0f, -1.0f, 0.0f, &w.scene);
  w.widget->doneCurrent();
  w.scene.sharpener.state = 0;
  const auto [sharpBuffered, sharpClient] = bothWays(w);
  EXPECT_GT(differing(buffered, sharpBuffered), 0) << "the sharpening shows at the quadrants' edges";
  EXPECT_EQ(differing(sharpBuffered, sharpClient), 0);
  EXPECT_EQ(w.bindingsLeft(), QString());

  // The filtering test draws its quad from client memory and passes.
  w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("zero"), true);
  QSignalSpy warned(&w.scene, &KMO_Scene::ev_warn_aniso);
  caps.setCompatibilityMode(3);
  w.scene.executeAnisoTest();
  caps.setCompatibilityMode(1);
  EXPECT_GT(qGray(anisoTestData.plainRender.pixel(150, 2)), 200) << "the test image was drawn";
  EXPECT_LT(qGray(anisoTestData.plainRender.pixel(150, 197)), 40);
  EXPECT_EQ(w.bindingsLeft(), QString());
  QCoreApplication::processEvents();
  EXPECT_EQ(warned.count(), 0);
  EXPECT_TRUE(LogCapture::contains(QStringLiteral("ANISO compare passed OK")));
  w.scene.deinitGL();
}

}  // namespace
}  // namespace scene_client_arrays_test
