#pragma once
// One program of the on-screen sharpener: a blur pass or the sharpen pass,
// compiled and linked from complete sources. Failures are logged and leave
// the attribute locations at -1; the program is a child of its parent (the
// scene).
#include <QOpenGLShaderProgram>
#include <QString>

#include "render/buffer_pair.h"

class KMO_SharpenShader : public QOpenGLShaderProgram {
 public:
  // `twoInputs` also points the sampler "texture2" at unit 1.
  KMO_SharpenShader(QObject* parent, const QString& vertexSource, const QString& fragmentSource, bool twoInputs);
  ~KMO_SharpenShader() override;

  int texCoordLocation = -1;
  int vertexLocation = -1;
  buffer_pair_t vertexBuffers;
};
