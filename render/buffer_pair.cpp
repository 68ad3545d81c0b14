/*
 * Uploads quad positions and texture coordinates into one buffer and describes its layout to the
 * shader. writeToVBO must come before setupVertexAttribs, since it creates the buffer and sets the
 * offset the latter uses. On a core profile it records that layout in the vertex-array object
 * itself. The GL context must be current for these calls.
 */
#include "render/buffer_pair.h"

#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>

#include "render/opengl_caps.h"

bool buffer_pair_t::writeToVBO(QOpenGLShaderProgram* program, opengl_caps_t* caps, const Array2D& vertices,
                               const Array2D& texCoords, int vertexLocation, int texCoordLocation) {
  // Compatibility modes 2 and 3 draw from client-side arrays.
  if (caps && (caps->compatibilityMode & 2)) return false;
  if (!vertexBuffer.isCreated() && !vertexBuffer.create()) return false;
  constexpr int pairBytes = static_cast<int>(sizeof(QVector2D));
  static_assert(sizeof(QVector2D) == 8, "positions and texture coordinates are pairs of 32-bit floats");
  vertexBuffer.bind();
  vertexBuffer.allocate(pairBytes * (vertices.size() + texCoords.size()));
  vertexBuffer.write(0, vertices.constData(), pairBytes * vertices.size());
  // Four vertices take 32 bytes, so their texture coordinates start at byte 32. This changes with
  // the vertex count, so the attributes must be set again after such a refill.
  texCoordOffset = pairBytes * vertices.size();
  vertexBuffer.write(texCoordOffset, texCoords.constData(), pairBytes * texCoords.size());
  vertexBuffer.release();
  if (caps && caps->profile == QSurfaceFormat::CoreProfile) {
    if (!vertexArray.isCreated()) vertexArray.create();
    if (vertexArray.isCreated()) {
      vertexArray.bind();
      setupVertexAttribs(program, vertexLocation, texCoordLocation);
      vertexArray.release();
    }
  }
  return true;
}

void buffer_pair_t::setupVertexAttribs(QOpenGLShaderProgram* program, int vertexLocation, int texCoordLocation) {
  if (!vertexBuffer.isCreated()) return;
  vertexBuffer.bind();
  // The offsets count from the start of the buffer bound at this moment, and the attribute keeps
  // that buffer after the release below. Stride 0 means tightly packed pairs.
  program->setAttributeBuffer(vertexLocation, GL_FLOAT, 0, 2, 0);
  program->enableAttributeArray(vertexLocation);
  program->setAttributeBuffer(texCoordLocation, GL_FLOAT, texCoordOffset, 2, 0);
  program->enableAttributeArray(texCoordLocation);
  vertexBuffer.release();
}

void buffer_pair_t::destroy() {
  if (vertexArray.isCreated()) {
    vertexArray.release();
    vertexArray.destroy();
  }
  if (vertexBuffer.isCreated()) {
    vertexBuffer.release();
    vertexBuffer.destroy();
  }
}
