#pragma once
// The program-binary cache: linked shader programs kept as driver binaries,
// one file "<name>.bin" per program in the application's local data folder
// (format GLenum, binary, binary length; machine byte order).
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QOpenGLContext;
class QOpenGLShaderProgram;
struct opengl_caps_t;

struct openg_load_save_funcs_t {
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

  openg_load_save_funcs_t() = default;
  openg_load_save_funcs_t(const openg_load_save_funcs_t&) = delete;
  openg_load_save_funcs_t& operator=(const openg_load_save_funcs_t&) = delete;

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

  // Loads the cached binary of `name` into `program` (created, without
  // shaders) and links it; true when the program is ready to use.
  bool loadShaderFromBinary(QOpenGLContext* context, QOpenGLShaderProgram* program, const QString& name,
                            QStringList& errors);
  // Stores the binary of the linked `program` under `name`.
  bool saveShaderToBinary(QOpenGLContext* context, QOpenGLShaderProgram* program, const QString& name,
                          QStringList& errors);

  // The path of the cache file of `name`.
  static QString cacheFilePath(const QString& name);

  // A number that changes with everything about the context that can make a
  // stored binary unusable.
  static int contextSignature(const QOpenGLContext* context, const opengl_caps_t& caps);
  static int contextSignature(bool openGLES, int graphicsMode, int compatibilityMode, bool desktopGL);
};
