#pragma once
// What the OpenGL context of a view grid can do: limits, extension bits, the
// GLSL prologue every shader source starts with and the driver's version
// string. Filled once from the first context that asks, then only read.
#include <QMutex>
#include <QString>

class QOpenGLContext;
class QOpenGLFunctions;

// The graphics back end the application was started with.
enum KMO_GraphicsMode : int {
  KMO_GraphicsOpenGL = 2,     // desktop OpenGL ("OpenGL 2.1+")
  KMO_GraphicsDirectX11 = 3,  // "DirectX 11"
  KMO_GraphicsDX9Legacy = 4,  // OpenGL ES with the DX9-legacy shader define
};

struct opengl_caps_t {
  // Bits of extensionFlags.
  enum : unsigned {
    ExtArbProgramBinary = 1,   // GL_ARB_get_program_binary
    ExtOesProgramBinary = 2,   // GL_OES_get_program_binary
    ExtShaderTextureLod = 4,   // GL_ARB_shader_texture_lod
    ExtGpuShader4 = 8,         // GL_EXT_gpu_shader4
    ExtOpenGL41 = 16,          // OpenGL 4 with a minor version of at least 1
  };

  int profile = 0;                 // QSurfaceFormat profile: 0 none, 1 core, 2 compatibility
  int graphicsMode;                // a KMO_GraphicsMode
  int maxTextureSize = 2048;       // GL_MAX_TEXTURE_SIZE
  int maxRenderSize = 0;           // the smaller of the texture and renderbuffer limits
  unsigned extensionFlags = 0;
  bool frameBuffers = true;        // the context's functions offer frame-buffer objects
  bool floatTextures = false;      // 32-bit float textures usable
  bool halfFloatTextures = false;  // 16-bit float textures usable
  bool desktopGL = false;          // desktop OpenGL rather than OpenGL ES
  int compatibilityMode = 0;       // "GPUCompatibilityMode3", 0 to 3
  QString versionString;           // GL version, vendor and renderer
  QString prologue;                // put first in every shader source
  bool initialised = false;
  QMutex lock;                     // serialises init

  explicit opengl_caps_t(int graphicsMode = KMO_GraphicsOpenGL);
  opengl_caps_t(const opengl_caps_t&) = delete;
  opengl_caps_t& operator=(const opengl_caps_t&) = delete;

  // Fills the record from `context`, which must be current; `functions` are
  // its GL functions. Does nothing once the record is initialised.
  void init(const QOpenGLContext* context, QOpenGLFunctions* functions);

  // Stores the "GPUCompatibilityMode3" setting clamped to 0..3 (negative
  // values count as 0).
  void setCompatibilityMode(int setting);

  // The text that enables an optional texture-lookup extension in fragment
  // shaders: gpu_shader4 when present, else shader_texture_lod, else empty.
  QString ext_tex_shader_string() const;

  // The prologue of a context kind (made once per process).
  static const QString& prologueFor(bool openGLES, int compatibilityMode, int graphicsMode);
  // Flag 16 for an OpenGL 4.x context whose minor version is above 0, else 0.
  static unsigned versionFlags(int major, int minor);
  // The render-size limit from the texture limit and the renderbuffer limit
  // (below 1 when the query is not known).
  static int renderSizeFor(int maxTextureSize, int maxRenderbufferSize);
};

// "<GL_VERSION> <GL_VENDOR> <GL_RENDERER>", a missing string giving an empty part.
QString openglVendorString(QOpenGLFunctions* functions);
