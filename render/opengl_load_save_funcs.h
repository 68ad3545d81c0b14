#pragma once
// The program-binary cache: linked shader programs kept as driver binaries,
// one file "<name>.bin" per program in the application's local data folder
// (machine byte order): the binary format (GLenum, 4 bytes), the driver's
// binary, the SHA-256 digest of what the program was made from (32 bytes),
// and the length of binary and digest together (4 bytes). A stored program
// is used only when its digest is the one its owner asks for and the
// driver links it.
#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QOpenGLContext;
class QOpenGLShaderProgram;
struct opengl_caps_t;

struct opengl_load_save_funcs_t {
  using ProgramBinaryFn = void (*)(quint32 program, quint32 format, const void* binary, qint32 length);
  using GetProgramBinaryFn = void (*)(quint32 program, qint32 bufSize, qint32* length, quint32* format,
                                      void* binary);

  // The application's shader version, part of every context signature.
  static constexpr int shaderVersion = 2097297;

  ProgramBinaryFn programBinary = nullptr;           // glProgramBinary
  GetProgramBinaryFn getProgramBinary = nullptr;     // glGetProgramBinary
  GetProgramBinaryFn getProgramBinaryOES = nullptr;  // glGetProgramBinaryOES
  ProgramBinaryFn programBinaryOES = nullptr;        // glProgramBinaryOES
  unsigned flags = 0;  // 1: the ARB entry points, 2: the OpenGL ES ones
  bool initialised = false;
  QMutex lock;  // serialises init

  opengl_load_save_funcs_t() = default;
  opengl_load_save_funcs_t(const opengl_load_save_funcs_t&) = delete;
  opengl_load_save_funcs_t& operator=(const opengl_load_save_funcs_t&) = delete;

  // Once per object: looks up the entry points that `flags` ask for.
  void init(QOpenGLContext* context, unsigned flags);
  bool arbUsable() const;
  bool esUsable() const;
  // The cache can load and store programs.
  bool usable() const { return arbUsable() || esUsable(); }
  // Whether `context` offers both program-binary entry points of an
  // extension `extensionFlags` names (opengl_caps_t bits), whether or not a
  // cache uses them.
  static bool offeredBy(QOpenGLContext* context, unsigned extensionFlags);

  // The digest stored with a program: of everything it was made from (the
  // driver's strings, the context and the source texts as compiled).
  static QByteArray sourceDigest(const QString& madeFrom);
  static constexpr int digestSize = 32;

  // Loads the cached binary of `name` into `program` (created, without
  // shaders) and links it; true when the program is ready to use. A file
  // whose digest is not `digest` holds another program and is not used.
  bool loadShaderFromBinary(QOpenGLContext* context, QOpenGLShaderProgram* program, const QString& name,
                            const QByteArray& digest, QStringList& errors);
  // Stores the binary of the linked `program` under `name` with `digest`.
  bool saveShaderToBinary(QOpenGLContext* context, QOpenGLShaderProgram* program, const QString& name,
                          const QByteArray& digest, QStringList& errors);

  // The path of the cache file of `name`.
  static QString cacheFilePath(const QString& name);

  // A number that changes with everything about the context that can make a
  // stored binary unusable.
  static int contextSignature(const QOpenGLContext* context, const opengl_caps_t& caps);
  static int contextSignature(bool openGLES, int graphicsMode, int compatibilityMode, bool desktopGL);
};
