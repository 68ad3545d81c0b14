/*
 * Produces a ready shader program, either from a stored binary or by compiling its texts. A
 * descriptor of everything that shapes the program is hashed into the cache name, and together
 * with the final texts into a digest that guards the stored binary. If loading fails, the
 * constructor compiles, links and then tries to store the result. Both routes end by looking up
 * the attributes and setting the uniforms. The context must be current throughout.
 */
#include "render/kmo_compiled_shader.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QVector4D>

#include "render/opengl_load_save_funcs.h"
#include "render/opengl_caps.h"

const QString colormgmt_def = QStringLiteral("#define USE_GRADING\r\n");

namespace {

// GL can hold several error flags, so one read may not empty them. The limit of 1000 keeps a
// context that reports an error at every call from looping forever.
void drainErrors(QOpenGLContext* context) {
  QOpenGLFunctions* f = context->functions();
  for (int i = 0; i < 1000 && f->glGetError() != GL_NO_ERROR; ++i) {
  }
}

QString extensionText(const opengl_caps_t& caps) { return caps.ext_tex_shader_string() + colormgmt_def; }

// Everything that shapes the program binary, in the order of its cache name.
QString shaderDescriptor(const QOpenGLContext* context, const opengl_caps_t& caps, const QString& name,
                         const QString& defines, int modeBits, const QString& vertexSource,
                         const QString& fragmentSource) {
  // A change in any of these parts gives another cache name, so a program made under other
  // conditions is not picked up. A new input that affects the compiled result belongs here as
  // well.
  return name + caps.versionString + extensionText(caps) + defines + QString::number(modeBits) + vertexSource +
         fragmentSource + QString::number(opengl_load_save_funcs_t::contextSignature(context, caps)) +
         QString::number(caps.graphicsMode);
}

// The texts handed to the compiler.
QString compiledVertexText(const opengl_caps_t& caps, const QString& defines, int modeBits,
                           const QString& vertexSource) {
  QString text = caps.prologue;
  // The vertex text gets the defines only with this mode bit, while the fragment text has them in
  // every mode.
  if (modeBits & KMO_Compiled_Shader::ModeDefinesInVertex) text += defines + QStringLiteral("\r\n");
  return text + vertexSource;
}

QString compiledFragmentText(const opengl_caps_t& caps, const QString& defines, const QString& fragmentSource) {
  return caps.prologue + extensionText(caps) + QStringLiteral("\r\n") + defines + QStringLiteral("\r\n") +
         fragmentSource;
}

}  // namespace

QString KMO_Compiled_Shader::cacheName(const QOpenGLContext* context, const opengl_caps_t& caps, const QString& name,
                                       const QString& defines, int modeBits, const QString& vertexSource,
                                       const QString& fragmentSource) {
  const QString text = shaderDescriptor(context, caps, name, defines, modeBits, vertexSource, fragmentSource);
  // The name is "shader" followed by 32 hexadecimal digits.
  return QStringLiteral("shader") +
         QString::fromLatin1(QCryptographicHash::hash(text.toLocal8Bit(), QCryptographicHash::Md5).toHex());
}

KMO_Compiled_Shader::KMO_Compiled_Shader(QOpenGLContext* context, bool skip, QString name_, QString defines_,
                                         int modeBits_, QString vertexSource, QString fragmentSource,
                                         opengl_load_save_funcs_t& funcs, opengl_caps_t* caps, QObject* parent)
    : name(std::move(name_)), defines(std::move(defines_)), modeBits(modeBits_) {
  // A skipped shader makes no GL calls here and creates no program, which is why the destructor
  // tests `program` first.
  if (skip) return;
  const QString cache = cacheName(context, *caps, name, defines, modeBits, vertexSource, fragmentSource);
  const QString vertex = compiledVertexText(*caps, defines, modeBits, vertexSource);
  const QString fragment = compiledFragmentText(*caps, defines, fragmentSource);
  // The stored program must have been made from these very texts, for this
  // driver and context.
  const QByteArray digest = opengl_load_save_funcs_t::sourceDigest(
      shaderDescriptor(context, *caps, name, defines, modeBits, vertexSource, fragmentSource) + vertex + fragment);
  status = Usable;
  program = new QOpenGLShaderProgram(parent);
  program->create();
  drainErrors(context);
  // A failed load is not fatal; it only leads to compiling from source.
  const bool loaded = funcs.usable() && funcs.loadShaderFromBinary(context, program, cache, digest, errors);
  if (!loaded) {
    qDebug().noquote() << "Compiling shader" << name << "from source";
    if (!compile(vertex, fragment)) {
      status = Failed;
      return;
    }
    // Reached only after a fresh compile, so a program that came from the cache is not written
    // back. A failed store leaves the shader usable.
    if (funcs.usable()) {
      drainErrors(context);
      if (funcs.saveShaderToBinary(context, program, cache, digest, errors))
        qDebug().noquote() << "binary shader stored to" << cache;
    }
  }
  const QString log = program->log();
  if (log.size() >= 6) qWarning().noquote() << "Shader warnings" << log;
  // Locations exist only once the program is linked, which both routes have done by now. A name
  // the program does not use gives -1.
  vertexLocation = program->attributeLocation("vertex");
  texCoordLocation = program->attributeLocation("texCoord");
  setUniforms();
}

// Stops at the first failing step and adds its log to `errors`; the constructor then sets Failed
// and leaves out the locations and uniforms.
bool KMO_Compiled_Shader::compile(const QString& vertex, const QString& fragment) {
  if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex)) {
    errors << QStringLiteral("Vertex shader compile error:") << program->log();
    return false;
  }
  if (!program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment)) {
    errors << QStringLiteral("Fragment shader compile error:") << program->log();
    return false;
  }
  if (!program->link()) {
    errors << program->log();
    return false;
  }
  return true;
}

void KMO_Compiled_Shader::setUniforms() {
  // setUniformValue acts on the bound program. The sampler values are texture unit numbers, so
  // drawing code must bind its textures to units 0 to 3 in this order. The program keeps them, but
  // loading a binary resets uniforms, so they are set on that route too.
  program->bind();
  program->setUniformValue("texIN", 0);
  program->setUniformValue("rawtexture", 1);
  program->setUniformValue("smoothtex", 2);
  program->setUniformValue("gradetex", 3);
  // The luminance weights of the edge and fine-detail detection.
  if (modeBits & ModeLuminanceWeights) program->setUniformValue("Wvector", QVector4D(0.2125f, 0.7154f, 0.0721f, 0.0f));
  program->release();
}

// Makes GL calls, so the context must be current. The quad buffers are destroyed even without a
// program; destroy() passes over objects that were not created.
KMO_Compiled_Shader::~KMO_Compiled_Shader() {
  if (program) {
    program->release();
    program->removeAllShaders();
    delete program.data();
  }
  quadBuffers.destroy();
}
