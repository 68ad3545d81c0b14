// The scene's colour-grading maps and the driver check that guards them.
#include <QDateTime>
#include <QOpenGLContext>
#include <QOpenGLWidget>

#include "render/base/transform_buf.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"

void KMO_Scene::setColorGradingMap(transform_buf_t* map, const QString& key, bool makeCurrent) {
  if (!map || !map->data || map->width <= 0 || map->height <= 0) return;
  if (makeCurrent) {
    if (!glWidget) return;
    glWidget->makeCurrent();
  }
  // A map of the same key goes first.
  const auto old = shared->gradingTextures.find(key);
  if (old != shared->gradingTextures.end()) {
    GLuint name = old.value();
    if (name) glDeleteTextures(1, &name);
    shared->gradingTextures.erase(old);
    shared->gradingUseTimes.remove(key);
  }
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
  if (context && !context->isOpenGLES()) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, map->width, map->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, map->data);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (textureFlags & TEXFLAG_SYNC_UPLOAD) glFinish();
  gradingTexture = -1;
  if (makeCurrent) glWidget->doneCurrent();
}

// The driver check renders nothing yet: no driver is reported as unsuitable.
void KMO_Scene::executeAnisoTest() {}
