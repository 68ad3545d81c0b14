/*
 * Looks up the sampler entry points at run time and keeps one configured sampler whose non-zero
 * name is the sign that every step succeeded. An early exit from init leaves the name at 0, which
 * makes bind do nothing.
 */
#include "render/nearest_sampler.h"

#include <QOpenGLContext>

#include <utility>

namespace {

bool hasSamplers(const QOpenGLContext& context) {
  const QPair<int, int> version = context.format().version();
  if (context.isOpenGLES()) return version >= qMakePair(3, 0);
  // Pairs compare major first, then minor: 4.0 passes although its minor is below 3, while 3.2
  // needs the extension.
  return version >= qMakePair(3, 3) || context.hasExtension(QByteArrayLiteral("GL_ARB_sampler_objects"));
}

}  // namespace

void KMO_NearestSampler::init(QOpenGLContext* context) {
  // Must precede the lookups: an earlier sampler is deleted through the pointer it was made with.
  release();
  if (!context || !hasSamplers(*context)) return;
  gen_ = reinterpret_cast<GenSamplers>(context->getProcAddress("glGenSamplers"));
  delete_ = reinterpret_cast<DeleteSamplers>(context->getProcAddress("glDeleteSamplers"));
  bind_ = reinterpret_cast<BindSampler>(context->getProcAddress("glBindSampler"));
  parameter_ = reinterpret_cast<SamplerParameteri>(context->getProcAddress("glSamplerParameteri"));
  if (!gen_ || !delete_ || !bind_ || !parameter_) return;
  gen_(1, &name_);
  if (!name_) return;
  for (const auto& [key, value] : {std::pair<unsigned, int>{GL_TEXTURE_MIN_FILTER, GL_NEAREST},
                                   {GL_TEXTURE_MAG_FILTER, GL_NEAREST},
                                   {GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE},
                                   {GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE}})
    parameter_(name_, key, value);
}

void KMO_NearestSampler::release() {
  if (name_ && delete_) delete_(1, &name_);
  name_ = 0;
}

void KMO_NearestSampler::bind(unsigned unit, bool on) const {
  if (name_) bind_(unit, on ? name_ : 0);
}
