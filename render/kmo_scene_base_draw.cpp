// Drawing of a scene: the background grey, then the visible tiles of the
// current slot through the current display shader, under the image item.
#include <QDebug>
#include <QGraphicsView>
#include <QOpenGLContext>
#include <QOpenGLShaderProgram>
#include <QPainter>
#include <QPaintDevice>
#include <algorithm>
#include <cmath>

#include "render/kmo_compiled_shader.h"
#include "render/kmo_scene_base.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "render/opengl_caps.h"
#include "render/overlay_grid_item.h"
#include "render/shader_props.h"

namespace {

QVector4D thresholds(const kmo_thresholds_t& t) { return QVector4D(t[0], t[1], t[2], t[3]); }

// Returns 0 when there is no texture or it has no entry for this tile, and binding name 0 leaves
// the unit without a texture. The caller must pass a tile number of zero or more.
quint32 tileName(const KMO_Texture* texture, int tile) {
  if (!texture || tile >= texture->current.size()) return 0;
  return texture->current.at(tile).name;
}

// The bounding rectangle of the six vertices of a tile.
QRectF tileBounds(const QVector<QVector2D>& vertices, int tile) {
  const int first = 6 * tile;
  // A tile whose six vertices are not all present gives a null rectangle. QRectF::intersects is
  // false for a null rectangle, so the culling test in openglDraw skips such a tile.
  if (first + 6 > vertices.size()) return QRectF();
  float left = vertices.at(first).x(), right = left, top = vertices.at(first).y(), bottom = top;
  for (int k = first + 1; k < first + 6; ++k) {
    left = std::min(left, vertices.at(k).x());
    right = std::max(right, vertices.at(k).x());
    top = std::min(top, vertices.at(k).y());
    bottom = std::max(bottom, vertices.at(k).y());
  }
  return QRectF(QPointF(left, top), QPointF(right, bottom));
}

}  // namespace

// Collects what a frame depends on into one value, so that a frame drawn ahead can be compared
// with the one a paint is about to draw. Both drawBackground and drawFrameAhead build their inputs
// here. An input that changes the pixels but is left out here would let an outdated prepared frame
// be copied.
kmo_frame_inputs_t KMO_Scene_Base::frameInputs(const QPaintDevice& device, int slot) {
  kmo_frame_inputs_t in;
  const QGraphicsView* view = firstView();
  in.grey = shared->backgroundGrey;
  in.slot = slot;
  // currentShader is clamped to the list, so an index left over from a longer list still picks an
  // existing shader. An empty list gives null, which the callers test for.
  in.shader = shaders.isEmpty() ? nullptr : shaders.at(std::clamp(currentShader, 0, int(shaders.size()) - 1));
  const double ratio = device.devicePixelRatioF();
  const int deviceWidth = device.width(), deviceHeight = device.height();
  // Qt reports sizes in logical pixels while GL works in device pixels. A width of 1001 at a ratio
  // of 1.25 gives 1251.25, floored to 1251.
  in.width = int(std::floor(deviceWidth * ratio));
  in.height = int(std::floor(deviceHeight * ratio));
  // Without a view or an image item the inputs stop at the grey, slot, shader and size. The
  // projection, the visible rectangle and the textures keep their initial values.
  if (!view || !imageItem) return in;
  in.zoom = float(view->transform().m11());

  QRect covered;
  const QRectF visibleScene = vpOnScene(covered);
  // Scene y grows downwards, so the larger y is passed as the bottom edge and the picture comes
  // out upright. The projection covers just the part of the scene that imageViewport below shows,
  // so these two must be derived from the same rectangle.
  in.projection.ortho(float(visibleScene.left()), float(visibleScene.right()), float(visibleScene.bottom()),
                      float(visibleScene.top()), -10.0f, 10.0f);
  in.visible = imageItem->mapRectFromScene(visibleScene);
  // Later factors act on the vertex first: a tile is turned by the slice angle, then by the
  // orientation, and mirrored last. setFrame builds the item's transform in the same order, which
  // keeps the overlay item on top of the drawn image.
  if (orientationMirrored(orientation)) in.projection.scale(-1, 1);
  in.projection.rotate(float(orientationAngle(orientation)), 0, 0, 1);
  if (std::fabs(slices.angle) > 0.1f) {
    in.projection.rotate(slices.angle, 0, 0, 1);
    // The vertices are stored before the slice rotation, so the visible rectangle is turned back
    // by the same angle to compare with them. mapRect returns the bounding box of the turned
    // rectangle, so culling may keep a few tiles too many but loses none that show.
    in.visible = QTransform().rotate(-slices.angle).mapRect(in.visible);
  }
  // The image is placed as if the view centred it vertically.
  in.imageViewport = QRect(int(std::floor(covered.left() * ratio)),
                           int(std::floor((deviceHeight - covered.height()) * 0.5 * ratio)),
                           int(std::floor(covered.width() * ratio)), int(std::floor(covered.height() * ratio)));

  in.sharp = slotTexture(sharpTextures, slot);
  in.marks = slotTexture(markTextures, slot);
  in.smooth = slotTexture(smoothTextures, slot);
  const KMO_Texture* kinds[3] = {in.sharp, in.marks, in.smooth};
  for (int k = 0; k < 3; ++k) {
    if (!kinds[k]) continue;
    kmo_frame_texture_t& t = in.textures[size_t(k)];
    t.present = true;
    t.generation = kinds[k]->generation;
    t.flags = kinds[k]->flags;
    for (const kmo_texture_entry_t& entry : kinds[k]->current) {
      t.names << entry.name;
      t.edges << entry.edge;
    }
  }
  in.vertices = slices.vertices;
  in.texCoords = slices.texCoords;
  in.itemRect = imageItem->rect();
  in.channel = channelMatrix;
  in.over = oeLevels;
  in.under = ueLevels;
  in.alpha = alpha;
  // The upload-sync bit only decides whether drawBackground waits with glFinish. It does not
  // change the picture, so it is masked out and cannot stop a prepared frame from being reused.
  in.textureFlags = textureFlags & ~unsigned(TEXFLAG_SYNC_UPLOAD);
  in.tileSize = tileSize;
  in.focusOpacity = shared->focusPeakOpacity;
  in.displayFlags = shared->displayFlags & (DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS);
  // With no marker colours last is -1; raising it to 0 keeps the clamp range valid, and value()
  // then returns a default-constructed colour. With three colours, an index of 7 becomes 2.
  const int last = int(shared->markerColors.size()) - 1;
  in.edgeColor = shared->markerColors.value(std::clamp(shared->edgeColorIndex, 0, std::max(last, 0)));
  in.detailColor = shared->markerColors.value(std::clamp(shared->detailColorIndex, 0, std::max(last, 0)));
  in.markOpacity = shared->exposureMarkOpacity;
  in.gradingTexture = gradingMapInUse();
  // GL may hand out the name of a deleted texture again, so the name alone does not identify a
  // grading map. The release count tells apart two maps that had the same name at different times.
  in.gradingReleases = shared->gradingReleases;
  in.profile = caps->profile;
  in.compatibilityMode = caps->compatibilityMode;
  return in;
}

// Takes one of four ways: a plain QPainter fill when GL is not ready, a copy of the prepared
// frame, a bare clear when there is nothing to draw, or a full draw of the tiles. After
// beginNativePainting each way out must call finish(), or the painter cannot go on to draw the
// items over the image.
void KMO_Scene_Base::drawBackground(QPainter* painter, const QRectF& rect) {
  qDebug().noquote() << (copiedKind < 0 ? "primary frame started  rf=" : "secondary frame started rf=")
                     << QString::number(textureFlags, 16);
  const int grey = shared->backgroundGrey;
  QPaintDevice* device = painter->device();
  QGraphicsView* view = firstView();
  if (!glInitialised || !device || !imageItem || !view) {
    painter->fillRect(rect, QBrush(QColor(grey, grey, grey), Qt::SolidPattern));
    return;
  }
  const kmo_frame_inputs_t in = frameInputs(*device, shownTextureSlot());
  KMO_Compiled_Shader* shader = in.shader;
  const int W = in.width, H = in.height;

  // The painter holds the GL widget's context current for the whole paint
  // and uses it again when it ends: the frame binds the widget's framebuffer
  // but never releases the context, or the painter's end would run without
  // one.
  painter->beginNativePainting();
  glWidget->makeCurrent();
  auto finish = [&] { painter->endNativePainting(); };
  // Each of these can be missing on its own: unloadTextures clears texturesValid, setNoImage
  // clears imageShown, and a shader may have failed to compile or been switched off. The program
  // is tested as well as the status, because initGL can mark the first shader usable although it
  // failed.
  const bool drawable = !cleaned && texturesValid && shader && shader->program &&
                        shader->status == KMO_Compiled_Shader::Usable && imageShown;
  const bool sharpen = drawable && sharpener.applies(caps);
  // Fixed-function texturing exists only outside a core profile.
  if (!cleaned && caps->profile != 1) glEnable(GL_TEXTURE_2D);
  // Sharpened frames never take this way, since drawFrameAhead refuses to prepare them. When the
  // inputs differ, copyPreparedFrame returns false before touching GL and the normal drawing
  // follows.
  if (drawable && !sharpen && copyPreparedFrame(in)) {
    if (textureFlags & TEXFLAG_SYNC_UPLOAD) glFinish();
    finish();
    qDebug() << "prepared frame copied";
    qDebug() << "frame finished" << preparedDrawn << "out of" << slices.tileCount() << "drawn";
    return;
  }
  // The image's frame clears the buffer it is drawn into itself: the
  // window's buffer is cleared here only when nothing is drawn or the frame
  // goes off-screen first.
  if (!drawable || sharpen) {
    glViewport(0, 0, W, H);
    glClearColor(grey / 255.0f, grey / 255.0f, grey / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
  }
  if (cleaned) {
    finish();
    qDebug() << "scene explicitly cleaned";
    return;
  }
  if (!drawable) {
    finish();
    return;
  }

  // A sharpened frame is drawn off-screen first.
  if (sharpen) sharpener.beginFrame(caps, W, H);
  const int drawn = drawImage(in);
  // A QOpenGLWidget draws into a framebuffer of its own, so the sharpened result goes to that one
  // and not to framebuffer 0.
  if (sharpen) sharpener.finishFrame(caps, W, H, glWidget->defaultFramebufferObject());
  if (textureFlags & TEXFLAG_SYNC_UPLOAD) glFinish();
  finish();
  qDebug() << "frame finished" << drawn << "out of" << slices.tileCount() << "drawn";
}

// Draws into whatever framebuffer is bound, which lets the paint and drawFrameAhead share it. The
// GL context must be current and in.shader must have a program.
int KMO_Scene_Base::drawImage(const kmo_frame_inputs_t& in) {
  KMO_Compiled_Shader* shader = in.shader;
  const int grey = in.grey;
  glViewport(0, 0, in.width, in.height);
  glClearColor(grey / 255.0f, grey / 255.0f, grey / 255.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  // Vertices are written again only after something has cleared vertexBufferValid. A failed write
  // leaves the flag false, so the next frame tries again. From compatibility mode 2 on, openglDraw
  // passes the arrays from client memory and needs no buffer.
  if (caps->compatibilityMode <= 1 && !shader->vertexBufferValid)
    shader->vertexBufferValid = shader->quadBuffers.writeToVBO(shader->program, caps, slices.vertices, slices.texCoords,
                                                               shader->vertexLocation, shader->texCoordLocation);
  glViewport(in.imageViewport.x(), in.imageViewport.y(), in.imageViewport.width(), in.imageViewport.height());
  const int drawn = openglDraw(shader, in.projection, channelMatrix, in.visible, in.zoom, unsigned(tileSize), in.slot);
  glViewport(0, 0, in.width, in.height);
  return drawn;
}

// Draws the visible tiles as two triangles each and returns how many were drawn. It leaves the
// texture units, vertex arrays and program released, because QPainter carries on in the same
// context.
int KMO_Scene_Base::openglDraw(KMO_Compiled_Shader* shader, const QMatrix4x4& projection,
                               const QMatrix4x4& channel, const QRectF& visible, float zoom, unsigned tiles,
                               int slot) {
  QOpenGLShaderProgram* program = shader->program;
  program->bind();
  KMO_Texture* smooth = slotTexture(smoothTextures, slot);
  KMO_Texture* sharp = slotTexture(sharpTextures, slot);
  KMO_Texture* marks = slotTexture(markTextures, slot);
  if (!smooth && !sharp) {
    qDebug() << "No srgb data to draw";
    program->release();
    return 0;
  }
  const KMO_Texture* edgeSource = smooth ? smooth : sharp;
  const int tileEdge = int(tiles);
  // The edge is kept between half a tile and a full tile. With tiles of 1024, an entry of 600
  // stays 600, while 300 or an empty texture gives 512.
  const int edge =
      std::clamp(edgeSource->current.isEmpty() ? 0 : int(edgeSource->current.first().edge), tileEdge / 2, tileEdge);

  const bool clientArrays = caps->compatibilityMode >= 2;
  const bool withVao = !clientArrays && shader->quadBuffers.vertexArray.isCreated();
  if (clientArrays) {
    program->enableAttributeArray(shader->vertexLocation);
    program->setAttributeArray(shader->vertexLocation, GL_FLOAT, slices.vertices.constData(), 2);
    program->enableAttributeArray(shader->texCoordLocation);
    program->setAttributeArray(shader->texCoordLocation, GL_FLOAT, slices.texCoords.constData(), 2);
  } else if (withVao) {
    shader->quadBuffers.vertexArray.bind();
  } else {
    shader->quadBuffers.setupVertexAttribs(program, shader->vertexLocation, shader->texCoordLocation);
  }

  const QRectF itemRect = imageItem ? imageItem->rect() : QRectF();
  // Qt ignores a uniform that the program does not have, so the common ones are set without asking
  // which display mode is active.
  program->setUniformValue("matrix", projection);
  program->setUniformValue("tl", QVector2D(float(itemRect.left()), float(itemRect.top())));
  program->setUniformValue("br", QVector2D(float(itemRect.left() + itemRect.width()),
                                           float(itemRect.top() + itemRect.height())));
  program->setUniformValue("channelMatrix", channel);
  program->setUniformValue("ue", thresholds(ueLevels));
  program->setUniformValue("oe", thresholds(oeLevels));
  program->setUniformValue("alphaop", alpha);
  if (shader->modeBits & SHADER_CAPS_FOCUS) {
    const int last = int(shared->markerColors.size()) - 1;
    program->setUniformValue("fpopacity", shared->focusPeakOpacity);
    program->setUniformValue("use_edge", (shared->displayFlags & DISPLAY_FLAG_EDGES) ? 1.0f : 0.0f);
    program->setUniformValue("use_detail", (shared->displayFlags & DISPLAY_FLAG_DETAILS) ? 1.0f : 0.0f);
    program->setUniformValue("edgeColor", shared->markerColors.value(std::clamp(shared->edgeColorIndex, 0, last)));
    program->setUniformValue("detailColor",
                             shared->markerColors.value(std::clamp(shared->detailColorIndex, 0, last)));
  }
  // Converts the view zoom into screen pixels per texel of the texture in use. A tile of 1024 held
  // in a 512 texture at zoom 0.5 gives 1.0, so it is treated as shown at full size and not as
  // reduced.
  if (shader->modeBits & SHADER_CAPS_RESAMPLE) setResampleUniforms(shader, float(tiles) * zoom / float(edge));
  program->setUniformValue("textureSize", float(edge));
  program->setUniformValue("use_oeue", marks ? shared->exposureMarkOpacity : 0.0f);
  program->setUniformValue("use_grading", bindGradingMap() ? 1.0f : 0.0f);

  // An empty visible rectangle means the visible part is unknown, so culling is off and all tiles
  // are drawn.
  const bool cull = std::fabs(visible.width()) > 0.01 && std::fabs(visible.height()) > 0.01;
  int drawn = 0;
  // Sharp textures that borrow the smooth ones are read through the nearest
  // sampler, on unit 1 too when they stand in for the marks.
  const bool borrowedSharp = sharp && sharp->borrowed();
  if (borrowedSharp) {
    nearestSampler.bind(0, true);
    if (!marks) nearestSampler.bind(1, true);
  }
  for (int i = 0; i < slices.tileCount(); ++i) {
    if (cull && !tileBounds(slices.vertices, i).intersects(visible)) continue;
    glActiveTexture(GL_TEXTURE0);
    // Unit 0 gets the sharp tile, unit 1 the marks and unit 2 the smooth tile, each falling back
    // to another texture of the same tile. The unit is selected each time, since bindGradingMap
    // may have left unit 3 active.
    glBindTexture(GL_TEXTURE_2D, tileName(sharp ? sharp : smooth, i));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, tileName(marks ? marks : (sharp ? sharp : smooth), i));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, tileName(smooth ? smooth : sharp, i));
    ++drawn;
    glDrawArrays(GL_TRIANGLES, 6 * i, 6);
  }

  // Goes downwards so that unit 0, GL's initial unit, is the active one when Qt resumes painting.
  for (GLenum unit : {GL_TEXTURE3, GL_TEXTURE2, GL_TEXTURE1, GL_TEXTURE0}) {
    glActiveTexture(unit);
    glBindTexture(GL_TEXTURE_2D, 0);
  }
  if (borrowedSharp) {
    nearestSampler.bind(0, false);
    nearestSampler.bind(1, false);
  }
  if (withVao) {
    shader->quadBuffers.vertexArray.release();
  } else {
    // Qt's own painting after the native part expects its attribute arrays
    // switched off.
    program->disableAttributeArray(shader->vertexLocation);
    program->disableAttributeArray(shader->texCoordLocation);
  }
  program->release();
  return drawn;
}

// Chooses the filter from z, the screen pixels per texel. Below 1 the median filter comes before
// area averaging, and each needs both the shader's capability and the matching texture flag;
// otherwise the plain branch is used.
void KMO_Scene_Base::setResampleUniforms(KMO_Compiled_Shader* shader, float z) {
  QOpenGLShaderProgram* program = shader->program;
  const bool bicubic = textureFlags & TEXFLAG_BICUBIC;
  program->setUniformValue("use_bicubic", bicubic ? 1.0f : 0.0f);
  program->setUniformValue("use_median", 0.0f);
  const float plainZoom = bicubic ? z : 1.0f;
  if (z >= 1.0f) {
    program->setUniformValue("zoom", plainZoom);
    return;
  }
  if ((shader->modeBits & SHADER_CAP_MEDIAN) && (textureFlags & TEXFLAG_MEDIAN)) {
    program->setUniformValue("use_area", 0.0f);
    program->setUniformValue("use_median", 1.0f);
    program->setUniformValue("zoom", z);
  } else if ((shader->modeBits & SHADER_CAP_AREA) && (textureFlags & TEXFLAG_AREA)) {
    program->setUniformValue("use_area", 1.0f);
    program->setUniformValue("zoom", z);
    // The diameter is the number of texels across one screen pixel: z of 0.25 gives 4. The floor
    // of 0.01 limits the quotient to 100 before kAreaDiameterMax caps it.
    program->setUniformValue("area_diameter", std::min(1.0f / std::max(0.01f, z), kAreaDiameterMax));
  } else {
    program->setUniformValue("use_area", 0.0f);
    program->setUniformValue("zoom", plainZoom);
  }
}

// Tells which map bindGradingMap would bind, without binding it or changing the cached name. The
// two must keep the same rules, or the compared inputs would not match what is drawn.
int KMO_Scene_Base::gradingMapInUse() const {
  if (!shared->gradingEnabled) return -1;
  if (gradingTextureReleases == shared->gradingReleases && gradingTexture >= 0) return gradingTexture;
  const auto found = shared->gradingTextures.constFind(profileKey);
  return found == shared->gradingTextures.constEnd() ? -1 : int(found.value());
}

bool KMO_Scene_Base::bindGradingMap() {
  if (!shared->gradingEnabled) return false;
  // A changed release count means the cached name may belong to a deleted texture, so it is looked
  // up again by profile key. A failed lookup leaves -1 and is repeated at the next call.
  if (gradingTextureReleases != shared->gradingReleases) {
    gradingTexture = -1;
    gradingTextureReleases = shared->gradingReleases;
  }
  if (gradingTexture < 0) {
    const auto found = shared->gradingTextures.constFind(profileKey);
    if (found == shared->gradingTextures.constEnd()) return false;
    gradingTexture = int(found.value());
  }
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_2D, GLuint(gradingTexture));
  return true;
}

QRectF KMO_Scene_Base::vpOnScene(QRect& viewportRect) const {
  const QGraphicsView* view = firstView();
  if (!view || !imageItem) {
    viewportRect = QRect();
    return QRectF();
  }
  const QPolygonF onScene = imageItem->mapToScene(imageItem->rect());
  const QRect onViewport = view->viewportTransform().map(onScene).boundingRect().toRect();
  // Only the part inside the viewport counts: an image spanning -100 to 900 in a viewport 800 wide
  // is cut to 0 to 800. The scene rectangle is mapped back from these whole pixels, so the
  // projection and the GL viewport describe the same area.
  viewportRect = onViewport.intersected(QRect(0, 0, view->viewport()->width(), view->viewport()->height()));
  return view->mapToScene(viewportRect).boundingRect();
}
