#pragma once
// What the raw processor asks of the GPU scene that shows its images. The
// scene implements it; a processor without a scene renders on the CPU.
#include <QString>
#include <QtGlobal>

// One row of the scene's raw-processing shader table.
struct KMO_RawShaderInfo {
  QString name;
  quint32 inputMask = 0;     // image kinds and request bits the shader takes
  quint32 capabilities = 0;  // 0x10 colour, 0x1000 monochrome: the shader scales the white point itself
};

class KMO_ProcessingScene {
 public:
  virtual ~KMO_ProcessingScene() = default;
  // The first shader whose input mask holds one of the capability bits and
  // all of the request bits, or null.
  virtual const KMO_RawShaderInfo* getShaderForFlags(quint32 capabilityBits, quint32 requestBits) = 0;
  // Whether the scene can use half-float textures.
  virtual bool supportsHalfFloat() const = 0;
  // Whether the scene uploads slices in parallel.
  virtual bool supportsParallelUpload() const = 0;
};
