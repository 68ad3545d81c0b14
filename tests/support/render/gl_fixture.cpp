/*
 * Gives each GL test its own current context on an offscreen surface and reads rendered pixels and
 * textures back to memory. SetUp() creates the context and TearDown() destroys it; the read-back
 * helpers in between work on whichever context is current. Textures have no direct read here: they
 * are attached to a temporary frame buffer and fetched with glReadPixels.
 */
#include "tests/support/render/gl_fixture.h"

#include <QOpenGLFramebufferObject>

#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include "vocab/pref_keys.h"

#ifndef GL_NUM_PROGRAM_BINARY_FORMATS
#define GL_NUM_PROGRAM_BINARY_FORMATS 0x87FE
#endif

namespace kmo::test {
namespace {

// Keeps the loaded Mesa driver in memory until the process ends. Closing the
// last display would unload it before LeakSanitizer looks: its static data,
// which still points at the driver's own allocations, would be gone, and its
// stack frames could no longer be named by the suppressions.
void keepDriverLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD opens only a library that is already in memory, and RTLD_NODELETE then pins
        // it there. Returning 0 lets the walk go on to the next library.
        const char* name = info->dlpi_name;
        const size_t length = name ? std::strlen(name) : 0;
        if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0)
          dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

GLContext::GLContext() : surface_(std::make_unique<QOffscreenSurface>()), context_(std::make_unique<QOpenGLContext>()) {
  surface_->setFormat(QSurfaceFormat::defaultFormat());
  surface_->create();
  context_->setFormat(QSurfaceFormat::defaultFormat());
  context_->setShareContext(QOpenGLContext::globalShareContext());
  context_->create();
  // Must follow create(), which is what brings the driver into memory.
  keepDriverLoaded();
}

GLContext::~GLContext() {
  // The context is released before the members go; surface_ is declared first and so outlives
  // context_.
  if (context_ && QOpenGLContext::currentContext() == context_.get()) context_->doneCurrent();
}

bool GLContext::makeCurrent() { return valid() && context_->makeCurrent(surface_.get()); }

void GLContext::doneCurrent() { context_->doneCurrent(); }

void GLTest::SetUp() {
  prefs.setInt(pref_key::GPUCompatibilityMode3, compatibilityMode());
  gl = std::make_unique<GLContext>();
  // A failed assertion leaves SetUp() at once, and the test body is then skipped.
  ASSERT_TRUE(gl->valid()) << "no OpenGL context";
  ASSERT_TRUE(gl->makeCurrent()) << "cannot make the OpenGL context current";
}

void GLTest::TearDown() { gl.reset(); }

int GLTest::programBinaryFormats() {
  GLint formats = 0;
  functions()->glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  // formats stays 0 when the query fails; reading the error here keeps it from showing up in a
  // later check.
  functions()->glGetError();  // a context without program binaries does not know the query
  return formats;
}

// `draw` must leave this frame buffer bound, since the pixels are read from the binding it leaves
// behind. A null image means the frame buffer could not be bound.
QImage GLTest::renderToImage(const QSize& size, const std::function<void()>& draw, QColor clear) {
  QOpenGLFramebufferObject fbo(size);
  QImage image(size, QImage::Format_RGBA8888);
  if (!fbo.bind()) return QImage();
  QOpenGLFunctions* f = functions();
  f->glViewport(0, 0, size.width(), size.height());
  f->glClearColor(clear.redF(), clear.greenF(), clear.blueF(), clear.alphaF());
  f->glClear(GL_COLOR_BUFFER_BIT);
  draw();
  f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
  // Four bytes per pixel make the rows of both sides equally long, so GL can write straight into
  // the image.
  f->glReadPixels(0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  fbo.release();
  return image.mirrored();  // GL rows come bottom first
}

namespace {

// Runs `read` with a level of `texture` attached to a temporary frame buffer.
template <typename Read>
void withTextureFramebuffer(QOpenGLFunctions* f, unsigned texture, Read read, int level = 0) {
  GLuint fbo = 0;
  f->glGenFramebuffers(1, &fbo);
  f->glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
  if (f->glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) read();
  else ADD_FAILURE() << "texture " << texture << " cannot be read through a frame buffer";
  // Binds the context's default frame buffer, not the one bound before, so a caller drawing into
  // its own must bind it again.
  f->glBindFramebuffer(GL_FRAMEBUFFER, QOpenGLContext::currentContext()->defaultFramebufferObject());
  f->glDeleteFramebuffers(1, &fbo);
}

}  // namespace

// Reads RGBA in every case and then picks the first `components` of each texel, which must be 1 to
// 4. With one component, two texels come from floats 0 and 4. An unreadable texture records a
// failure and returns zeros.
std::vector<float> GLTest::readTexture(unsigned texture, int width, int height, int components) {
  std::vector<float> texels(static_cast<size_t>(width) * height * 4);
  QOpenGLFunctions* f = functions();
  withTextureFramebuffer(f, texture, [&] {
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, width, height, GL_RGBA, GL_FLOAT, texels.data());
  });
  if (components == 4) return texels;
  std::vector<float> picked(static_cast<size_t>(width) * height * components);
  for (size_t i = 0; i < picked.size() / components; ++i)
    for (int c = 0; c < components; ++c) picked[i * components + c] = texels[i * 4 + c];
  return picked;
}

// Width and height are those of the chosen level: level 1 of an 8 x 8 texture is read as 4 x 4.
std::vector<unsigned char> GLTest::readTextureRGBA8(unsigned texture, int width, int height, int level) {
  std::vector<unsigned char> texels(static_cast<size_t>(width) * height * 4);
  QOpenGLFunctions* f = functions();
  withTextureFramebuffer(
      f, texture,
      [&] {
        f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
        f->glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      },
      level);
  return texels;
}

}  // namespace kmo::test
