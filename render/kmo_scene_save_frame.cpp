// The shown image rendered into an off-screen buffer of up to 4096 pixels on
// its longer side, without grading and focus-peaking marks, for saving the
// current frame.
#include <QDebug>
#include <QOpenGLFramebufferObject>
#include <algorithm>

#include <QOpenGLShaderProgram>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/opengl_caps.h"
#include "render/overlay_grid_item.h"

namespace {
constexpr int frameEdge = 4096;
}

QImage KMO_Scene::saveFrameToBuffer() {
  KMO_Compiled_Shader* shader =
      glInitialised && !shaders.isEmpty() ? shaders.at(std::clamp(currentShader, 0, int(shaders.size()) - 1)) : nullptr;
  const QRectF r = imageItem ? imageItem->rect() : QRectF();
  // Each refusal comes before the context or the shared settings are touched, so nothing needs
  // restoring; the caller gets a null image.
  if (!shader || !shader->program || shader->status != KMO_Compiled_Shader::Usable || !imageShown ||
      r.width() < 1 || r.height() < 1)
    return QImage();

  QMatrix4x4 projection;
  // Bottom and top are swapped so that y grows downwards, as in the item's rectangle.
  projection.ortho(float(r.x()), float(r.x() + r.width()), float(r.y() + r.height()), float(r.y()), -10.0f, 10.0f);
  const float aspect = float(r.width()) / float(r.height());
  // The longer side fills the buffer: an aspect of 1.5 gives 2730 rows and lastColumn 4095, an
  // aspect of 0.5 gives 4096 rows and lastColumn 2047, a width of 2048.
  int rows = frameEdge, lastColumn = frameEdge - 1;
  if (aspect > 1)
    rows = int(frameEdge / aspect);
  else if (aspect < 1)
    lastColumn = int(aspect * frameEdge) - 1;

  glWidget->makeCurrent();
  QOpenGLFramebufferObject buffer(frameEdge, frameEdge, QOpenGLFramebufferObject::NoAttachment, GL_TEXTURE_2D);
  buffer.bind();
  // The whole view grid shares these settings, so they are put aside for this one draw and given
  // back before returning.
  const bool grading = shared->gradingEnabled;
  const int displayFlags = shared->displayFlags;
  shared->gradingEnabled = false;
  shared->displayFlags = 0;
  const int grey = shared->backgroundGrey;

  glViewport(0, 0, lastColumn + 1, rows);
  glClearColor(grey / 255.0f, grey / 255.0f, grey / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  if (caps->profile != 1) glEnable(GL_TEXTURE_2D);
  // setPhoto() marks the vertex buffers stale, so a save that comes before they are refilled
  // writes them itself.
  if (caps->compatibilityMode <= 1 && !shader->vertexBufferValid)
    shader->vertexBufferValid = shader->quadBuffers.writeToVBO(shader->program, caps, slices.vertices, slices.texCoords,
                                                               shader->vertexLocation, shader->texCoordLocation);
  const int drawn = openglDraw(shader, projection, channelMatrix, r, 1.0f, unsigned(tileSize), shownTextureSlot());
  qDebug() << drawn << "textures rendered to output buffer";

  // toImage() reads the pixels through GL and so has to precede doneCurrent(). With 2730 rows the
  // copy starts at row 1366.
  buffer.release();
  // The frame buffer's image is top row first: the rendered rows lie at its bottom.
  const QImage frame = buffer.toImage().copy(0, frameEdge - rows, lastColumn + 1, rows);
  shared->gradingEnabled = grading;
  shared->displayFlags = displayFlags;
  glWidget->doneCurrent();
  return frame;
}
