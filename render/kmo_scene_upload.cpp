// The upload of a processed image into a scene's textures: which texture
// kinds an image needs, whether the textures of a slot already hold it, and
// the upload into the spare slot of double buffering followed by a swap, and
// the drawing of the next image into the spare slot before it is shown.
#include <QDebug>
#include <QElapsedTimer>
#include <QOpenGLContext>
#include <algorithm>

#include "processing/kmo_processing_data.h"
#include "vocab/cpu_features.h"
#include <QOpenGLShaderProgram>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_raw_gpu_processor.h"
#include "render/kmo_scene.h"
#include "render/kmo_texture.h"
#include "render/opengl_caps.h"

namespace {

// The slot of double buffering that nothing shows: uploads and textures
// made ahead go there.
constexpr int kSpareSlot = -1;

// Texture kinds of an upload mask.
constexpr unsigned TEX_SHARP = 1, TEX_MARKS = 2, TEX_SMOOTH = 4, TEX_FLOAT = 8;

constexpr quint32 secondFloatKinds = KIND_ROTATED3 | KIND_ROTATED4;

quint32 processingFlags(const KMO_Processing_data_t* processing) { return processing ? processing->flags : 0; }

struct gl_formats_t {
  unsigned internalFormat, format, type;
};

// The GL formats of float planes of a pixel type on an upload path.
gl_formats_t floatFormats(int pixelType, bool buffered, bool half) {
  const gl_formats_t r32f{GL_R32F, GL_RED, GL_FLOAT};
  if (buffered) {
    if (!half) return pixelType == PIXEL_FLOAT4 ? gl_formats_t{GL_RGBA32F, GL_RGBA, GL_FLOAT} : r32f;
    if (pixelType == PIXEL_FLOAT1) return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    if (pixelType == PIXEL_FLOAT4) return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    return {GL_R32F, GL_RED, GL_HALF_FLOAT};
  }
  switch (pixelType) {
    case PIXEL_HALF1:
      return {GL_R16F, GL_RED, GL_HALF_FLOAT};
    case PIXEL_HALF4:
      return {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT};
    case PIXEL_FLOAT4:
      return {GL_RGBA32F, GL_RGBA, GL_FLOAT};
    default:
      return r32f;
  }
}

}  // namespace

unsigned KMO_Scene::textureUpdateMask(SubImage_data* image) const {
  unsigned mask = 0;
  if (image->flags & kSubImageMarkPlanes) mask |= TEX_MARKS;
  if (!(textureFlags & (TEXFLAG_MIPMAP | TEXFLAG_LINEAR))) {
    mask |= TEX_SHARP;
  } else {
    mask |= TEX_SMOOTH;
    if (textureFlags & TEXFLAG_SHADER_SAMPLES) mask |= TEX_SHARP;
  }
  if (image->flags & SUBIMAGE_GPU_RENDERED) mask |= TEX_FLOAT;
  return mask;
}

const sliced_image_t* KMO_Scene::activeFloatTexture(SubImage_data* image, KMO_Processing_data_t* processing) const {
  const sliced_image_t* planes = image->sliced.planes;
  const quint32 flags = processingFlags(processing);
  if ((flags & PROC_FLAG_HALF_ON_CPU) && !planes[PLANE_HALF].slices.isEmpty() && kmo_isFC16())
    return &planes[PLANE_HALF];
  if (processing && (processing->gpuCaps & secondFloatKinds)) return &planes[PLANE_RAW];
  return &planes[PLANE_FLOAT];
}

bool KMO_Scene::texturesNeedUpdate(SubImage_data* image, KMO_Processing_data_t* processing, int memoryMode,
                                   int slot) {
  if (memoryMode < 2) return true;
  const bool needSharp = !(textureFlags & (TEXFLAG_MIPMAP | TEXFLAG_LINEAR)) || (textureFlags & TEXFLAG_SHADER_SAMPLES);
  const bool needSmooth = textureFlags & (TEXFLAG_MIPMAP | TEXFLAG_LINEAR);
  const bool needMarks = image->flags & kSubImageMarkPlanes;
  const bool gpu = image->flags & SUBIMAGE_GPU_RENDERED;
  const bool marksOnGpu = gpu && (processingFlags(processing) & PROC_FLAG_OEUE_ON_GPU);
  const sliced_image_t& rgba = image->sliced.planes[PLANE_RGBA];
  const sliced_image_t& marks = image->sliced.planes[PLANE_CODES];

  if (needMarks && !marksOnGpu) {
    const KMO_Texture* t = markTextures.value(slot, nullptr);
    if (!t || !t->sameGeneration(marks)) return true;
  }
  auto stale = [&](const QMap<int, KMO_Texture*>& map) {
    const KMO_Texture* t = map.value(slot, nullptr);
    if (!t) return true;
    if (!gpu) return !t->sameGeneration(rgba);
    return !t->matchData(*activeFloatTexture(image, processing)) || t->generation != processing->generation;
  };
  if (gpu && (!floatTexture || !floatTexture->sameGeneration(*activeFloatTexture(image, processing)))) return true;
  if ((needSharp && stale(sharpTextures)) || (needSmooth && stale(smoothTextures))) return true;

  const unsigned mask = (needSharp ? TEX_SHARP : 0) | (needMarks ? TEX_MARKS : 0) |
                        (needSmooth ? TEX_SMOOTH : 0) | (gpu ? TEX_FLOAT : 0);
  const unsigned rgbTile = rgba.slices.isEmpty() ? unsigned(tileSize) : unsigned(rgba.slices.first().size);
  const unsigned markTile =
      marksOnGpu ? 0u : (marks.slices.isEmpty() ? unsigned(tileSize) : unsigned(marks.slices.first().size));
  return !texturesMatchSlices(mask, rgbTile, markTile, slot);
}

bool KMO_Scene::texturesMatchSlices(unsigned mask, unsigned rgbTileSize, unsigned markTileSize, int slot) {
  const int tiles = slices.tileCount();
  auto matches = [&](const QMap<int, KMO_Texture*>& map, unsigned size) {
    const KMO_Texture* t = map.value(slot, nullptr);
    if (!t) return false;
    if (t->current.isEmpty()) return size == 0;
    return t->current.size() == tiles && unsigned(t->current.first().edge) == size;
  };
  if ((mask & TEX_SHARP) && !matches(sharpTextures, rgbTileSize)) return false;
  if ((mask & TEX_MARKS) && markTileSize != 0 && !matches(markTextures, markTileSize)) return false;
  if ((mask & TEX_SMOOTH) && !matches(smoothTextures, rgbTileSize)) return false;
  return true;
}

unsigned KMO_Scene::uploadTextures(SubImage_data* image, unsigned mask, int memoryMode, int slot, bool buffered) {
  const sliced_image_t& rgba = image->sliced.planes[PLANE_RGBA];
  const sliced_image_t& marks = image->sliced.planes[PLANE_CODES];
  const unsigned viaBuffers = buffered ? 1u : 0u;
  unsigned result = 0;
  // Sharp and smooth textures hold the same level 0: where a sampler can
  // read the smooth ones texel by texel, the sharp ones borrow them instead
  // of taking a second upload of the same pixels.
  KMO_Texture* sharp = sharpTextures.value(slot, nullptr);
  const bool lend = (mask & TEX_SHARP) && (mask & TEX_SMOOTH) && sharp && nearestSampler.ready();
  if (!lend && uploadSingleTexture(mask & TEX_SHARP, QStringLiteral("Skipping RGB update: same generation"),
                                   slot, memoryMode, viaBuffers, pboArray, sharpTextures, rgba, 0, 0, GL_RGBA,
                                   GL_RGBA, GL_UNSIGNED_BYTE, 1.0f))
    result |= TEX_SHARP;
  if (uploadSingleTexture(mask & TEX_MARKS, QStringLiteral("Skipping OEUE update: same generation"), slot,
                          memoryMode, viaBuffers, pboArray, markTextures, marks, textureFlags, 1, GL_RGBA, GL_RGBA,
                          GL_UNSIGNED_BYTE, 1.0f))
    result |= TEX_MARKS;
  if (uploadSingleTexture(mask & TEX_SMOOTH, QStringLiteral("Skipping SRGB(2) update: same generation"), slot,
                          memoryMode, viaBuffers, pboArray, smoothTextures, rgba, textureFlags, 2, GL_RGBA, GL_RGBA,
                          GL_UNSIGNED_BYTE, 1.0f))
    result |= TEX_SMOOTH;
  if (!lend) return result;
  if (result & TEX_SMOOTH) {
    sharp->borrow(*smoothTextures.value(slot));
    result |= TEX_SHARP;
  } else if (uploadSingleTexture(true, QStringLiteral("Skipping RGB update: same generation"), slot,
                                 memoryMode, viaBuffers, pboArray, sharpTextures, rgba, 0, 0, GL_RGBA,
                                 GL_RGBA, GL_UNSIGNED_BYTE, 1.0f)) {
    result |= TEX_SHARP;
  }
  return result;
}

bool KMO_Scene::uploadSingleTexture(bool needed, const QString& skipMessage, int slot, int memoryMode,
                                    unsigned buffered, KMO_PBO_Array& buffers, QMap<int, KMO_Texture*>& textures,
                                    const sliced_image_t& planes, unsigned flags, unsigned unit,
                                    unsigned internalFormat, unsigned format, unsigned type, float scale) {
  KMO_Texture* texture = textures.value(slot, nullptr);
  if (!texture) return false;
  if (!needed) {
    // Memory mode 0 gives the GL textures back at once; the others keep
    // them pooled for the next image.
    if (memoryMode < 1) {
      texture->clear();
    } else {
      texture->current.clear();
      texture->generation = 0;
    }
    return true;
  }
  const KMO_Texture* shown = textures.value(currentSlot, nullptr);
  if (shown && shown->sameGeneration(planes)) {
    qDebug().noquote() << skipMessage;
    return false;
  }
  glActiveTexture(GL_TEXTURE0 + unit);
  const bool viaBuffers = (buffered & 1) && caps->desktopGL && buffers.initialised && memoryMode > 0 &&
                          planes.slices.size() == slices.tileCount();
  if (viaBuffers)
    texture->allocate_buffered(buffers, slices, planes, flags, (buffered & 2) && kmo_isFC16(), internalFormat, format,
                               type, scale);
  else
    texture->allocate(slices, planes, flags, memoryMode, internalFormat, format, type);
  return true;
}

unsigned KMO_Scene::uploadFloatTextures(const sliced_image_t& planes, KMO_Texture* texture, bool half, bool buffered,
                                        float scale) {
  if (!texture || planes.slices.isEmpty()) return 0;
  if (texture->sameGeneration(planes)) {
    qDebug() << "Skipping Float textures update: same generation";
    return 0;
  }
  // Half floats are made only by the processor's conversion instructions.
  half = half && kmo_isFC16();
  const int pixelType = planes.slices.first().type;
  if (buffered && caps->desktopGL) {
    const gl_formats_t f = floatFormats(pixelType, true, half);
    glActiveTexture(GL_TEXTURE0);
    texture->allocate_buffered(pboArray, slices, planes, 0, half, f.internalFormat, f.format, f.type, scale);
    return TEX_FLOAT;
  }
  const gl_formats_t f = caps->desktopGL ? floatFormats(pixelType, false, false) : gl_formats_t{GL_R32F, GL_RED, GL_FLOAT};
  texture->allocate(slices, planes, 0, 2, f.internalFormat, f.format, f.type);
  return 0;
}

void KMO_Scene::reserveUploadTextures(int memoryMode, int tiles, int side) {
  reserveTimer.stop();
  // Only the spare slot is free to grow: lower modes upload into the shown
  // slot. A side the scene's pools do not hold is not reserved.
  if (memoryMode < 2 || tiles <= 0 || (side != tileSize && side != tileSize / 2)) return;
  const bool smooth = textureFlags & (TEXFLAG_MIPMAP | TEXFLAG_LINEAR);
  const bool sharp = !smooth || (textureFlags & TEXFLAG_SHADER_SAMPLES);
  // The sharp textures borrow the smooth ones where a sampler reads those
  // texel by texel (as uploadTextures lends them).
  const bool lent = smooth && sharp && nearestSampler.ready();
  QVector<reserve_target_t> targets;
  if (smooth) targets.append({smoothTextures.value(kSpareSlot, nullptr), tiles, side, textureFlags});
  if (sharp && !lent) targets.append({sharpTextures.value(kSpareSlot, nullptr), tiles, side, 0});
  // An image rendered on the CPU uploads its exposure marks as well.
  targets.append({markTextures.value(kSpareSlot, nullptr), tiles, side, textureFlags});
  qDebug() << "Reserving upload textures:" << tiles << "of" << side;
  startReserving(targets);
}

void KMO_Scene::reserveSpareLikeShown() {
  if (!glInitialised || reserveTimer.isActive() || currentSlot == kSpareSlot) return;
  const quint32 rgba = KMO_Texture::formatKey(GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
  QVector<reserve_target_t> targets;
  int missing = 0;
  for (QMap<int, KMO_Texture*>* map : {&smoothTextures, &sharpTextures, &markTextures}) {
    const KMO_Texture* shown = map->value(currentSlot, nullptr);
    KMO_Texture* spare = map->value(kSpareSlot, nullptr);
    // Borrowed textures are another kind's; only RGBA tiles of the pools'
    // two edges are made ahead.
    if (!shown || !spare || shown->borrowed() || shown->current.isEmpty()) continue;
    const kmo_texture_entry_t& first = shown->current.first();
    if (first.key != rgba || (first.edge != spare->tileSize && first.edge != spare->tileSize / 2)) continue;
    const QVector<kmo_texture_entry_t>& pool = spare->poolFor(first.edge);
    const int count = shown->current.size();
    const bool sameKind = pool.isEmpty() || pool.first().key == rgba;
    if (!sameKind || pool.size() >= count) continue;
    // The spare texture takes the shown one's filtering: the upload into it
    // asks for the same.
    targets.append({spare, count, first.edge, shown->flags});
    missing += count - pool.size();
  }
  if (targets.isEmpty()) return;
  qDebug() << "Reserving spare textures like the shown ones:" << missing;
  startReserving(targets);
}

void KMO_Scene::startReserving(const QVector<reserve_target_t>& targets) {
  reserveTargets = targets;
  reservedTextures = 0;
  reserveTimer.start();
}

void KMO_Scene::reserveWhile(const std::function<bool()>& waiting) {
  while (reserveTimer.isActive() && waiting()) reserveTextureTurn(0);
}

void KMO_Scene::stopReserving() {
  if (!reserveTimer.isActive()) return;
  reserveTimer.stop();
  qDebug() << "Upload texture reservation stopped after" << reservedTextures << "textures";
}

void KMO_Scene::deinitGL() {
  // Silently, as the reservation's next turn would have ended it: a turn
  // after the next initGL would fill textures that initGL has deleted.
  reserveTimer.stop();
  reserveTargets.clear();
  reserveAfterFrame = false;
  KMO_Scene_Base::deinitGL();
}

void KMO_Scene::reserveTextureTurn(qint64 budgetNs) {
  if (!glInitialised || !glWidget) {
    reserveTimer.stop();
    return;
  }
  // One context switch per turn: the textures of a turn are made with the
  // context current throughout.
  QElapsedTimer turn;
  turn.start();
  glWidget->makeCurrent();
  // At least one texture a turn: the budget is checked after each.
  bool more = false;
  do {
    more = reserveOneTexture();
  } while (more && turn.nsecsElapsed() < budgetNs);
  glWidget->doneCurrent();
  if (!more) reserveTimer.stop();
}

bool KMO_Scene::reserveOneTexture() {
  // One texture of the first kind still short; a kind that cannot take
  // more (another format, or filtering a shown texture keeps) is passed
  // over.
  bool made = false;
  while (!reserveTargets.isEmpty() && !made) {
    const reserve_target_t& t = reserveTargets.first();
    if (!t.texture) {
      reserveTargets.removeFirst();
      continue;
    }
    const int before = t.texture->poolFor(t.edge).size();
    const bool stillShort = t.texture->reserveOne(t.count, t.edge, t.flags, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
    made = t.texture->poolFor(t.edge).size() > before;
    if (!stillShort) reserveTargets.removeFirst();
  }
  if (made) ++reservedTextures;
  const bool more = !reserveTargets.isEmpty();
  if (!more) qDebug() << "Upload textures reserved:" << reservedTextures;
  return more;
}

void KMO_Scene::swapSlots(unsigned mask, int shownSlot, int uploadSlot) {
  auto swapIn = [&](QMap<int, KMO_Texture*>& map) {
    KMO_Texture* shown = map.value(shownSlot, nullptr);
    map.insert(shownSlot, map.value(uploadSlot, nullptr));
    map.insert(uploadSlot, shown);
  };
  if (mask & TEX_SHARP) swapIn(sharpTextures);
  if (mask & TEX_MARKS) swapIn(markTextures);
  if (mask & TEX_SMOOTH) swapIn(smoothTextures);
}

bool KMO_Scene::uploadOrGenerateOEUE(KMO_Processing_data_t* processing, KMO_Texture* input, int slot, int memoryMode,
                                     bool buffered, SubImage_data* image) {
  if (!rawGPUProcessor || !processing) return false;
  const sliced_image_t& marks = image->sliced.planes[PLANE_CODES];
  const KMO_Texture* shown = markTextures.value(currentSlot, nullptr);
  if (shown && shown->sameGeneration(marks)) {
    qDebug() << "Skipping OEUE update: same generation";
    return false;
  }
  if (input && !input->current.isEmpty() && (processing->flags & PROC_FLAG_OEUE_ON_GPU)) {
    KMO_RawProcessingShader* shader = rawGPUProcessor->getPreparedShader(processing->gpuCaps, RAW_ROLE_MARKS);
    if (shader && shader->ready) {
      qDebug().noquote() << "OEUE Generator shader selected" << shader->name << shader->capabilities;
      GpuGenerateOEUE(shader, processing, input, slot);
      if (KMO_Texture* target = markTextures.value(slot, nullptr)) target->setGeneration(marks);
      qDebug() << "OEUE textures generated on GPU";
      return true;
    }
  }
  const bool uploaded = uploadSingleTexture(true, QStringLiteral("Skipping OEUE update: same generation"), slot,
                                            memoryMode, buffered ? 1u : 0u, pboArray, markTextures, marks,
                                            textureFlags, 1, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 1.0f);
  qDebug() << "OEUE textures uploaded" << uploaded << "parallel=" << buffered;
  return uploaded;
}

bool KMO_Scene::generateOnGPU(SubImage_data* image, KMO_Processing_data_t* processing, unsigned mask,
                              int memoryMode, int slot, unsigned parallelUpload, unsigned& result) {
  glWidget->makeCurrent();
  qDebug() << "GPU processing requested";
  const bool half = (processing->flags & PROC_FLAG_HALF_FLOAT) && kmo_isFC16();
  const sliced_image_t& planes = *activeFloatTexture(image, processing);
  result = uploadFloatTextures(planes, floatTexture, half, parallelUpload != 0, processing->whiteLevel);
  qDebug() << "Float tex uploaded, full textures mask=" << result << "half" << half << "prlm=" << parallelUpload;
  if (uploadOrGenerateOEUE(processing, floatTexture, slot, memoryMode, parallelUpload != 0, image))
    result |= TEX_MARKS;
  const bool generated = GpuGenerateTextures(processing, slot, floatTexture, mask);
  glActiveTexture(GL_TEXTURE0);
  if (!generated) {
    glWidget->doneCurrent();
    qDebug() << "GPU Generate finished" << false;
    report(QObject::tr("RAW GPU processing failed. Please turn off Preferences - GPU Processing - Process RAW data "
                       "on GPU.<p>Contact program vendor for technical support"));
    return false;
  }
  if (textureFlags & TEXFLAG_SYNC_UPLOAD) glFinish();
  glWidget->doneCurrent();
  for (QMap<int, KMO_Texture*>* map : {&smoothTextures, &sharpTextures})
    if (KMO_Texture* texture = map->value(slot, nullptr)) texture->generation = processing->generation;
  result |= TEX_SHARP | TEX_SMOOTH;
  qDebug() << "GPU Generate finished" << true;
  return true;
}

void KMO_Scene::setPhoto(int memoryMode, int kind, SubImage_data* image, const QString& key,
                         KMO_Processing_data_t* processing, unsigned parallelUpload) {
  const int shownSlot = memoryMode >= 3 ? std::clamp(kind, 0, 2) : 0;
  const int uploadSlot = memoryMode <= 1 ? shownSlot : -1;
  qDebug() << "setPhoto colorname" << key;
  stopReserving();

  const bool gpuData = image->flags & SUBIMAGE_GPU_RENDERED;
  const sliced_image_t& toShow = gpuData ? *activeFloatTexture(image, processing) : image->sliced.planes[PLANE_RGBA];
  if (toShow.slices.isEmpty()) {
    report(QObject::tr("Empty data passed to setPhoto. Contact program vendor"));
    alpha = 1.0f;
    return;
  }
  // While GL is released (sleep) the textures are gone: nothing may touch
  // them until initGL runs again.
  if (!glInitialised) {
    qWarning() << "OpenGL deactivated due to sleep, cannot setPhoto";
    report(QObject::tr("OpenGL deactivated due to sleep, cannot setPhoto"));
    alpha = 1.0f;
    return;
  }
  currentSlot = shownSlot;
  unsigned mask = textureUpdateMask(image) & ~unsigned(TEX_FLOAT);
  if (gpuData && (!processing || !(GPURenderCaps() & processing->gpuCaps))) {
    report(QObject::tr("GPU processing requested, but no capable code for current data type"));
    alpha = 1.0f;
    return;
  }

  const sliced_descr_t& descr = image->sliced.descr;
  qDebug() << "scene::setPhoto called for image" << QRectF(descr.originX, descr.originY, descr.width, descr.height);
  gradingTexture = -1;
  profileKey = key;
  if (descr.tileCount() <= 0) {
    qWarning() << "No slices passed to setPhoto, giving up";
    return;
  }
  slices = descr;
  qDebug().nospace() << "setPhoto: texcount " << slices.tilesY << "x" << slices.tilesX
                     << " vertices count: " << slices.vertices.size() << " texCoords count: " << slices.texCoords.size();
  // Every mode's vertex buffer holds the old tile layout: a mode made
  // current later must not draw it.
  if (caps->compatibilityMode <= 1)
    for (KMO_Compiled_Shader* shader : shaders) shader->vertexBufferValid = false;

  if (!texturesNeedUpdate(image, processing, memoryMode, shownSlot)) {
    qDebug() << "texture upload skipped, all data chunks are already in GPU";
  } else {
    unsigned result = 0;
    if (uploadSlot != shownSlot && !texturesNeedUpdate(image, processing, memoryMode, uploadSlot)) {
      qDebug() << "Temp tex buffer is already OK, doing swap only";
      result = 15;
    } else if (gpuData) {
      // The spare slot's textures, which a frame drawn ahead shows, are
      // drawn over.
      dropPreparedFrame();
      mask |= TEX_FLOAT;
      if (!generateOnGPU(image, processing, mask, memoryMode, uploadSlot, parallelUpload, result)) {
        alpha = 1.0f;
        return;
      }
    } else {
      dropPreparedFrame();
      glWidget->makeCurrent();
      qDebug() << "Prepared texture upload started prlm=" << parallelUpload;
      result = uploadTextures(image, mask, memoryMode, uploadSlot, parallelUpload > 1);
      qDebug() << "Prepared Texture upload finished, mask=" << result;
      glActiveTexture(GL_TEXTURE0);
      if (textureFlags & TEXFLAG_SYNC_UPLOAD) glFinish();
      glWidget->doneCurrent();
    }
    if (uploadSlot != shownSlot) swapSlots(result, shownSlot, uploadSlot);
  }

  texturesValid = true;
  addItemIfNeeded();
  setFrame();
  linkImageItem(imageItem);
  imageShown = true;
  alpha = 1.0f;
  reserveAfterFrame = memoryMode >= 2;
}

bool KMO_Scene::prepareSpareSlot(int memoryMode, SubImage_data* image, KMO_Processing_data_t* processing,
                                 unsigned parallelUpload) {
  stopReserving();
  if (memoryMode < 2 || !image || !glInitialised) return false;
  const bool gpuData = image->flags & SUBIMAGE_GPU_RENDERED;
  if (gpuData && (!processing || !(GPURenderCaps() & processing->gpuCaps))) return false;
  const sliced_descr_t& descr = image->sliced.descr;
  const sliced_image_t& toShow = gpuData ? *activeFloatTexture(image, processing) : image->sliced.planes[PLANE_RGBA];
  if (descr.tileCount() <= 0 || toShow.slices.isEmpty()) return false;
  // The uploads lay the textures out by the scene's tiles: the new image's
  // layout while drawing, the shown image's again afterwards.
  const sliced_descr_t shownLayout = slices;
  slices = descr;
  bool ready = true;
  if (texturesNeedUpdate(image, processing, memoryMode, kSpareSlot)) {
    dropPreparedFrame();
    unsigned mask = textureUpdateMask(image) & ~unsigned(TEX_FLOAT);
    unsigned result = 0;
    if (gpuData) {
      ready = generateOnGPU(image, processing, mask | TEX_FLOAT, memoryMode, kSpareSlot, parallelUpload, result);
    } else {
      glWidget->makeCurrent();
      uploadTextures(image, mask, memoryMode, kSpareSlot, parallelUpload > 1);
      glActiveTexture(GL_TEXTURE0);
      // The renderer may keep an upload's work queued until its next flush:
      // it is done now, while the user looks at the shown image, not in
      // the frame of the page that shows this one.
      glFinish();
      glWidget->doneCurrent();
    }
    qDebug() << "Spare texture slot drawn ahead" << ready;
  }
  // The frame that shows the image is drawn ahead too, for the view as it
  // stands.
  if (ready) {
    glWidget->makeCurrent();
    drawFrameAhead(kSpareSlot, descr);
    glWidget->doneCurrent();
  }
  slices = shownLayout;
  return ready;
}
