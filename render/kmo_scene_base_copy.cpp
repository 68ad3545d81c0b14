// Copying the shown image of one scene into another window's scene: the
// textures are copied on the GPU through a frame buffer, nothing is
// uploaded again. The contexts of the windows share their textures.
#include <QDebug>
#include <QOpenGLContext>
#include <algorithm>

#include <QOpenGLShaderProgram>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_base.h"
#include "render/kmo_texture.h"
#include "render/opengl_caps.h"

// Takes over the display state of source, then its textures of the current slot, and last brings
// the image item and frame up to date. Once past the first check the result is true, even if a
// kind of texture was skipped.
bool KMO_Scene_Base::copyDataFrom(KMO_Scene_Base* source, int kind, int memoryMode, int window) {
  // Without a context the GL entry points are not resolved: a copy would
  // call through null pointers.
  if (!glInitialised || !glWidget || !glWidget->context() || !source) return false;
  glWidget->makeCurrent();
  if (!copyFramebuffer) glGenFramebuffers(1, &copyFramebuffer);
  // The frame drawn ahead belongs to the image being replaced.
  dropPreparedFrame();

  channelMatrix = source->channelMatrix;
  oeLevels = source->oeLevels;
  ueLevels = source->ueLevels;
  activeOELevels = source->activeOELevels;
  activeUELevels = source->activeUELevels;
  orientation = source->orientation;
  alpha = source->alpha;
  slices = source->slices;
  channel = source->channel;
  textureFlags = source->textureFlags;
  currentSlot = source->currentSlot;
  texturesValid = source->texturesValid;

  const int slot = currentSlot;
  // Copies between equal slot numbers. A kind is skipped when source has nothing in the slot or
  // when this scene holds no KMO_Texture object there to receive it.
  auto copyKind = [&](QMap<int, KMO_Texture*>& mine, const QMap<int, KMO_Texture*>& theirs) {
    if (theirs.isEmpty()) return false;
    KMO_Texture* from = theirs.value(slot, nullptr);
    KMO_Texture* to = mine.value(slot, nullptr);
    return from && to && copyTextureArray(from, to, memoryMode);
  };
  auto copyLogged = [&](const char* what, QMap<int, KMO_Texture*>& mine, const QMap<int, KMO_Texture*>& theirs) {
    if (copyKind(mine, theirs))
      qDebug().noquote() << QStringLiteral("Copied %1 rgb textures to scene").arg(QLatin1String(what)) << window
                         << theirs.value(slot) << mine.value(slot);
    else
      qDebug().noquote() << QStringLiteral("Scene %1 srgb copy skipped for scene").arg(QLatin1String(what)) << window;
  };
  copyLogged("sharp", sharpTextures, source->sharpTextures);
  copyLogged("smooth", smoothTextures, source->smoothTextures);
  copyKind(markTextures, source->markTextures);

  // The slices have changed, so the quad buffers of the current shader are rewritten with the new
  // tile vertices while the context is still current. The index is clamped into the list: with 3
  // shaders, 5 picks the last one and -1 the first.
  if (caps->compatibilityMode <= 1 && !shaders.isEmpty()) {
    KMO_Compiled_Shader* shader = shaders.at(std::clamp(currentShader, 0, int(shaders.size()) - 1));
    if (shader && shader->program)
      shader->vertexBufferValid = shader->quadBuffers.writeToVBO(
          shader->program, caps, slices.vertices, slices.texCoords, shader->vertexLocation, shader->texCoordLocation);
  }
  glWidget->doneCurrent();

  // The map index went with the former profile key, so it returns to its initial -1 as the key
  // changes.
  gradingTexture = -1;
  profileKey = source->profileKey;
  addItemIfNeeded();
  setFrame();
  linkImageItem(imageItem);
  imageShown = true;
  alpha = 1.0f;
  copiedKind = kind;
  return true;
}

// Needs a current context. Flags and generation are taken over even when source has no tiles and
// the result is false.
bool KMO_Scene_Base::copyTextureArray(KMO_Texture* source, KMO_Texture* target, int memoryMode) {
  if (target->flags != source->flags) {
    qDebug() << "copyTextureArray: Clearing target tex array due to flag difference";
    target->clear();
  }
  target->flags = source->flags;
  target->generation = source->generation;
  if (source->current.isEmpty()) return false;

  const int count = source->current.size();
  target->allocate_texids(count, source->currentEdge, memoryMode, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE);
  // A QOpenGLWidget draws into a frame buffer object of its own, so the default one is asked for
  // by name instead of taken as 0, and is bound again at the end.
  const GLuint defaultFramebuffer = QOpenGLContext::currentContext()->defaultFramebufferObject();
  glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer ? copyFramebuffer : defaultFramebuffer);
  const int edge = target->currentEdge;
  for (int i = 0; i < count && i < target->current.size(); ++i) {
    // Each source tile in turn becomes the colour attachment, from which glCopyTexImage2D fills
    // level 0 of the matching target tile.
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, source->current.at(i).name, 0);
    glBindTexture(GL_TEXTURE_2D, target->current.at(i).name);
    glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, edge, edge, 0);
  }
  // The copy wrote level 0 only; the smaller levels have to be built from it, or minified drawing
  // would not show the copied image.
  if (target->flags & KMO_Texture::Mipmapped) {
    for (const kmo_texture_entry_t& entry : target->current) {
      glBindTexture(GL_TEXTURE_2D, entry.name);
      glGenerateMipmap(GL_TEXTURE_2D);
    }
  }
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebuffer);
  return true;
}
