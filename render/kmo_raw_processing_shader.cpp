/*
 * Turns a pair of shader resources into a linked program, taking it from the binary cache when a
 * matching entry loads and compiling it otherwise. The constructor assembles the full source texts
 * first, because the cache name, the digest and the compiler all work from the same strings. Both
 * routes arrive with the program bound, then share the lookup of the attribute locations and the
 * sampler setup. `ready` is set last, so an early return leaves it false.
 */
#include "render/kmo_raw_processing_shader.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"
#include "render/shader_resources.h"

namespace {

// glGetError hands back one recorded error per call, so it is repeated until none is left. The
// limit of 1000 ends the loop if the context keeps reporting errors, as a lost one can.
void drainGlErrors(QOpenGLContext* context) {
  QOpenGLFunctions* f = context->functions();
  for (int i = 0; i < 1000 && f->glGetError() != GL_NO_ERROR; ++i) {
  }
}

// What a variant's program is made from: its name, the context's version
// string, the capability bits, both sources as compiled and the context
// signature.
QString rawShaderDescriptor(const QString& name, const QString& versionString, unsigned capabilityBits,
                            const QString& vertexSource, const QString& fragmentSource, int contextSignature) {
  // The multi-argument arg() replaces all markers in one pass. With chained calls, a "%5" inside
  // shader code, such as a modulo by 5, would be taken for a marker.
  return QStringLiteral("%1%2%3%4%5%6")
      .arg(name, versionString, QString::number(capabilityBits), vertexSource, fragmentSource,
           QString::number(contextSignature));
}

}  // namespace

QString KMO_RawProcessingShader::definesText(const char* extraDefines) {
  if (!extraDefines) return QString();
  QString text;
  // "A;;B" gives two lines, "#define A" and "#define B"; the empty name between the semicolons is
  // skipped.
  for (const QString& name : QString::fromLatin1(extraDefines).split(QLatin1Char(';'), Qt::SkipEmptyParts))
    text += QStringLiteral("#define %1\n").arg(name);
  return text;
}

QString KMO_RawProcessingShader::cacheBaseName(const QString& name, const QString& versionString,
                                               unsigned capabilityBits, const QString& vertexSource,
                                               const QString& fragmentSource, int contextSignature) {
  const QString text =
      rawShaderDescriptor(name, versionString, capabilityBits, vertexSource, fragmentSource, contextSignature);
  // The result has a fixed length of 42 characters, the 10 of the prefix and 32 hex digits,
  // however long the sources are.
  return QStringLiteral("gprpshader") +
         QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Md5).toHex());
}

KMO_RawProcessingShader::KMO_RawProcessingShader(opengl_caps_t* caps, QObject* parent, QString name_,
                                                 QString vertexPath, QString fragmentPath, unsigned capabilityBits,
                                                 const char* extraDefines, opengl_load_save_funcs_t& funcs,
                                                 QOpenGLContext* context)
    : QOpenGLShaderProgram(parent) {
  name = std::move(name_);
  capabilities = capabilityBits;
  const QString defines = definesText(extraDefines);
  // The defines come before the resource text, so that its conditionals see them. Any change to
  // the prologue, defines or resource changes this string, and with it the cache name and digest.
  const QString vertexSource = caps->prologue + defines + kmo_shaderSource(vertexPath);
  const QString fragmentSource =
      caps->prologue + caps->ext_tex_shader_string() + defines + kmo_shaderSource(fragmentPath);
  const int signature = opengl_load_save_funcs_t::contextSignature(context, *caps);
  const QString cache =
      cacheBaseName(name, caps->versionString, capabilities, vertexSource, fragmentSource, signature);
  // The stored program must have been made from these very texts, for this
  // driver and context.
  const QByteArray digest = opengl_load_save_funcs_t::sourceDigest(
      rawShaderDescriptor(name, caps->versionString, capabilities, vertexSource, fragmentSource, signature));

  // Loading a binary needs an existing program object, so it is created before the cache is tried;
  // a build from source then goes on with the same object.
  create();
  drainGlErrors(context);
  // Cache messages are gathered but not acted on here: a failed load leads to a build from source,
  // and a failed save still leaves a usable program.
  QStringList cacheErrors;
  if (funcs.usable() && funcs.loadShaderFromBinary(context, this, cache, digest, cacheErrors)) {
    bind();
  } else {
    drainGlErrors(context);
    // Returning here keeps `ready` false and both locations at -1.
    if (!buildFromSource(vertexSource, fragmentSource)) return;
    if (funcs.usable()) {
      drainGlErrors(context);
      if (funcs.saveShaderToBinary(context, this, cache, digest, cacheErrors))
        qDebug().noquote() << "RAW/GPU processing binary shader stored to" << cache;
    }
  }
  positionLocation = attributeLocation("position");
  texCoordLocation = attributeLocation("texcoord");
  // setUniformValue acts on the bound program, so this must come before release(). Loading a
  // binary resets uniforms, hence the samplers are set on both routes; the values then stay with
  // the program. Unit 0 feeds the input tile and unit 1 the curve.
  setUniformValue("texIN", 0);
  setUniformValue("tonecurve", 1);
  release();
  ready = true;
}

// Stops at the first failing stage and logs it. On success the program is left bound, which the
// constructor relies on when it sets the samplers.
bool KMO_RawProcessingShader::buildFromSource(const QString& vertexSource, const QString& fragmentSource) {
  if (!addShaderFromSourceCode(QOpenGLShader::Vertex, vertexSource)) {
    qWarning().noquote() << " KMO_RawProcessingShader: Vertex shader compile error:" << log();
    return false;
  }
  if (!addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentSource)) {
    qWarning().noquote() << " KMO_RawProcessingShader: Fragment shader compile error:" << log();
    return false;
  }
  if (!link()) {
    qWarning().noquote() << " KMO_RawProcessingShader: shader link error:" << log();
    return false;
  }
  if (!bind()) {
    qDebug().noquote() << " KMO_RawProcessingShader: shader bind error:" << log();
    return false;
  }
  return true;
}

// Runs before the base class deletes the GL program, so the context must still be current at this
// point.
KMO_RawProcessingShader::~KMO_RawProcessingShader() { vertexBuffers.destroy(); }
