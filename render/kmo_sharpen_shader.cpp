/*
 * Builds one shader program in its constructor, stage by stage, stopping at the first failure. A
 * program stopped before linking reports isLinked() as false, which keeps KMO_Sharpener::writeQuad
 * from uploading vertices to it.
 */
#include "render/kmo_sharpen_shader.h"

#include <QDebug>
#include <QOpenGLContext>

KMO_SharpenShader::KMO_SharpenShader(QObject* parent, const QString& vertexSource, const QString& fragmentSource,
                                     bool twoInputs)
    : QOpenGLShaderProgram(parent) {
  if (!addShaderFromSourceCode(QOpenGLShader::Vertex, vertexSource)) {
    qWarning().noquote() << " KMO_SharpenShader: Vertex shader compile error:" << log();
    return;
  }
  if (!addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource)) {
    qWarning().noquote() << " KMO_SharpenShader: Fragment shader compile error:" << log();
    return;
  }
  if (!link()) {
    qWarning().noquote() << " KMO_SharpenShader: shader link error:" << log();
    return;
  }
  // setUniformValue acts on the bound program, so binding must precede the sampler setup. The
  // texture units are stored in the program and persist after release().
  if (!bind()) {
    qDebug().noquote() << " KMO_SharpenShader: shader bind error:" << log();
    return;
  }
  vertexLocation = attributeLocation("vertex");
  texCoordLocation = attributeLocation("texCoord");
  setUniformValue("texIN", 0);
  if (twoInputs) setUniformValue("texture2", 1);
  release();
}

KMO_SharpenShader::~KMO_SharpenShader() {
  // Without a current context the buffers went with it.
  if (QOpenGLContext::currentContext()) vertexBuffers.destroy();
}
