#pragma once
// The shared fixture of the GL tests: a current OpenGL context of the kind
// the program was started for (see gl_context_choice.h) on an offscreen
// surface, preferences whose "GPUCompatibilityMode3" matches it, and
// frame-buffer read-back.
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QSize>
#include <QSurfaceFormat>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/support/render/gl_context_choice.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

// An OpenGL context of the default surface format on an offscreen surface.
class GLContext {
 public:
  GLContext();
  ~GLContext();
  bool valid() const { return context_ && context_->isValid(); }
  bool makeCurrent();
  void doneCurrent();
  QOpenGLContext* context() const { return context_.get(); }
  QOpenGLFunctions* functions() const { return context_->functions(); }

 private:
  std::unique_ptr<QOffscreenSurface> surface_;
  std::unique_ptr<QOpenGLContext> context_;
};

// An OpenGL ES 3.0 context on an offscreen surface; `makeCurrent` answers
// false where the platform has none.
class GLESContext {
 public:
  GLESContext() {
    format_.setRenderableType(QSurfaceFormat::OpenGLES);
    format_.setVersion(3, 0);
    surface_.setFormat(format_);
    surface_.create();
    context_.setFormat(format_);
  }
  bool makeCurrent() { return context_.create() && context_.isOpenGLES() && context_.makeCurrent(&surface_); }
  QOpenGLContext& context() { return context_; }

 private:
  QSurfaceFormat format_;
  QOffscreenSurface surface_;
  QOpenGLContext context_;
};

class GLTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The compatibility mode the program runs with (0 core, 1 to 3 legacy).
  static int compatibilityMode() { return glCompatibilityMode(); }
  static bool coreContext() { return compatibilityMode() == 0; }

  QOpenGLContext* context() const { return gl->context(); }
  QOpenGLFunctions* functions() const { return gl->functions(); }

  // Program-binary formats the driver offers (GL_NUM_PROGRAM_BINARY_FORMATS).
  int programBinaryFormats();

  // Runs `draw` with a frame buffer of `size` bound (viewport set, cleared to
  // `clear`) and returns its pixels, top row first.
  QImage renderToImage(const QSize& size, const std::function<void()>& draw, QColor clear = Qt::black);
  // The texels of a 2-D texture (level 0), read through a frame buffer:
  // `components` floats per texel (1 = red, 4 = RGBA), rows bottom first.
  std::vector<float> readTexture(unsigned texture, int width, int height, int components);
  // The same as 8-bit RGBA bytes, of level 0 or of a smaller `level`.
  std::vector<unsigned char> readTextureRGBA8(unsigned texture, int width, int height, int level = 0);

  std::unique_ptr<GLContext> gl;
  KMO_Prefs prefs;  // "GPUCompatibilityMode3" set to the program's mode
};

}  // namespace kmo::test
