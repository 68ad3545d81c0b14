#pragma once
// KMO_RawGPUProcessor: the GPU raw processing of one image window. It holds
// the eight shader variants that turn the float tiles of a raw image into
// display tiles (white balance, demosaicing, colour matrix, display curve)
// and into exposure-mark tiles, the off-screen frame buffer they render
// into and the texture that receives the curve of each pass. A variant is
// chosen by the image's input kind and the role asked for.
#include <QMap>
#include <QPointer>
#include <QVector2D>
#include <QVector>
#include <QtGlobal>

#include "render/kmo_raw_processing_shader.h"

class QObject;
class QOpenGLContext;
struct opengl_caps_t;
struct opengl_load_save_funcs_t;

// Role bits of a variant's input mask, beside the input-kind bits.
enum : quint32 {
  RAW_ROLE_DISPLAY = 0x4000,    // makes display textures
  RAW_ROLE_MARKS = 0x100000,    // makes exposure-mark textures
  RAW_ROLE_HALF = 0x200000,     // makes half-size display textures
};

// Capability bits of a variant: what the pass sets up and the program reads.
enum : quint32 {
  RAWCAP_MONO_CURVE = 0x1,      // curve: the RGBA monochrome curve
  RAWCAP_DISPLAY_CURVE = 0x2,   // curve: the display curve
  RAWCAP_FIRST_RED = 0x4,       // uniform firstRed
  RAWCAP_SOURCE_SIZE = 0x8,     // uniform sourceSize
  RAWCAP_COLORMATRIX = 0x10,    // uniform colormatrix
  RAWCAP_WB_SCALED = 0x20,      // uniform WB, normalised and scaled to the curve range
  RAWCAP_WB_PLAIN = 0x40,       // uniform WB, normalised only
  RAWCAP_MOSAIC = 0x80,         // reads a Bayer or rotated-sensor mosaic
  RAWCAP_MARK_CURVE = 0x200,    // curve: the exposure-mark curve
  RAWCAP_CELL_MATRIX = 0x400,   // uniform r0c0m
  RAWCAP_HALF_OUTPUT = 0x800,   // output tiles of half the input edge
  RAWCAP_EV = 0x1000,           // uniform EV: levels scaled before the curve
};

// One row of the variant table.
struct raw_shader_row_t {
  quint32 inputMask;
  const char* name;
  const char* vertexShader;
  const char* fragmentShader;
  const char* extraDefines;  // ";"-separated define names, or null
  quint32 capabilities;
};

extern const raw_shader_row_t shader_list[];
extern const int shader_list_size;

class KMO_RawGPUProcessor {
 public:
  KMO_RawGPUProcessor();
  KMO_RawGPUProcessor(const KMO_RawGPUProcessor&) = delete;
  KMO_RawGPUProcessor& operator=(const KMO_RawGPUProcessor&) = delete;

  // Builds every variant and the GL objects; `context` must be current.
  // What an earlier call built in the same context is released first, so
  // that re-initialising (after every wake from sleep) leaves no orphans.
  void init(opengl_caps_t* caps, opengl_load_save_funcs_t& funcs, QOpenGLContext* context, QObject* parent);
  // Deletes the frame buffer and every variant when there are any; the
  // available mask becomes 0. `context` must be current.
  void clear(QOpenGLContext* context);

  // The first ready variant, in table order, whose input mask shares a bit
  // with `kinds` and holds every bit of `required`; null when none does.
  KMO_RawProcessingShader* getShaderForFlags(unsigned kinds, unsigned required) const;
  // The same test in ascending input-mask order; the variant found is bound.
  KMO_RawProcessingShader* getPreparedShader(unsigned kinds, unsigned required);

  quint32 frameBuffer = 0;   // the render target of every pass; 0 until init
  quint32 curveTexture = 0;  // the curve of the current pass, on texture unit 1
  QVector<QVector2D> quadVertices;
  QVector<QVector2D> quadTexCoords;
  QMap<quint32, QPointer<KMO_RawProcessingShader>> shaderMap;  // by input mask
  quint32 availableMask = 0;  // input masks of the ready variants, ORed

 private:
  // Deletes what an earlier init made in `context`.
  void releasePrevious(QOpenGLContext* context);
  QPointer<QOpenGLContext> glContext;  // where frameBuffer and curveTexture live
};
