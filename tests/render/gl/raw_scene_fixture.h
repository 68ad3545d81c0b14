#pragma once
// A scene window with a GPU raw processor, its textures made for tiles of
// a chosen edge, and raw float tiles uploaded as the scene's float texture.
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "processing/kmo_processing_data.h"
#include "render/kmo_raw_gpu_processor.h"
#include "tests/render/gl/scene_fixture.h"
#include "tests/support/render/tiled_image.h"

namespace kmo::test {

class RawSceneTest : public SceneTest {
 protected:
  // The window's GL is set up after its processor is linked, as the view
  // grid does; every texture of the scene has tiles of `tileSize`.
  SceneWindow& rawWindow(int tileSize = 1024) {
    windows.push_back(std::make_unique<SceneWindow>(&caps, &block));
    SceneWindow& w = *windows.back();
    w.scene.tileSize = tileSize;
    w.scene.rawGPUProcessor = &processor;
    errors = w.scene.initGL(windows.size() == 1, 0, funcs, true, false, 0, false, nullptr, nullptr, nullptr);
    return w;
  }

  // The tiles become the scene's layout and its float texture.
  static void uploadFloats(SceneWindow& w, TiledImage& tiles) {
    w.scene.slices = tiles.descr;
    w.widget->makeCurrent();
    w.scene.uploadFloatTextures(tiles.plane, w.scene.floatTexture, false, false, 1.0f);
    w.widget->doneCurrent();
  }

  // The names of the programs bound current right now.
  static GLint currentProgram(SceneWindow& w) {
    GLint program = 0;
    w.widget->makeCurrent();
    w.widget->context()->functions()->glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    w.widget->doneCurrent();
    return program;
  }

  KMO_RawGPUProcessor processor;
};

// A curve of 65536 entries whose neighbours all differ: entry v is
// (v x 37 + v / 256) mod 256.
inline std::vector<unsigned char> distinctCurve() {
  std::vector<unsigned char> curve(65536);
  for (int v = 0; v < 65536; ++v) curve[size_t(v)] = static_cast<unsigned char>((v * 37 + v / 256) & 0xFF);
  return curve;
}

// Entry v is v / 256: the level's high byte.
inline std::vector<unsigned char> linearCurve() {
  std::vector<unsigned char> curve(65536);
  for (int v = 0; v < 65536; ++v) curve[size_t(v)] = static_cast<unsigned char>(v >> 8);
  return curve;
}

}  // namespace kmo::test
