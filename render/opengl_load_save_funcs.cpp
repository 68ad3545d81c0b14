#include "render/opengl_load_save_funcs.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QSaveFile>

#include <cstring>

#include "render/base/local_data_folder.h"
#include "render/opengl_caps.h"

#ifndef GL_PROGRAM_BINARY_LENGTH
#define GL_PROGRAM_BINARY_LENGTH 0x8741
#endif

namespace {

// Pending GL errors would be taken for the cache's own: read them away
// (a lost context keeps reporting, hence the limit).
void drainErrors(QOpenGLFunctions* f) {
  for (int i = 0; i < 1000 && f->glGetError() != GL_NO_ERROR; ++i) {
  }
}

template <typename Fn>
Fn lookup(QOpenGLContext* context, const char* name) {
  return reinterpret_cast<Fn>(context->getProcAddress(name));
}

}  // namespace

void opengl_load_save_funcs_t::init(QOpenGLContext* context, unsigned requestedFlags) {
  QMutexLocker locker(&lock);
  if (initialised) return;
  flags = requestedFlags;
  const bool arb = (flags & 1) && context;
  programBinary = arb ? lookup<ProgramBinaryFn>(context, "glProgramBinary") : nullptr;
  getProgramBinary = arb ? lookup<GetProgramBinaryFn>(context, "glGetProgramBinary") : nullptr;
  const bool es = (flags & 2) && context;
  getProgramBinaryOES = es ? lookup<GetProgramBinaryFn>(context, "glGetProgramBinaryOES") : nullptr;
  programBinaryOES = es ? lookup<ProgramBinaryFn>(context, "glProgramBinaryOES") : nullptr;
  initialised = true;
}

bool opengl_load_save_funcs_t::offeredBy(QOpenGLContext* context, unsigned extensionFlags) {
  opengl_load_save_funcs_t probe;
  probe.init(context, extensionFlags & 3u);
  return probe.usable();
}

bool opengl_load_save_funcs_t::arbUsable() const { return (flags & 1) && programBinary && getProgramBinary; }

bool opengl_load_save_funcs_t::esUsable() const { return (flags & 2) && programBinaryOES && getProgramBinaryOES; }

QString opengl_load_save_funcs_t::cacheFilePath(const QString& name) {
  return QDir(kmo_localDataFolder()).filePath(QStringLiteral("%1.bin").arg(name));
}

QByteArray opengl_load_save_funcs_t::sourceDigest(const QString& madeFrom) {
  return QCryptographicHash::hash(madeFrom.toUtf8(), QCryptographicHash::Sha256);
}

bool opengl_load_save_funcs_t::loadShaderFromBinary(QOpenGLContext* context, QOpenGLShaderProgram* program,
                                                   const QString& name, const QByteArray& digest,
                                                   QStringList& errors) {
  const QString path = cacheFilePath(name);
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return false;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.readAll();
  file.close();
  if (bytes.size() < 9) return false;
  quint32 format = 0;
  quint32 length = 0;
  std::memcpy(&format, bytes.constData(), 4);
  std::memcpy(&length, bytes.constData() + bytes.size() - 4, 4);
  // A file whose size does not match its stored length stays: the next
  // save replaces it.
  if (static_cast<qint64>(bytes.size()) != static_cast<qint64>(length) + 8) return false;
  // So does one made from other sources than the owner's (two programs
  // under one name, a file without a digest): its program would link and
  // draw something else.
  const qint64 binaryLength = static_cast<qint64>(length) - digestSize;
  if (binaryLength < 1 || bytes.mid(static_cast<int>(4 + binaryLength), digestSize) != digest) {
    qDebug().noquote() << "Binary shader made from other sources ignored:" << path;
    return false;
  }

  const void* binary = bytes.constData() + 4;
  if (arbUsable())
    programBinary(program->programId(), format, binary, static_cast<qint32>(binaryLength));
  else if (esUsable())
    programBinaryOES(program->programId(), format, binary, static_cast<qint32>(binaryLength));

  QOpenGLFunctions* f = context->functions();
  GLenum error = f->glGetError();
  if (error != GL_NO_ERROR) {
    qWarning().noquote() << QStringLiteral("OpenGL Error at loading shader binary: %1").arg(error);
    QFile::remove(path);
    return false;
  }
  // A binary the driver refuses (one of another build of the driver, or a
  // damaged one) leaves the program unlinked without an error. link() would
  // then link the program without shaders, which a compatibility context
  // accepts as the fixed-function pipeline: every picture one flat colour.
  // So the driver's own verdict comes first, and link() only records it.
  GLint linked = GL_FALSE;
  f->glGetProgramiv(program->programId(), GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE || !program->link()) {
    qWarning().noquote() << "Cannot link binary shader from file" << path;
    QFile::remove(path);
    return false;
  }
  error = f->glGetError();
  if (error != GL_NO_ERROR) {
    QFile::remove(path);
    errors << QStringLiteral("OpenGL Error at loading shader binary: %1").arg(error);
    return false;
  }
  qDebug().noquote() << "Loaded binary shader from " + path;
  return true;
}

bool opengl_load_save_funcs_t::saveShaderToBinary(QOpenGLContext* context, QOpenGLShaderProgram* program,
                                                 const QString& name, const QByteArray& digest,
                                                 QStringList& errors) {
  Q_ASSERT(digest.size() == digestSize);
  if (!kmo_makeLocalDataFolder()) {
    qWarning().noquote() << "Cannot create program Data folder " + kmo_localDataFolder();
    return false;
  }
  QOpenGLFunctions* f = context->functions();
  drainErrors(f);
  GLint length = 0;
  if (esUsable() || arbUsable()) f->glGetProgramiv(program->programId(), GL_PROGRAM_BINARY_LENGTH, &length);
  if (length < 1) return false;
  GLenum error = f->glGetError();
  if (error != GL_NO_ERROR) {
    qWarning().noquote() << QStringLiteral("OpenGL Error at saving shader binary: %1").arg(error);
    return false;
  }
  QByteArray bytes(length + 4, '\0');
  qint32 returned = 0;
  quint32 format = 0;
  if (esUsable())
    getProgramBinaryOES(program->programId(), length, &returned, &format, bytes.data() + 4);
  else
    getProgramBinary(program->programId(), length, &returned, &format, bytes.data() + 4);
  std::memcpy(bytes.data(), &format, 4);
  error = f->glGetError();
  if (error != GL_NO_ERROR) {
    qWarning().noquote() << QStringLiteral("OpenGL Error at saving shader binary: %1").arg(error);
    return false;
  }
  const QString path = cacheFilePath(name);
  // Written aside and renamed: a reader never sees half a file.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    errors << QStringLiteral("Error opening file for shader store") << path;
    return false;
  }
  // A cache of the program's own: the user's alone, whatever mode an older
  // file had.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // The stored length covers the binary the driver returned and the digest;
  // a driver that returned fewer bytes than it announced leaves a file
  // whose size does not match, which loading ignores.
  const quint32 stored = static_cast<quint32>(returned) + digestSize;
  file.write(bytes);
  file.write(digest);
  file.write(reinterpret_cast<const char*>(&stored), 4);
  return file.commit();
}

int opengl_load_save_funcs_t::contextSignature(bool openGLES, int graphicsMode, int compatibilityMode,
                                              bool desktopGL) {
  const quint32 base = compatibilityMode == 0 ? 183276u : 198712u;
  const quint32 signature = static_cast<quint32>(shaderVersion) + (openGLES ? 1u : 0u) +
                            128u * static_cast<quint32>(graphicsMode) +
                            (base + static_cast<quint32>(compatibilityMode)) * (1u << (12 + (desktopGL ? 1 : 0)));
  return static_cast<int>(signature);
}

int opengl_load_save_funcs_t::contextSignature(const QOpenGLContext* context, const opengl_caps_t& caps) {
  const bool es = context && context->isValid() && context->isOpenGLES();
  return contextSignature(es, caps.graphicsMode, caps.compatibilityMode, caps.desktopGL);
}
