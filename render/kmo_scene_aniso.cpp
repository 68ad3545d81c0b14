// The anisotropic-filtering test: the test image drawn through display mode 0
// once plainly and once through the identity grading map "zero" must look
// alike. A driver that forces its own texture filtering on every program
// makes the graded render differ.
#include <QDebug>
#include <QImage>
#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <cstdlib>

#include "processing/output_colorspace.h"
#include "render/aniso_test_data.h"
#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/opengl_caps.h"
#include "render/shader_props.h"

kmo_aniso_test_data_t anisoTestData;

namespace {

constexpr int kRenderWidth = 300, kRenderHeight = 200;
// A pixel differs when its channels differ by more than this in sum.
constexpr int kPixelTolerance = 30;

// Two triangles, (0,0) (0,1) (1,0) and (0,1) (1,0) (1,1), share a diagonal and cover the unit
// square. The six points serve as positions and as texture coordinates, and their number matches
// the count given to glDrawArrays.
const Array2D kUnitQuad = {{0, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {1, 1}};

// RGBA8888 keeps the bytes in the order the GL_RGBA, GL_UNSIGNED_BYTE upload reads. At four bytes
// a pixel the rows have no padding, which fits the default unpack alignment.
QImage testImage() {
  kmo_initIccResources();
  return QImage(QStringLiteral(":/icc/GrangerRainbow.png")).convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace

// Returns -1 when the sizes differ, which a caller must tell apart from a count of 0. RGB888
// leaves alpha out of the comparison. Rows are fetched one by one because QImage pads each scan
// line to a multiple of four bytes.
qint64 kmo_anisoDifferingPixels(const QImage& plain, const QImage& graded) {
  if (plain.size() != graded.size()) return -1;
  const QImage a = plain.convertToFormat(QImage::Format_RGB888);
  const QImage b = graded.convertToFormat(QImage::Format_RGB888);
  qint64 count = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uchar* p = a.constScanLine(y);
    const uchar* q = b.constScanLine(y);
    for (int x = 0; x < 3 * a.width(); x += 3) {
      const int d = std::abs(p[x] - q[x]) + std::abs(p[x + 1] - q[x + 1]) + std::abs(p[x + 2] - q[x + 2]);
      // Channel differences of 10, 10 and 10 sum to 30 and still count as equal; 10, 10 and 11
      // make a differing pixel.
      if (d > kPixelTolerance) ++count;
    }
  }
  return count;
}

// Renders the quad twice into an off-screen buffer, reads both results back and leaves the
// comparison to runCompareTest. The GL work, the release of the buffers included, has to lie
// between makeCurrent and doneCurrent.
void KMO_Scene::executeAnisoTest() {
  qDebug() << "Starting ANISO test";
  if (!glWidget) return;
  KMO_Compiled_Shader* shader = shaders.isEmpty() ? nullptr : shaders.first();
  // Without a usable program of display mode 0 there is nothing to compare.
  if (!shader || !shader->program || shader->status != KMO_Compiled_Shader::Usable) {
    qDebug() << "ANISO test skipped: no display program";
    return;
  }
  glWidget->makeCurrent();
  // The texture name stays in the global anisoTestData, so a later run finds it nonzero and reuses
  // the texture and the quad.
  if (!anisoTestData.testTexture) {
    const QImage image = testImage();
    glGenTextures(1, &anisoTestData.testTexture);
    glBindTexture(GL_TEXTURE_2D, anisoTestData.testTexture);
    // Only level 0 is uploaded. The default minifying filter reads mipmaps and would leave the
    // texture incomplete, so a filter without mipmaps is set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!QOpenGLContext::currentContext()->isOpenGLES()) {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width(), image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.constBits());
    glBindTexture(GL_TEXTURE_2D, 0);
    anisoTestData.vertices = kUnitQuad;
    anisoTestData.texCoords = kUnitQuad;
    qDebug() << "Color management test data created";
  }
  buffer_pair_t quad;
  QMatrix4x4 projection;
  // Bottom is 1 and top is 0, so y grows downwards: (0,0) lands at (-1,1) and (1,1) at (1,-1), and
  // the unit quad fills the viewport.
  projection.ortho(0.0f, 1.0f, 1.0f, 0.0f, 100.0f, -100.0f);
  const QMatrix4x4 channel;
  {
    // The enclosing block ends this object's life while the context is still current.
    QOpenGLFramebufferObject target(kRenderWidth, kRenderHeight, GL_TEXTURE_2D);
    target.bind();
    quad.writeToVBO(shader->program, caps, anisoTestData.vertices, anisoTestData.texCoords,
                    shader->vertexLocation, shader->texCoordLocation);
    glViewport(0, 0, kRenderWidth, kRenderHeight);
    openglTestDraw(shader, quad, projection, channel, false);
    glFinish();
    // toImage brings the pixels into main memory, so the second draw can go into the same buffer.
    anisoTestData.plainRender = target.toImage().convertToFormat(QImage::Format_RGB888);
    openglTestDraw(shader, quad, projection, channel, true);
    glFinish();
    anisoTestData.gradedRender = target.toImage().convertToFormat(QImage::Format_RGB888);
    target.release();
  }
  qDebug() << "Finished ANISO";
  // Queued, the comparison runs from the event loop after this method has returned. It reads the
  // two stored images and needs no context.
  QMetaObject::invokeMethod(this, &KMO_Scene::runCompareTest, Qt::QueuedConnection);
  quad.destroy();
  glWidget->doneCurrent();
}

void KMO_Scene::openglTestDraw(KMO_Compiled_Shader* shader, buffer_pair_t& quad, const QMatrix4x4& matrix,
                               const QMatrix4x4& channel, bool useGrading) {
  QOpenGLShaderProgram* program = shader->program;
  program->bind();
  // Bit 2 of compatibilityMode selects vertex arrays in main memory, which must stay unchanged
  // until glDrawArrays has read them. Otherwise the vertex array object supplies the attributes,
  // or, if none was created, they are set up again for each draw.
  const bool client = caps->compatibilityMode & 2;
  const bool withVao = !client && quad.vertexArray.isCreated();
  if (client) {
    program->enableAttributeArray(shader->vertexLocation);
    program->setAttributeArray(shader->vertexLocation, GL_FLOAT, anisoTestData.vertices.constData(), 2);
    program->enableAttributeArray(shader->texCoordLocation);
    program->setAttributeArray(shader->texCoordLocation, GL_FLOAT, anisoTestData.texCoords.constData(), 2);
  } else if (withVao) {
    quad.vertexArray.bind();
  } else {
    quad.setupVertexAttribs(program, shader->vertexLocation, shader->texCoordLocation);
  }
  program->setUniformValue("matrix", matrix);
  program->setUniformValue("channelMatrix", channel);
  program->setUniformValue("alphaop", alpha);
  // Uniforms keep their values in the program between draws, so what an earlier draw left there is
  // overwritten with neutral settings.
  if (shader->modeBits & (2 | 4 | 8)) {
    program->setUniformValue("use_edge", 0);
    program->setUniformValue("use_detail", 0);
  }
  if (shader->modeBits & (16 | 32)) {
    program->setUniformValue("use_median", 0.0f);
    program->setUniformValue("zoom", 1.0f);
  }
  program->setUniformValue("use_oeue", 0.0f);
  float grading = 0.0f;
  // Grading is switched on only once the map is bound on unit 3. If the map is not there, the draw
  // goes ahead ungraded after a warning.
  if (useGrading && shared) {
    const GLuint zero = shared->gradingTextures.value(QStringLiteral("zero"), 0);
    if (zero) {
      glActiveTexture(GL_TEXTURE3);
      glBindTexture(GL_TEXTURE_2D, zero);
      grading = 1.0f;
    } else {
      qWarning() << "Test grading texture not exists";
    }
  }
  program->setUniformValue("use_grading", grading);
  for (GLenum unit : {GL_TEXTURE0, GL_TEXTURE1, GL_TEXTURE2}) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, anisoTestData.testTexture);
  }
  glDrawArrays(GL_TRIANGLES, 0, 6);
  // Unit 0 comes last so that it is the active unit afterwards, as in a fresh context; later
  // glBindTexture calls act on the active unit.
  for (GLenum unit : {GL_TEXTURE3, GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  // Without a vertex array object the arrays are the context's own: left
  // enabled, they would point the next draw at the quad's buffer, which is
  // deleted after the test.
  if (withVao) {
    quad.vertexArray.release();
  } else {
    program->disableAttributeArray(shader->vertexLocation);
    program->disableAttributeArray(shader->texCoordLocation);
  }
  program->release();
}

// Warns when more than one percent of the pixels differ: of 300 x 200 = 60000 pixels, 600 still
// pass and 601 emit ev_warn_aniso. Images of different size end the test without a verdict.
void KMO_Scene::runCompareTest() {
  qDebug() << "Entering ANISO compare";
  const qint64 count = kmo_anisoDifferingPixels(anisoTestData.plainRender, anisoTestData.gradedRender);
  if (count < 0) return;
  const quint64 pixels =
      quint64(anisoTestData.plainRender.width()) * quint64(anisoTestData.plainRender.height());
  if (quint64(count) > pixels / 100) {
    qDebug() << "ANISO compare err count" << count << "pixels" << pixels;
    emit ev_warn_aniso();
  } else {
    qDebug() << "ANISO compare passed OK";
  }
}
