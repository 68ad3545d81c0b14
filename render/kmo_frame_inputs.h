#pragma once
// Everything a scene's frame of an image is drawn from: the frame buffer's
// size, the image's place in it, the program, the textures of the slot drawn
// and every value the program reads. Two frames with equal inputs are the
// same pixels, so a frame drawn ahead can stand in for one drawn now.
#include <QMatrix4x4>
#include <QRect>
#include <QRectF>
#include <QVector2D>
#include <QVector4D>
#include <QVector>
#include <QtGlobal>
#include <array>

class KMO_Compiled_Shader;
class KMO_Texture;

// What a texture of one kind holds: the name and edge of every tile, the
// generation of its data and its filtering.
struct kmo_frame_texture_t {
  QVector<quint32> names;
  QVector<qint32> edges;
  quint32 generation = 0;
  unsigned flags = 0;
  bool present = false;

  bool operator==(const kmo_frame_texture_t& o) const {
    return present == o.present && generation == o.generation && flags == o.flags && names == o.names &&
           edges == o.edges;
  }
};

// Exact equality: QRectF's own operator forgives small differences.
inline bool kmo_sameRect(const QRectF& a, const QRectF& b) {
  return a.x() == b.x() && a.y() == b.y() && a.width() == b.width() && a.height() == b.height();
}

struct kmo_frame_inputs_t {
  // Where the frame is drawn, in device pixels: the frame buffer, and the
  // viewport the image is drawn through.
  int width = 0, height = 0;
  QRect imageViewport;
  int grey = 0;
  QMatrix4x4 projection;
  QRectF visible;  // the part of the image item in view, in item coordinates
  float zoom = 1.0f;
  int slot = -1;
  KMO_Compiled_Shader* shader = nullptr;
  KMO_Texture* sharp = nullptr;
  KMO_Texture* marks = nullptr;
  KMO_Texture* smooth = nullptr;

  // The rest only tells frames apart.
  std::array<kmo_frame_texture_t, 3> textures;  // sharp, marks, smooth
  QVector<QVector2D> vertices, texCoords;
  QRectF itemRect;
  QMatrix4x4 channel;
  std::array<float, 4> over{}, under{};
  float alpha = 1.0f;
  unsigned textureFlags = 0;
  int tileSize = 0;
  float focusOpacity = 0.0f;
  int displayFlags = 0;
  QVector4D edgeColor, detailColor;
  float markOpacity = 0.0f;
  int gradingTexture = -1;  // the grading map bound, -1 for none
  quint64 gradingReleases = 0;
  int profile = 0, compatibilityMode = 0;

  bool sameFrame(const kmo_frame_inputs_t& o) const {
    return width == o.width && height == o.height && imageViewport == o.imageViewport && grey == o.grey &&
           projection == o.projection && kmo_sameRect(visible, o.visible) && zoom == o.zoom && shader == o.shader &&
           textures == o.textures && vertices == o.vertices && texCoords == o.texCoords && kmo_sameRect(itemRect, o.itemRect) &&
           channel == o.channel && over == o.over && under == o.under && alpha == o.alpha &&
           textureFlags == o.textureFlags && tileSize == o.tileSize && focusOpacity == o.focusOpacity &&
           displayFlags == o.displayFlags && edgeColor == o.edgeColor && detailColor == o.detailColor &&
           markOpacity == o.markOpacity && gradingTexture == o.gradingTexture &&
           gradingReleases == o.gradingReleases && profile == o.profile && compatibilityMode == o.compatibilityMode;
  }
};
