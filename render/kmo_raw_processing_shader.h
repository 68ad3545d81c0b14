#pragma once
// KMO_RawProcessingShader: one program of the GPU raw processing. It is
// built from a vertex and a fragment resource, an optional list of extra
// defines and the context's prologue, or loaded from the program-binary
// cache under a name that changes with everything that goes into it.
// Build failures are logged and leave the program not ready; no lookup
// hands out a program that is not ready.
#include <QOpenGLShaderProgram>
#include <QString>

#include "processing/processing_scene.h"
#include "render/buffer_pair.h"

class QOpenGLContext;
struct opengl_caps_t;
struct opengl_load_save_funcs_t;

// The program is a QObject child of `parent` and goes with it. Its
// KMO_RawShaderInfo part carries the variant's name, input mask and
// capability bits, which the raw processor reads when it chooses the GPU
// path.
class KMO_RawProcessingShader : public QOpenGLShaderProgram, public KMO_RawShaderInfo {
 public:
  // `context` must be current.
  KMO_RawProcessingShader(opengl_caps_t* caps, QObject* parent, QString name, QString vertexPath,
                          QString fragmentPath, unsigned capabilityBits, const char* extraDefines,
                          opengl_load_save_funcs_t& funcs, QOpenGLContext* context);
  // With the program's context current: destroys the quad buffers too.
  ~KMO_RawProcessingShader() override;

  // "#define NAME\n" for each non-empty ";"-separated name, in order.
  static QString definesText(const char* extraDefines);
  // "gprpshader" and the MD5 of the variant's name, the context's version
  // string, the capability bits, both full sources and the context
  // signature.
  static QString cacheBaseName(const QString& name, const QString& versionString, unsigned capabilityBits,
                               const QString& vertexSource, const QString& fragmentSource, int contextSignature);

  int texCoordLocation = -1;  // of "texcoord", once ready
  int positionLocation = -1;  // of "position", once ready
  bool ready = false;         // linked (or loaded), bound once and its samplers set
  buffer_pair_t vertexBuffers;

 private:
  bool buildFromSource(const QString& vertexSource, const QString& fragmentSource);
};
