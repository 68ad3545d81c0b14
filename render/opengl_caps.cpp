/*
 * Gathers what the rest of the renderer needs to know about a context into one record, filled a
 * single time under a lock. The settings come first: the graphics mode from the constructor and
 * the compatibility mode from its setter, because init picks the prologue from both. Driver limits
 * and extensions are then read from the current context, and the extension bits later decide which
 * text ext_tex_shader_string returns.
 */
#include "render/opengl_caps.h"

#include <QDebug>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QStringList>

#include <algorithm>

namespace {

QString glString(QOpenGLFunctions* functions, GLenum which) {
  const GLubyte* text = functions->glGetString(which);
  return text ? QString::fromLatin1(reinterpret_cast<const char*>(text)) : QString();
}

QString quotedExtensions(const QOpenGLContext* context) {
  QStringList quoted;
  for (const QByteArray& extension : context->extensions())
    quoted << QLatin1Char('"') + QString::fromLatin1(extension) + QLatin1Char('"');
  return QLatin1Char('(') + quoted.join(QStringLiteral(", ")) + QLatin1Char(')');
}

}  // namespace

opengl_caps_t::opengl_caps_t(int graphicsMode) : graphicsMode(graphicsMode) {}

// Call this before init: a later change is stored but leaves the prologue already chosen as it
// was. A setting of 7 becomes 3.
void opengl_caps_t::setCompatibilityMode(int setting) { compatibilityMode = std::clamp(setting, 0, 3); }

const QString& opengl_caps_t::prologueFor(bool openGLES, int compatibilityMode, int graphicsMode) {
  // Function-local constants: made once, safely against concurrent first use.
  static const QString desktopCore = QStringLiteral("#version 150\n");
  // Without a #version line the compiler falls back to its oldest language, GLSL 1.10 on the
  // desktop and 1.00 on ES, which the legacy prologues rely on.
  static const QString desktopLegacy = QStringLiteral("#define LEGACY_GL 1\n");
  static const QString esCore = QStringLiteral(
      "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n"
      "precision highp sampler3D;\n#define USE_GLES 1\n");
  static const QString esLegacy = QStringLiteral("precision highp float;\n#define USE_GLES 1\n#define LEGACY_GL 1\n");
  // Appended rather than put in front, since #version has to stay the first directive of the
  // source.
  static const QString dx9 = QStringLiteral("\n#define DX9_LEGACY 1\n");
  static const QString esCoreDx9 = esCore + dx9;
  static const QString esLegacyDx9 = esLegacy + dx9;
  // Desktop contexts ignore the graphics mode; modes 1 to 3 all share the legacy text.
  if (!openGLES) return compatibilityMode == 0 ? desktopCore : desktopLegacy;
  if (graphicsMode == KMO_GraphicsDX9Legacy) return compatibilityMode == 0 ? esCoreDx9 : esLegacyDx9;
  return compatibilityMode == 0 ? esCore : esLegacy;
}

unsigned opengl_caps_t::versionFlags(int major, int minor) {
  return major == 4 && minor > 0 ? ExtOpenGL41 : 0u;
}

int opengl_caps_t::renderSizeFor(int maxTextureSize, int maxRenderbufferSize) {
  // Limits of 16384 and 8192 give 8192; with an unknown second limit of 0 the result stays 16384
  // instead of dropping to 0.
  return maxRenderbufferSize < 1 ? maxTextureSize : std::min(maxTextureSize, maxRenderbufferSize);
}

void opengl_caps_t::init(const QOpenGLContext* context, QOpenGLFunctions* functions) {
  QMutexLocker locker(&lock);
  // Tested with the lock held, so a thread that waited for another's init returns with the record
  // complete.
  if (initialised) return;
  versionString = openglVendorString(functions);
  profile = static_cast<int>(context->format().profile());
  qDebug().noquote() << "OpenGL Version:" << versionString;
  qDebug().noquote() << "OpenGL Extensions:" << quotedExtensions(context);

  GLint textureLimit = 0;
  functions->glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
  maxTextureSize = textureLimit;
  GLint renderbufferLimit = 0;
  functions->glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferLimit);
  functions->glGetError();  // a context without the query leaves 0 and an error flag
  maxRenderSize = renderSizeFor(maxTextureSize, renderbufferLimit);

  const bool es = context->isOpenGLES();
  prologue = prologueFor(es, compatibilityMode, graphicsMode);
  // On ES the two lookup bits are never set, so ext_tex_shader_string stays empty there.
  if (es) {
    floatTextures = context->hasExtension(QByteArrayLiteral("GL_OES_texture_float"));
    halfFloatTextures = context->hasExtension(QByteArrayLiteral("GL_OES_texture_half_float"));
  } else {
    if (context->hasExtension(QByteArrayLiteral("GL_ARB_shader_texture_lod"))) extensionFlags |= ExtShaderTextureLod;
    if (context->hasExtension(QByteArrayLiteral("GL_EXT_gpu_shader4"))) extensionFlags |= ExtGpuShader4;
    floatTextures = true;
    halfFloatTextures = true;
  }
  qDebug() << "Float/half tex" << floatTextures << halfFloatTextures;
  frameBuffers = functions->hasOpenGLFeature(QOpenGLFunctions::Framebuffers);
  const QSurfaceFormat format = context->format();
  extensionFlags |= versionFlags(format.majorVersion(), format.minorVersion());
  if (context->hasExtension(QByteArrayLiteral("GL_OES_get_program_binary"))) extensionFlags |= ExtOesProgramBinary;
  if (context->hasExtension(QByteArrayLiteral("GL_ARB_get_program_binary"))) extensionFlags |= ExtArbProgramBinary;
  initialised = true;
}

QString opengl_caps_t::ext_tex_shader_string() const {
  // The order is the preference: with both bits set (12), only the gpu_shader4 text is returned.
  if (extensionFlags & ExtGpuShader4)
    return QStringLiteral("#extension GL_EXT_gpu_shader4 : enable\r\n#define USE_SHADER4\r\n");
  if (extensionFlags & ExtShaderTextureLod)
    return QStringLiteral("#extension GL_ARB_shader_texture_lod : enable\r\n#define USE_TEXTURE_LOD\r\n");
  return QString();
}

QString openglVendorString(QOpenGLFunctions* functions) {
  // The multi-argument arg() substitutes in one pass, so a "%1" inside a driver string is left
  // alone.
  return QStringLiteral("%1 %2 %3")
      .arg(glString(functions, GL_VERSION), glString(functions, GL_VENDOR), glString(functions, GL_RENDERER));
}
