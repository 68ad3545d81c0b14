// The scene's colour-grading maps: one texture per profile key in the shared
// block, installed, released and evicted least recently used first.
#include <QDateTime>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include "processing/output_colorspace.h"
#include "render/base/transform_buf.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"

namespace {

// Eviction looks no further ahead than this past the present (ms).
constexpr qint64 kEvictionHorizon = 1000000;

}  // namespace

// The textures stay allocated; only their generation drops to 0, the value the upload code gives a
// texture it has emptied.
void invalidate_scene_cache_map(QMap<int, KMO_Texture*>& map) {
  for (KMO_Texture* texture : map)
    if (texture) texture->generation = 0;
}

// Only eviction asks this: releasing such a key by name still works.
bool KMO_Scene::isProtectedGradingKey(const QString& key) {
  if (key == QLatin1String("zero")) return true;
  for (const output_colorspace_t& space : outputColorSpaces)
    if (key == space.key) return true;
  return false;
}

void KMO_Scene::setColorGradingMap(transform_buf_t* map, const QString& key, bool makeCurrent) {
  if (!map || !map->data || map->width <= 0 || map->height <= 0) return;
  if (makeCurrent && !glWidget) return;
  // One map goes before the new one arrives. Protected maps count too, so when only those are
  // installed nothing is evicted and the table grows past the limit.
  if (shared->gradingUseTimes.size() >= kMaxGradingMaps) clearExtraProfiles(makeCurrent);
  clearColorGradingMap(key, makeCurrent);
  // The release above may have ended with doneCurrent(), so the context has to be made current
  // again before the GL calls below.
  if (makeCurrent) glWidget->makeCurrent();
  GLuint name = 0;
  glGenTextures(1, &name);
  shared->gradingTextures.insert(key, name);
  shared->gradingUseTimes.insert(key, QDateTime::currentMSecsSinceEpoch());
  glBindTexture(GL_TEXTURE_2D, name);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  const QOpenGLContext* context = QOpenGLContext::currentContext();
  // OpenGL ES 2 lacks these two parameters; on desktop GL they limit the texture to level 0, the
  // only one uploaded.
  if (context && !context->isOpenGLES()) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, map->width, map->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, map->data);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (textureFlags & TEXFLAG_SYNC_UPLOAD) glFinish();
  if (makeCurrent) glWidget->doneCurrent();
}

void KMO_Scene::clearColorGradingMap(const QString& key, bool makeCurrent) {
  const bool current = makeCurrent && glWidget;
  if (current) glWidget->makeCurrent();
  auto release = [this](const QString& k) {
    GLuint name = shared->gradingTextures.value(k, 0);
    if (name) glDeleteTextures(1, &name);
    shared->gradingTextures.remove(k);
    shared->gradingUseTimes.remove(k);
    // Every scene of the grid forgets the name it found: GL may hand it out
    // again for another texture.
    ++shared->gradingReleases;
  };
  if (key.isEmpty()) {
    // keys() returns a copy, so release() can remove entries while the loop runs.
    for (const QString& k : shared->gradingTextures.keys())
      if (k != QLatin1String("zero")) release(k);
  } else if (shared->gradingTextures.contains(key)) {
    release(key);
  }
  if (current) glWidget->doneCurrent();
  gradingTexture = -1;
}

void KMO_Scene::clearExtraProfiles(bool makeCurrent) {
  QString victim;
  // Starting ahead of now lets a map stamped this very millisecond qualify. The limit then falls
  // to the oldest time met: for 500, 300, 400 in that order it becomes 500, then 300, and 400 is
  // passed over.
  qint64 limit = QDateTime::currentMSecsSinceEpoch() + kEvictionHorizon;
  for (auto it = shared->gradingUseTimes.constBegin(); it != shared->gradingUseTimes.constEnd(); ++it) {
    if (isProtectedGradingKey(it.key())) continue;
    if (it.value() < limit) {
      victim = it.key();
      limit = it.value();
    }
  }
  // An empty victim must not go on: clearColorGradingMap() takes an empty key as every map but
  // "zero".
  if (victim.size() >= 2) clearColorGradingMap(victim, makeCurrent);
}

// Output colour space maps go too, although eviction spares them.
void KMO_Scene::clearAllGradingMaps() { clearColorGradingMap(QString(), true); }
