// The display modes of a scene: which modes can be used, and the choice of
// a mode for the resampling and focus-peaking settings.
#include <QDebug>
#include <algorithm>

#include <QOpenGLShaderProgram>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_base.h"
#include "render/shader_props.h"

namespace {
bool usableShader(const KMO_Compiled_Shader* shader) {
  return shader && shader->status == KMO_Compiled_Shader::Usable;
}
}  // namespace

unsigned KMO_Scene_Base::getShaderMask() const {
  unsigned mask = 0;
  for (int mode = 0; mode < shader_mode_count; ++mode)
    if (mode >= shaders.size() || !usableShader(shaders.at(mode))) mask |= 1u << mode;
  return mask;
}

int KMO_Scene_Base::getShaderCaps() const {
  int bits = 0;
  for (const KMO_Compiled_Shader* shader : shaders)
    if (usableShader(shader)) bits |= shader->modeBits;
  return bits;
}

void KMO_Scene_Base::setCurrentShader(unsigned mode) {
  const int count = shaders.size();
  if (count == 0) return;
  if (mode < unsigned(count) && usableShader(shaders.at(int(mode)))) {
    currentShader = int(mode);
    return;
  }
  // Downwards from the mode below, or from the last mode when the request
  // lies beyond it; the search ends at mode 0 even when that is switched off.
  for (int m = mode < unsigned(count) ? int(mode) - 1 : count - 1; m >= 0; --m) {
    if (usableShader(shaders.at(m))) {
      currentShader = m;
      return;
    }
  }
  currentShader = 0;
}

void KMO_Scene_Base::_selectShader(int resampleMode, int downsampleMode, int focusDisplay, int focusPeakingMode) {
  unsigned flags = textureFlags & TEXFLAG_SYNC_UPLOAD;
  if (resampleMode == 2) flags |= TEXFLAG_BICUBIC;
  if (resampleMode == 1) flags |= TEXFLAG_LINEAR;
  if (downsampleMode == 2) flags |= TEXFLAG_MEDIAN;
  if (downsampleMode == 1) flags |= TEXFLAG_MIPMAP;
  if (downsampleMode == 3) flags |= TEXFLAG_AREA;
  if ((flags & (TEXFLAG_BICUBIC | TEXFLAG_MEDIAN)) || focusPeakingMode != 0) flags |= TEXFLAG_SHADER_SAMPLES;
  textureFlags = flags;

  const int required = (resampleMode == 2 ? SHADER_CAP_BICUBIC : 0) | (downsampleMode == 2 ? SHADER_CAP_MEDIAN : 0) |
                       (downsampleMode == 3 ? SHADER_CAP_AREA : 0) | focusDisplay;
  int chosen = -1;
  int best = 0, bestValue = 0;
  for (int mode = 0; mode < shaders.size(); ++mode) {
    const KMO_Compiled_Shader* shader = shaders.at(mode);
    if (!usableShader(shader)) continue;
    if ((shader->modeBits & required) == required) {
      chosen = mode;
      break;
    }
    const int value = shader->modeBits & required;
    if (value > bestValue) {
      bestValue = value;
      best = mode;
    }
  }
  if (chosen < 0) chosen = best > 0 ? best : 0;
  currentShader = std::max(0, std::min(chosen, int(shaders.size()) - 1));
  qDebug() << "Selected shader" << currentShader;
}
