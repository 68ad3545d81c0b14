#pragma once
// A sampler object that reads a texture's level 0 texel by texel (nearest
// filtering on both sides, edges clamped): bound to a unit, it overrides the
// filtering of the texture bound there, so that a mipmapped, linearly
// filtered texture is read exactly as a plain nearest-filtered copy of its
// level 0 would be. Made only where the context has sampler objects.
#include <QtGlobal>

class QOpenGLContext;

class KMO_NearestSampler {
 public:
  // Makes the sampler in the current context when it has sampler objects
  // (desktop GL 3.3 or later, GLES 3.0 or later, or the extension); ready()
  // tells whether it did.
  void init(QOpenGLContext* context);
  // Deletes the sampler (its context current).
  void release();
  bool ready() const { return name_ != 0; }
  // Binds the sampler to texture unit `unit`, or unbinds it with `on` false.
  void bind(unsigned unit, bool on) const;

 private:
  using GenSamplers = void (*)(int, unsigned*);
  using DeleteSamplers = void (*)(int, const unsigned*);
  using BindSampler = void (*)(unsigned, unsigned);
  using SamplerParameteri = void (*)(unsigned, unsigned, int);
  GenSamplers gen_ = nullptr;
  DeleteSamplers delete_ = nullptr;
  BindSampler bind_ = nullptr;
  SamplerParameteri parameter_ = nullptr;
  unsigned name_ = 0;
};
