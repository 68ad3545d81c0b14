// The GPU raw processing of a scene: the programs of its GPU raw processor
// render the uploaded raw float tiles, one draw per tile into an
// off-screen frame buffer, into the display textures (sharp and smooth
// sets) and the exposure-mark textures of a texture slot.
#include <QDebug>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QVector2D>
#include <QVector4D>
#include <algorithm>

#include "processing/kmo_processing_data.h"
#include "render/kmo_raw_gpu_processor.h"
#include "render/kmo_scene.h"
#include "render/kmo_texture.h"
#include "render/opengl_caps.h"

namespace {

QVector4D vec4Of(const std::array<float, 4>& v) { return QVector4D(v[0], v[1], v[2], v[3]); }

// The curve of a pass as a 256 x 256 image, or null when the processing
// data does not hold all 65536 entries.
const void* curveBytes(const KMO_Processing_data_t* data, unsigned capabilities) {
  constexpr int entries = 65536;
  if (capabilities & RAWCAP_MONO_CURVE) return data->lutRGBA.size() >= entries ? data->lutRGBA.constData() : nullptr;
  if (capabilities & RAWCAP_DISPLAY_CURVE) return data->lut.size() >= entries ? data->lut.constData() : nullptr;
  return data->codeTable.size() >= entries ? data->codeTable.constData() : nullptr;
}

// The quad of a pass: the variant's vertex buffer (or vertex-array
// object), or client-side arrays of the processor's quad in compatibility
// modes 2 and 3.
void bindRawQuad(QOpenGLFunctions* f, const opengl_caps_t& caps, KMO_RawProcessingShader* shader,
                 const KMO_RawGPUProcessor& processor) {
  // The passes draw over whatever state the last frame left: no blending,
  // scissoring or depth test may touch the generated texels.
  f->glDisable(GL_BLEND);
  f->glDisable(GL_SCISSOR_TEST);
  f->glDisable(GL_DEPTH_TEST);
  if (!(caps.compatibilityMode & 2)) {
    if (shader->vertexBuffers.vertexArray.isCreated())
      shader->vertexBuffers.vertexArray.bind();
    else
      shader->vertexBuffers.setupVertexAttribs(shader, shader->positionLocation, shader->texCoordLocation);
    return;
  }
  shader->enableAttributeArray(shader->positionLocation);
  shader->enableAttributeArray(shader->texCoordLocation);
  shader->setAttributeArray(shader->positionLocation, processor.quadVertices.constData());
  shader->setAttributeArray(shader->texCoordLocation, processor.quadTexCoords.constData());
}

// Leaves no program in use, no curve bound and no attribute array enabled:
// the next draw of another program would read them.
void releaseRawQuad(QOpenGLFunctions* f, const opengl_caps_t& caps, KMO_RawProcessingShader* shader) {
  if (!(caps.compatibilityMode & 2) && shader->vertexBuffers.vertexArray.isCreated()) {
    shader->vertexBuffers.vertexArray.release();
  } else {
    shader->disableAttributeArray(shader->positionLocation);
    shader->disableAttributeArray(shader->texCoordLocation);
  }
  shader->release();
  f->glActiveTexture(GL_TEXTURE1);
  f->glBindTexture(GL_TEXTURE_2D, 0);
  f->glActiveTexture(GL_TEXTURE0);
}

GLuint defaultFramebuffer() { return QOpenGLContext::currentContext()->defaultFramebufferObject(); }

void bindRawTarget(QOpenGLFunctions* f, const KMO_RawGPUProcessor& processor, int outputSize) {
  f->glBindFramebuffer(GL_FRAMEBUFFER, processor.frameBuffer ? processor.frameBuffer : defaultFramebuffer());
  f->glViewport(0, 0, outputSize, outputSize);
  f->glActiveTexture(GL_TEXTURE0);
}

void drawRawTile(QOpenGLFunctions* f, GLuint target) {
  f->glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
#ifndef NDEBUG
  // A frame buffer that cannot be drawn into gives a silently black image.
  const GLenum status = f->glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) qWarning() << "GPU processing: frame buffer incomplete" << status;
#endif
  f->glClear(GL_COLOR_BUFFER_BIT);
  f->glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Copies the texels drawn into the bound frame buffer (outputSize square)
// into level 0 of `target`, exactly as they are.
void copyDrawnTile(QOpenGLFunctions* f, GLuint target, int outputSize) {
  f->glBindTexture(GL_TEXTURE_2D, target);
  f->glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, outputSize, outputSize);
}

// Makes `count` RGBA tiles of `outputSize` current in `target`; textures
// made with other filtering are given up, not refiltered.
void prepareRawTarget(KMO_Texture* target, unsigned flags, int count, int outputSize) {
  if ((target->flags ^ flags) & KMO_Texture::FlagMask) target->clear();
  target->flags = flags;
  target->allocate_texids(count, outputSize, 2, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
}

void generateMipmaps(QOpenGLFunctions* f, const KMO_Texture* texture) {
  f->glActiveTexture(GL_TEXTURE0);
  for (const kmo_texture_entry_t& tile : texture->current) {
    f->glBindTexture(GL_TEXTURE_2D, tile.name);
    f->glGenerateMipmap(GL_TEXTURE_2D);
  }
}

}  // namespace

void KMO_Scene::initRawProcessing(opengl_load_save_funcs_t& funcs) {
  if (!caps->floatTextures || !rawGPUProcessor) return;
  rawGPUProcessor->init(caps, funcs, glWidget->context(), this);
  qDebug() << "GPU Processing shaders inited";
}

void KMO_Scene::setRawShaderUniforms(KMO_RawProcessingShader* shader, int inputTileSize, int graphicsMode,
                                     KMO_RawGPUProcessor* processor, KMO_Processing_data_t* data) {
  if (!shader || !data) return;
  QMatrix4x4 projection;
  projection.ortho(0, 1, 0, 1, 100, -100);
  shader->setUniformValue("matrix", projection);
  const unsigned c = shader->capabilities;
  const float s = float(std::max(inputTileSize, 1));
  if (c & RAWCAP_SOURCE_SIZE) shader->setUniformValue("sourceSize", QVector4D(s, s, 1.0f / s, 1.0f / s));
  if (c & RAWCAP_FIRST_RED) {
    const std::array<float, 2> red = data->GPUfirstRed();
    shader->setUniformValue("firstRed", QVector2D(red[0], red[1]));
  }
  if (c & RAWCAP_CELL_MATRIX) shader->setUniformValue("r0c0m", data->GPUHalfBayerPattern(0, 0));
  if (c & RAWCAP_COLORMATRIX) shader->setUniformValue("colormatrix", data->GPUColormatrix());
  if (c & RAWCAP_WB_SCALED) shader->setUniformValue("WB", vec4Of(data->GPUWhiteBalance()));
  if (c & RAWCAP_EV) shader->setUniformValue("EV", std::max(data->exposureScale, 1.0f));
  if (c & RAWCAP_WB_PLAIN) shader->setUniformValue("WB", vec4Of(data->GPUWhiteBalanceNotNorm()));

  if (!processor || !(c & (RAWCAP_MONO_CURVE | RAWCAP_DISPLAY_CURVE | RAWCAP_MARK_CURVE))) return;
  const void* curve = curveBytes(data, c);
  if (!curve) {
    qWarning() << "GPU processing: the processing data holds no complete curve";
    return;
  }
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, processor->curveTexture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum single = graphicsMode == KMO_GraphicsDX9Legacy ? GL_LUMINANCE : GL_RED;
  const GLenum format = (c & RAWCAP_MONO_CURVE) ? GL_RGBA : single;
  glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), 256, 256, 0, format, GL_UNSIGNED_BYTE, curve);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

bool KMO_Scene::GpuGenerateTextures(KMO_Processing_data_t* data, int slot, KMO_Texture* input, unsigned what) {
  if (!input || !data || !rawGPUProcessor || input->current.isEmpty() || !(what & 5)) return false;
  KMO_Texture* sharp = sharpTextures.value(slot, nullptr);
  KMO_Texture* smooth = smoothTextures.value(slot, nullptr);
  if (!sharp || !smooth) return false;
  const int s = input->current.first().edge;
  unsigned required = RAW_ROLE_DISPLAY;
  if ((data->gpuCaps & KIND_BAYER3) && (data->flags & PROC_FLAG_HALF_BAYER)) required |= RAW_ROLE_HALF;
  KMO_RawProcessingShader* shader = rawGPUProcessor->getPreparedShader(data->gpuCaps, required);
  if (!shader || !shader->ready) return false;
  const int out = (shader->capabilities & RAWCAP_HALF_OUTPUT) ? s / 2 : s;
  qDebug().noquote() << "GPU Processing shader selected" << shader->name << shader->capabilities;

  if (what & 1) {
    prepareRawTarget(sharp, 0, slices.tileCount(), out);
  } else {
    sharp->current.clear();
    sharp->generation = 0;
  }
  if (what & 4) {
    prepareRawTarget(smooth, textureFlags & KMO_Texture::FlagMask, slices.tileCount(), out);
  } else {
    smooth->current.clear();
    smooth->generation = 0;
  }
  setRawShaderUniforms(shader, s, caps->graphicsMode, rawGPUProcessor, data);
  bindRawTarget(this, *rawGPUProcessor, out);
  bindRawQuad(this, *caps, shader, *rawGPUProcessor);
  for (int i = 0; i < input->current.size(); ++i) {
    glBindTexture(GL_TEXTURE_2D, input->current[i].name);
    const bool toSmooth = (what & 4) && smooth->current.size() > i;
    if ((what & 1) && sharp->current.size() > i) {
      drawRawTile(this, sharp->current[i].name);
      // Both sets hold the same texels: the smooth tile takes the ones just
      // drawn instead of running the program over the tile a second time.
      if (toSmooth) copyDrawnTile(this, smooth->current[i].name, out);
    } else if (toSmooth) {
      drawRawTile(this, smooth->current[i].name);
    }
  }
  releaseRawQuad(this, *caps, shader);
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer());
  if ((textureFlags & TEXFLAG_MIPMAP) && (what & 4)) generateMipmaps(this, smooth);
  glBindTexture(GL_TEXTURE_2D, 0);
  return true;
}

void KMO_Scene::GpuGenerateOEUE(KMO_RawProcessingShader* shader, KMO_Processing_data_t* data, KMO_Texture* input,
                                int slot) {
  KMO_Texture* marks = markTextures.value(slot, nullptr);
  if (!rawGPUProcessor || !shader || !data || !input || !marks) return;
  const int s = input->current.isEmpty() ? 0 : input->current.first().edge;
  const int out = (shader->capabilities & RAWCAP_HALF_OUTPUT) ? s / 2 : s;
  prepareRawTarget(marks, textureFlags & KMO_Texture::FlagMask, slices.tileCount(), out);
  bindRawQuad(this, *caps, shader, *rawGPUProcessor);
  setRawShaderUniforms(shader, s, caps->graphicsMode, rawGPUProcessor, data);
  bindRawTarget(this, *rawGPUProcessor, out);
  for (int i = 0; i < input->current.size(); ++i) {
    glBindTexture(GL_TEXTURE_2D, input->current[i].name);
    drawRawTile(this, i < marks->current.size() ? marks->current[i].name : 0);
  }
  releaseRawQuad(this, *caps, shader);
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer());
  if (textureFlags & TEXFLAG_MIPMAP) generateMipmaps(this, marks);
  glBindTexture(GL_TEXTURE_2D, 0);
}
