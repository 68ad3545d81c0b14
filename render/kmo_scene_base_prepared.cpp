// The frame of the image about to be shown, drawn ahead into an off-screen
// buffer while the shown image stays on screen. On a software renderer the
// tiles of a large image cost most of a frame; the paint that shows the
// image copies the frame drawn ahead when it would draw it from the same
// inputs, and draws the tiles only when anything differs.
#include <QDebug>
#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLWidget>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_base.h"
#include "render/opengl_caps.h"
#include "render/overlay_grid_item.h"

bool KMO_Scene_Base::drawFrameAhead(int slot, const sliced_descr_t& layout) {
  QGraphicsView* view = firstView();
  if (!glInitialised || !glWidget || !glWidget->isValid() || !view || !imageItem || cleaned || !imageShown)
    return false;
  // A sharpened frame, or one resolved from several samples per pixel, is
  // not a plain copy of the drawn tiles.
  if (sharpener.applies(caps) || glWidget->format().samples() > 0) return false;
  if (!QOpenGLFramebufferObject::hasOpenGLFramebufferBlit()) return false;
  const QRectF rect(-layout.width / 2.0, -layout.height / 2.0, layout.width, layout.height);
  if (!kmo_sameRect(imageItem->rect(), rect)) return false;

  const kmo_frame_inputs_t in = frameInputs(*glWidget, slot);
  KMO_Compiled_Shader* shader = in.shader;
  if (!shader || !shader->program || shader->status != KMO_Compiled_Shader::Usable) return false;
  if ((!in.sharp && !in.smooth) || in.width < 1 || in.height < 1) return false;
  if (preparedFrameValid && preparedInputs.sameFrame(in)) return true;

  preparedFrameValid = false;
  if (preparedFrame && preparedFrame->size() != QSize(in.width, in.height)) {
    delete preparedFrame;
    preparedFrame = nullptr;
  }
  if (!preparedFrame) {
    // The widget's own buffer format, so that a copy is the pixels a direct
    // frame would have.
    QOpenGLFramebufferObjectFormat format;
    format.setAttachment(QOpenGLFramebufferObject::NoAttachment);
    if (glWidget->textureFormat() != 0) format.setInternalTextureFormat(glWidget->textureFormat());
    preparedFrame = new QOpenGLFramebufferObject(in.width, in.height, format);
  }
  if (!preparedFrame->isValid() || !preparedFrame->bind()) {
    delete preparedFrame;
    preparedFrame = nullptr;
    glBindFramebuffer(GL_FRAMEBUFFER, glWidget->defaultFramebufferObject());
    return false;
  }
  // The state a paint's native part starts from.
  glDisable(GL_BLEND);
  glDisable(GL_STENCIL_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
  if (caps->profile != 1) glEnable(GL_TEXTURE_2D);
  // The vertex buffer gets this image's tiles, and the shown image's again
  // at its next frame.
  shader->vertexBufferValid = false;
  preparedDrawn = drawImage(in);
  shader->vertexBufferValid = false;
  glBindFramebuffer(GL_FRAMEBUFFER, glWidget->defaultFramebufferObject());
  // Drawn now, while the shown image is looked at, not in the frame that
  // copies it.
  glFinish();
  preparedInputs = in;
  preparedFrameValid = true;
  qDebug() << "Frame drawn ahead:" << preparedDrawn << "tiles";
  return true;
}

bool KMO_Scene_Base::copyPreparedFrame(const kmo_frame_inputs_t& in) {
  if (!preparedFrameValid || !preparedFrame || !preparedInputs.sameFrame(in)) return false;
  QOpenGLExtraFunctions* f = QOpenGLContext::currentContext()->extraFunctions();
  const GLuint target = glWidget->defaultFramebufferObject();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, preparedFrame->handle());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
  f->glBlitFramebuffer(0, 0, in.width, in.height, 0, 0, in.width, in.height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, in.width, in.height);
  return true;
}

void KMO_Scene_Base::releasePreparedFrame() {
  delete preparedFrame;
  preparedFrame = nullptr;
  preparedFrameValid = false;
}
