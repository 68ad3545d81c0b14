#pragma once
// The vertex buffer (and, on a core profile, vertex-array object) of a list
// of textured quads: all positions, then all texture coordinates, each a
// pair of 32-bit floats.
#include <QOpenGLBuffer>
#include <QOpenGLVertexArrayObject>
#include <QVector2D>
#include <QVector>

class QOpenGLShaderProgram;
struct opengl_caps_t;

using Array2D = QVector<QVector2D>;

struct buffer_pair_t {
  QOpenGLBuffer vertexBuffer{QOpenGLBuffer::VertexBuffer};
  QOpenGLVertexArrayObject vertexArray;
  int texCoordOffset = 0;  // bytes from the buffer start to the first texture coordinate

  // Fills the vertex buffer; false when the capabilities ask for client-side
  // arrays (compatibility modes 2 and 3) or the buffer cannot be created.
  bool writeToVBO(QOpenGLShaderProgram* program, opengl_caps_t* caps, const Array2D& vertices,
                  const Array2D& texCoords, int vertexLocation, int texCoordLocation);
  // Points the two attributes into the buffer; nothing when it does not exist.
  void setupVertexAttribs(QOpenGLShaderProgram* program, int vertexLocation, int texCoordLocation);
  // Releases and destroys the vertex-array object and the buffer that exist.
  void destroy();
};
