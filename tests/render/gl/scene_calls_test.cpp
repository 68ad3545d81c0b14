// Every public scene call that does GL work of its own, one after the other
// as a window meets them (an image shown, paged ahead, copied, released):
// each leaves no context current behind (later GL work of another window
// would land in this one), no texture, program or buffer bound in its
// window's context, and asks for the repaints that show its effect.
#include <QEvent>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>

#include <functional>

#include "processing/kmo_processing_data.h"
#include "render/aniso_test_data.h"
#include "render/kmo_compiled_shader.h"
#include "tests/render/gl/scene_fixture.h"
#include "tests/support/event_counter.h"
#include "tests/support/wait_events.h"

namespace scene_calls_test {
namespace {

using kmo::test::fourQuadrants;
using kmo::test::SceneImage;
using kmo::test::SceneWindow;


class SceneCallsTest : public kmo::test::SceneTest {};

TEST_F(SceneCallsTest, EachCallReleasesTheContextLeavesNothingBoundAndAsksForItsRepaint) {
  SceneWindow& w = window();
  SceneWindow& other = window(w.scene.getShaderMask());
  KMO_Processing_data_t processing;
  SceneImage first(fourQuadrants(1200, 800)), second(fourQuadrants(900, 700));
  w.setZoom(0.4);
  w.frame();
  kmo::test::settle(100);
  // Every repaint asked for anywhere in the window ends in an update request
  // of its top-level widget.
  kmo::test::EventCounter updates(w.view.window(), QEvent::UpdateRequest);

  struct Call {
    const char* name;
    std::function<void()> run;
    bool repaints;  // asks for a repaint of the window (the paint: the frame helper asks)
  };
  const Call calls[] = {
      {"show", [&] { w.scene.setPhoto(2, 0, &first.image, QStringLiteral("srgb"), &processing, 0); }, true},
      {"show again", [&] { w.scene.setPhoto(2, 0, &first.image, QStringLiteral("srgb"), &processing, 0); }, false},
      {"paint", [&] { w.frame(); }, true},
      {"prepare the next", [&] { EXPECT_TRUE(w.scene.prepareSpareSlot(2, &second.image, &processing, 0)); }, false},
      {"show the prepared", [&] { w.scene.setPhoto(2, 0, &second.image, QStringLiteral("srgb"), &processing, 0); },
       true},
      {"reserve",
       [&] {
         w.scene.reserveUploadTextures(2, 2, 1024);
         w.scene.reserveWhile([&] { return w.scene.reservingTextures(); });
       },
       false},
      {"save the frame", [&] { EXPECT_FALSE(w.scene.saveFrameToBuffer().isNull()); }, false},
      {"install a map", [&] { w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("zero"), true); },
       false},
      {"filtering test", [&] { w.scene.executeAnisoTest(); }, false},
      {"copy into the other", [&] { EXPECT_TRUE(other.scene.copyDataFrom(&w.scene, 0, 2, 1)); }, false},
      {"unload", [&] { w.scene.unloadTextures(); }, false},
      {"no image", [&] { w.scene.setNoImage(); }, true},
      {"release GL", [&] { w.scene.deinitGL(); }, true},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    w.widget->doneCurrent();
    ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    kmo::test::settle(20);
    const int before = updates.count;
    c.run();
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    EXPECT_EQ(w.bindingsLeft(), QString());
    EXPECT_EQ(other.bindingsLeft(), QString());
    kmo::test::settle(50);
    EXPECT_EQ(updates.count > before, c.repaints) << c.name << ": " << updates.count - before << " update requests";
  }
}


// Releasing GL deletes every object the scene made in its window's context:
// the image's tile textures, the filtering test's texture, the frame buffer
// a copy reads through and the pixel buffers; a name left alive is a leak
// that grows with every window shown and hidden.
TEST_F(SceneCallsTest, ReleasingGLDeletesEveryObjectTheSceneMade) {
  SceneWindow& w = window();
  SceneWindow& other = window(w.scene.getShaderMask());
  KMO_Processing_data_t processing;
  SceneImage first(fourQuadrants(1200, 800));
  w.setZoom(0.4);
  // Uploaded through the pixel buffers.
  w.scene.setPhoto(2, 0, &first.image, QStringLiteral("srgb"), &processing, 2);
  w.frame();
  w.scene.setColorGradingMap(block.colorTransform.get(), QStringLiteral("zero"), true);
  w.scene.executeAnisoTest();
  ASSERT_TRUE(other.scene.copyDataFrom(&w.scene, 0, 2, 1));

  std::vector<unsigned> textures{anisoTestData.testTexture};
  for (const QMap<int, KMO_Texture*>* map : {&w.scene.sharpTextures, &w.scene.markTextures, &w.scene.smoothTextures})
    for (const KMO_Texture* texture : *map)
      if (texture)
        for (const kmo_texture_entry_t& entry : texture->current) textures.push_back(entry.name);
  const unsigned framebuffer = other.scene.copyFramebuffer;
  const QVector<quint32> buffers = w.scene.pboArray.buffers;
  std::vector<unsigned> programs;
  for (const KMO_Compiled_Shader* shader : w.scene.shaders)
    if (shader && shader->program) programs.push_back(shader->program->programId());
  ASSERT_FALSE(programs.empty());
  ASSERT_NE(anisoTestData.testTexture, 0u);
  ASSERT_GT(textures.size(), 1u);
  ASSERT_NE(framebuffer, 0u);
  ASSERT_FALSE(buffers.isEmpty());

  const auto alive = [](SceneWindow& in, const std::function<bool(QOpenGLExtraFunctions*)>& probe) {
    in.widget->makeCurrent();
    const bool result = probe(in.widget->context()->extraFunctions());
    in.widget->doneCurrent();
    return result;
  };
  EXPECT_TRUE(alive(w, [&](QOpenGLExtraFunctions* f) { return f->glIsTexture(anisoTestData.testTexture); }));
  EXPECT_TRUE(alive(other, [&](QOpenGLExtraFunctions* f) { return f->glIsFramebuffer(framebuffer); }));

  w.scene.deinitGL();
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << "the release leaves its context current";
  other.scene.deinitGL();
  EXPECT_EQ(QOpenGLContext::currentContext(), nullptr) << "the release leaves its context current";
  for (unsigned name : textures)
    EXPECT_FALSE(alive(w, [&](QOpenGLExtraFunctions* f) { return f->glIsTexture(name); })) << "texture " << name;
  for (quint32 name : buffers)
    EXPECT_FALSE(alive(w, [&](QOpenGLExtraFunctions* f) { return f->glIsBuffer(name); })) << "buffer " << name;
  EXPECT_FALSE(alive(other, [&](QOpenGLExtraFunctions* f) { return f->glIsFramebuffer(framebuffer); }));
  EXPECT_EQ(other.scene.copyFramebuffer, 0u);
  // The display modes' programs go too; the next start links them again.
  EXPECT_TRUE(w.scene.shaders.isEmpty());
  for (unsigned name : programs)
    EXPECT_FALSE(alive(w, [&](QOpenGLExtraFunctions* f) { return f->glIsProgram(name); })) << "program " << name;
  EXPECT_FALSE(w.scene.glInitialised || w.scene.texturesValid);
}

}  // namespace
}  // namespace scene_calls_test
