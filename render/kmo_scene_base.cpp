/*
 * Sets up and tears down the state of an image scene and gives its other parts small helpers for
 * textures, the image item and the first view. Exposure marks start switched off. Teardown runs in
 * two stages: GL objects are released while the window's context is current, then the C++ objects
 * that held them are deleted. Caps, shared block and widget are borrowed and are not deleted here.
 */
#include "render/kmo_scene_base.h"

#include <QGraphicsView>
#include <QOpenGLWidget>

#include <QOpenGLShaderProgram>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_image_holder.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "render/overlay_grid_item.h"

namespace {
constexpr kmo_thresholds_t overOff = {kOverExposureOff, kOverExposureOff, kOverExposureOff, kOverExposureOff};
constexpr kmo_thresholds_t underOff = {kUnderExposureOff, kUnderExposureOff, kUnderExposureOff,
                                       kUnderExposureOff};
}  // namespace

KMO_Scene_Base::KMO_Scene_Base(opengl_caps_t* caps, KMO_Scene_SharedBlock* block, QOpenGLWidget* widget,
                               QObject* parent)
    : QGraphicsScene(parent),
      oeLevels(overOff),
      ueLevels(underOff),
      activeOELevels(overOff),
      activeUELevels(underOff),
      storedOELevels(overOff),
      storedUELevels(underOff),
      glWidget(widget),
      caps(caps),
      shared(block) {}

KMO_Scene_Base::~KMO_Scene_Base() {
  // GL objects can only go while the window's context lives; without it the
  // driver frees them with the context.
  const bool withContext = glInitialised && glWidget && glWidget->context();
  if (withContext) {
    glWidget->makeCurrent();
    // Clearing releases the GL side of the textures but keeps the KMO_Texture objects, which the
    // loop below deletes with or without a context.
    emptyAllTextures();
    // This also empties the vector, so the qDeleteAll at the end finds nothing to delete twice.
    destroyShaders();
    if (copyFramebuffer) glDeleteFramebuffers(1, &copyFramebuffer);
    releasePreparedFrame();
    if (pboArray.initialised) pboArray.deinit();
    sharpener.releaseGL();
    glWidget->doneCurrent();
  }
  for (QMap<int, KMO_Texture*>* map : {&sharpTextures, &markTextures, &smoothTextures}) {
    qDeleteAll(*map);
    map->clear();
  }
  delete floatTexture;
  releasePreparedFrame();
  // Without the context the driver has freed the shaders' GL objects with it.
  qDeleteAll(shaders);
}

void KMO_Scene_Base::clearAllGradingMaps() {}  // a scene without grading holds no maps

void KMO_Scene_Base::initRawProcessing(opengl_load_save_funcs_t&) {}  // GPU raw processing is the display scene's

QGraphicsView* KMO_Scene_Base::firstView() const {
  const QList<QGraphicsView*> list = views();
  return list.isEmpty() ? nullptr : list.first();
}

void KMO_Scene_Base::linkImageItem(OverlayGridItem* item) {
  // The cast gives null both when there is no view and when the view is not an image holder; the
  // link is then skipped.
  if (auto* holder = dynamic_cast<KMO_SceneImageHolder*>(firstView())) holder->setImageItem(item);
}

QPen KMO_Scene_Base::framePen() const {
  const int grey = shared ? shared->backgroundGrey : 20;
  return QPen(QBrush(QColor(grey, grey, grey, 255)), 1);
}

void KMO_Scene_Base::dropImageItem() {
  if (!imageItem) return;
  // removeItem hands ownership back from the scene, so the delete is ours to do. The null pointer
  // afterwards makes a repeated call harmless.
  removeItem(imageItem);
  delete imageItem;
  imageItem = nullptr;
}

void KMO_Scene_Base::emptyAllTextures() {
  for (QMap<int, KMO_Texture*>* map : {&sharpTextures, &markTextures, &smoothTextures})
    for (KMO_Texture* texture : *map)
      if (texture) texture->clear();
  if (floatTexture) floatTexture->clear();
}

KMO_Texture* KMO_Scene_Base::slotTexture(const QMap<int, KMO_Texture*>& textures, int slot) const {
  KMO_Texture* texture = textures.value(slot, nullptr);
  // A texture with fewer entries than the scene has tiles is refused, so a caller may index it by
  // tile: 8 entries for 12 tiles give null.
  if (!texture || texture->current.size() < slices.tileCount()) return nullptr;
  return texture;
}

void KMO_Scene_Base::destroyShaders() {
  qDeleteAll(shaders);
  shaders.clear();
}
