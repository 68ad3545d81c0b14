#pragma once
// Display scenes in real windows for the GL tests: a graphics view whose
// viewport is a QOpenGLWidget shows the scene (the scene's first view), all
// windows of a test share one capability record, one program-binary cache
// and one shared block, as the windows of a view grid do. The widgets'
// contexts share their textures (the test main sets
// Qt::AA_ShareOpenGLContexts).
#include <QGraphicsView>
#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/base/transform_buf.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "tests/support/log_capture.h"
#include "tests/support/qt_gtest_printers.h"
#include "tests/support/render/gl_context_choice.h"
#include "tests/support/render/scene_image.h"
#include "tests/support/render/widget_frame.h"

namespace kmo::test {

class SceneWindow {
 public:
  SceneWindow(opengl_caps_t* caps, KMO_Scene_SharedBlock* block, QSize size = QSize(800, 600))
      : widget(new QOpenGLWidget), scene(caps, block, widget, nullptr) {
    showInGLView(view, widget, &scene, size);
    requireContext(widget);
    // Failures go to the test, never to a modal box.
    scene.reporter = [this](const QString& title, const QString& text) { reports << title + ": " + text; };
  }

  // The view's zoom, centred on the scene's origin.
  void setZoom(double zoom) {
    view.setTransform(QTransform::fromScale(zoom, zoom));
    view.centerOn(0, 0);
  }

  // Paints the view and reads its frame back, top row first.
  QImage frame() {
    const int before = LogCapture::count(QStringLiteral("frame started"));
    return paintAndReadFrame(widget, [before] { return LogCapture::count(QStringLiteral("frame started")) > before; });
  }

  // The texels of tile `tile` of a scene texture as RGBA bytes, top row of
  // the texture first.
  QImage textureTile(const KMO_Texture* texture, int tile) {
    widget->makeCurrent();
    const kmo_texture_entry_t entry = texture->current.at(tile);
    QImage image(entry.edge, entry.edge, QImage::Format_RGBA8888);
    readAttached(entry.name, entry.edge, GL_UNSIGNED_BYTE, image.bits());
    widget->doneCurrent();
    return image;
  }
  // The red channel of a float texture tile as floats.
  std::vector<float> floatTile(const KMO_Texture* texture, int tile) {
    widget->makeCurrent();
    const kmo_texture_entry_t entry = texture->current.at(tile);
    std::vector<float> texels(size_t(entry.edge) * entry.edge * 4);
    readAttached(entry.name, entry.edge, GL_FLOAT, texels.data());
    widget->doneCurrent();
    std::vector<float> red(size_t(entry.edge) * entry.edge);
    for (size_t i = 0; i < red.size(); ++i) red[i] = texels[4 * i];
    return red;
  }

  // How a 2-D texture samples, read back from the window's context:
  // "mag min wrapS wrapT base max" as GL enums and levels.
  QString samplingOf(unsigned texture) {
    widget->makeCurrent();
    QOpenGLFunctions* f = widget->context()->functions();
    f->glBindTexture(GL_TEXTURE_2D, texture);
    QStringList values;
    const GLenum parameters[] = {GL_TEXTURE_MAG_FILTER, GL_TEXTURE_MIN_FILTER, GL_TEXTURE_WRAP_S,
                                 GL_TEXTURE_WRAP_T,     GL_TEXTURE_BASE_LEVEL,  GL_TEXTURE_MAX_LEVEL};
    for (GLenum which : parameters) {
      GLint read = -1;
      f->glGetTexParameteriv(GL_TEXTURE_2D, which, &read);
      values << QString::number(read, 16);
    }
    f->glBindTexture(GL_TEXTURE_2D, 0);
    widget->doneCurrent();
    return values.join(QLatin1Char(' '));
  }
  // Linear filtering, clamped at the edges, from the one level 0.
  static QString linearClampedOneLevel() {
    return QStringLiteral("%1 %1 %2 %2 0 0").arg(QString::number(GL_LINEAR, 16), QString::number(GL_CLAMP_TO_EDGE, 16));
  }

  // The GL bindings a scene call left behind in the window's context, as
  // text: empty when no texture is bound on units 0 to 3, unit 0 is active,
  // no program is in use, no vertex or pixel buffer is bound and rows are
  // unpacked at the default alignment of 4.
  QString bindingsLeft() {
    widget->makeCurrent();
    QOpenGLFunctions* f = widget->context()->functions();
    QStringList left;
    const auto read = [f](GLenum which) {
      GLint value = 0;
      f->glGetIntegerv(which, &value);
      return value;
    };
    GLint active = read(GL_ACTIVE_TEXTURE);
    if (active != GL_TEXTURE0) left << QStringLiteral("active unit %1").arg(active - GL_TEXTURE0);
    for (int unit = 0; unit < 4; ++unit) {
      f->glActiveTexture(GL_TEXTURE0 + unit);
      if (const GLint name = read(GL_TEXTURE_BINDING_2D)) left << QStringLiteral("texture %1 on unit %2").arg(name).arg(unit);
    }
    f->glActiveTexture(active);
    if (const GLint program = read(GL_CURRENT_PROGRAM)) left << QStringLiteral("program %1").arg(program);
    if (const GLint buffer = read(GL_ARRAY_BUFFER_BINDING)) left << QStringLiteral("array buffer %1").arg(buffer);
    // Without a vertex array object bound, attribute arrays left enabled
    // would be read by the next draw of another program.
    const bool core = widget->context()->format().profile() == QSurfaceFormat::CoreProfile;
    if (!core && !widget->context()->isOpenGLES() && read(0x85B5 /* GL_VERTEX_ARRAY_BINDING */) == 0)
      for (GLuint attribute = 0; attribute < 8; ++attribute) {
        GLint enabled = 0;
        f->glGetVertexAttribiv(attribute, 0x8622 /* GL_VERTEX_ATTRIB_ARRAY_ENABLED */, &enabled);
        if (enabled) left << QStringLiteral("attribute array %1").arg(attribute);
      }
    if (!widget->context()->isOpenGLES() || widget->context()->format().majorVersion() >= 3)
      if (const GLint buffer = read(0x88EF /* GL_PIXEL_UNPACK_BUFFER_BINDING */))
        left << QStringLiteral("unpack buffer %1").arg(buffer);
    // Uploads that follow take their rows at the default alignment.
    if (const GLint alignment = read(GL_UNPACK_ALIGNMENT); alignment != 4)
      left << QStringLiteral("unpack alignment %1").arg(alignment);
    widget->doneCurrent();
    return left.join(QStringLiteral(", "));
  }

  QGraphicsView view;
  QOpenGLWidget* widget;
  KMO_Scene scene;
  QStringList reports;

 private:
  void readAttached(GLuint texture, int edge, GLenum type, void* out) {
    QOpenGLFunctions* f = widget->context()->functions();
    GLuint framebuffer = 0;
    f->glGenFramebuffers(1, &framebuffer);
    f->glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    f->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    f->glReadPixels(0, 0, edge, edge, GL_RGBA, type, out);
    f->glBindFramebuffer(GL_FRAMEBUFFER, widget->defaultFramebufferObject());
    f->glDeleteFramebuffers(1, &framebuffer);
  }
};

// Scenes in windows on the context kind the program runs with.
class SceneTest : public testing::Test {
 protected:
  SceneTest() { caps.setCompatibilityMode(glCompatibilityMode()); }

  // A new window with GL set up; the first one fills the capabilities.
  SceneWindow& window(unsigned disabledModes = 0) {
    windows.push_back(std::make_unique<SceneWindow>(&caps, &block));
    SceneWindow& w = *windows.back();
    errors = w.scene.initGL(windows.size() == 1, disabledModes, funcs, true, false, 0, false, nullptr, nullptr,
                            nullptr);
    return w;
  }

  static bool coreContext() { return glCompatibilityMode() == 0; }

  LogCapture log;
  opengl_caps_t caps;
  opengl_load_save_funcs_t funcs;
  KMO_Scene_SharedBlock block;
  QStringList errors;
  std::vector<std::unique_ptr<SceneWindow>> windows;
};

// A small grading map that grades every colour to `colour`.
inline void fillGradingMap(transform_buf_t& map, const QColor& colour) {
  for (int i = 0; i < map.width * map.height; ++i) {
    map.data[4 * i] = uchar(colour.red());
    map.data[4 * i + 1] = uchar(colour.green());
    map.data[4 * i + 2] = uchar(colour.blue());
  }
}

// A pixel equals a colour within `tolerance` in each of red, green and blue.
inline bool near(QRgb pixel, const QColor& colour, int tolerance = 2) {
  return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
         std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The window's pixel `offset` away from the view's centre (by default the
// centre of the image's top left quadrant at the tests' zoom).
inline QRgb probe(const QImage& frame, QPoint offset = QPoint(-50, -50)) {
  return frame.pixel(frame.width() / 2 + offset.x(), frame.height() / 2 + offset.y());
}

}  // namespace kmo::test
