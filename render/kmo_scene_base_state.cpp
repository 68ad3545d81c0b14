// The display state of a scene (channel, exposure-mark thresholds,
// focus-peaking settings, background, overlay grid, orientation), the image
// states (placeholder, no image, unsupported image) and the view position.
#include <QGraphicsView>
#include <algorithm>

#include "render/base/orientation_transform.h"
#include "render/kmo_scene_base.h"
#include "render/kmo_scene_shared_block.h"
#include "render/overlay_grid_item.h"
#include "vocab/kmo_prefs.h"

namespace {

// Rotation of the image item for orientations 0 to 9.
constexpr int orientationAngles[10] = {0, 0, 0, 180, 180, 90, 90, 270, 270, 0};

// The item is big enough to place the view on.
bool placeable(const OverlayGridItem* item) {
  const QRectF bounds = item->boundingRect();
  return bounds.width() >= 3 && bounds.height() >= 2;
}

}  // namespace

// Values outside 0 to 9 are not turned. The angle is only half of an orientation and must be
// combined with orientationMirrored.
int KMO_Scene_Base::orientationAngle(int value) {
  return value >= 0 && value <= 9 ? orientationAngles[value] : 0;
}

// The mirroring is left to right and applied after the rotation. Orientation 4 turns by 180
// degrees and then mirrors, so (x, y) becomes (-x, -y) and then (x, -y): a flip from top to
// bottom.
bool KMO_Scene_Base::orientationMirrored(int value) {
  return value == 2 || value == 4 || value == 5 || value == 7;
}

// The masks overlap in bit 8: modes of 2 shows edges, 4 shows details and 8 shows both. Both flags
// are cleared first, so 0 switches the two displays off.
void KMO_Scene_Base::setFocus(float opacity, unsigned modes) {
  shared->focusPeakOpacity = opacity;
  shared->displayFlags &= ~(DISPLAY_FLAG_EDGES | DISPLAY_FLAG_DETAILS);
  if (modes & 10) shared->displayFlags |= DISPLAY_FLAG_EDGES;
  if (modes & 12) shared->displayFlags |= DISPLAY_FLAG_DETAILS;
}

void KMO_Scene_Base::setBackground(int grey) {
  shared->backgroundGrey = grey;
  updateFramePen();
}

void KMO_Scene_Base::updateFramePen() {
  if (imageItem) imageItem->setPen(framePen());
}

// The settings are kept in the scene because image items are replaced; each new item must be given
// them here.
void KMO_Scene_Base::applyOverlay(OverlayGridItem* item) const {
  item->overlayIndex = overlayIndex;
  item->overlayFlag = overlayFlag;
  item->divX = overlayDivX;
  item->divY = overlayDivY;
}

void KMO_Scene_Base::setOverlayParams(int index, unsigned flag, int divX, int divY) {
  overlayIndex = std::clamp(index, -1, KMO_Prefs::overlay_table_size - 1);
  overlayFlag = flag ? 1 : 0;
  // Divisions stay between 1 and 99, so a request for 0 gives 1.
  overlayDivX = std::clamp(divX, 1, 99);
  overlayDivY = std::clamp(divY, 1, 99);
  if (!imageItem) return;
  applyOverlay(imageItem);
  imageItem->update();
}

void KMO_Scene_Base::setChannelMask(KMO_ChannelMask mask) {
  channel = mask;
  // Starts again from the active levels each time, so thresholds switched off for the previous
  // channel come back when another is chosen.
  oeLevels = activeOELevels;
  ueLevels = activeUELevels;
  channelMatrix.setToIdentity();
  // The shader multiplies the colour as a row vector: row i of the matrix
  // says how much of input channel i goes into each output channel.
  auto keepOnly = [this](std::initializer_list<int> kept) {
    for (int c = 0; c < 4; ++c) {
      if (std::find(kept.begin(), kept.end(), c) != kept.end()) continue;
      oeLevels[c] = kOverExposureOff;
      ueLevels[c] = kUnderExposureOff;
    }
  };
  // Gives all three outputs the same weighted sum, so one channel appears as grey. With the mono
  // weights, (200, 100, 50) becomes 59.8 + 58.7 + 5.7 = 124.2. The fourth row and column stay as
  // in the identity.
  auto showAs = [this](float red, float green, float blue) {
    for (int out = 0; out < 3; ++out) {
      channelMatrix(0, out) = red;
      channelMatrix(1, out) = green;
      channelMatrix(2, out) = blue;
    }
  };
  switch (mask) {
    case CHANNEL_RED:
      showAs(1, 0, 0);
      keepOnly({0});
      break;
    case CHANNEL_GREEN:
      showAs(0, 1, 0);
      // Channel 3 counts as green here, so its thresholds stay on together with those of channel
      // 1.
      keepOnly({1, 3});
      break;
    case CHANNEL_BLUE:
      showAs(0, 0, 1);
      keepOnly({2});
      break;
    case CHANNEL_MONO:
      showAs(0.299f, 0.587f, 0.114f);
      break;
    default:
      break;
  }
}

void KMO_Scene_Base::showOESecondary(bool on) {
  showSecondaryMarks(on, activeOELevels, storedOELevels, kOverExposureOff);
}

void KMO_Scene_Base::showUESecondary(bool on) {
  showSecondaryMarks(on, activeUELevels, storedUELevels, kUnderExposureOff);
}

void KMO_Scene_Base::showSecondaryMarks(bool on, kmo_thresholds_t& active, const kmo_thresholds_t& stored,
                                        float off) {
  // Only raw data has exposure levels to mark.
  if (on && copiedKind == 0)
    active = stored;
  else
    active.fill(off);
  // The shader reads oeLevels and ueLevels, not the active levels, so the current channel is
  // applied again to carry the change over.
  setChannelMask(channel);
  update();
}

void KMO_Scene_Base::setOrientationAndFrame(int value) {
  orientation = std::clamp(value, 1, 8);
  setFrame();
}

void KMO_Scene_Base::setFrame() {
  if (!imageItem) return;
  const double w = slices.width, h = slices.height;
  // The rectangle is centred on the origin, so turning and mirroring leave the middle of the image
  // in place. drawFrameAhead relies on the same placement when it compares rectangles.
  imageItem->setRect(-w / 2, -h / 2, w, h);
  QTransform transform;
  if (orientationMirrored(orientation)) transform.scale(-1, 1);
  transform.rotate(orientationAngle(orientation));
  imageItem->setTransform(transform);
  // Uses the bounds after the transform: an image of 6000 by 4000 turned by 90 degrees needs a
  // scene of 4000 by 6000.
  setSceneRect(itemsBoundingRect());
}

QTransform KMO_Scene_Base::orientation2transform(int orientation, int rotation) {
  return kmo_orientation2transform(orientation, rotation);
}

QSizeF KMO_Scene_Base::currentImageSize() const {
  if (!imageItem) return QSizeF(0, 0);
  return imageItem->mapRectToScene(imageItem->rect()).size();
}

// Replaces the image item with a placeholder of 300 by 200 around the origin. The scene owns the
// item once it is added.
void KMO_Scene_Base::emptyScreen() {
  dropImageItem();
  imageItem = new OverlayGridItem();
  imageItem->setRect(-150, -100, 300, 200);
  applyOverlay(imageItem);
  imageItem->emptyFlag = true;
  imageItem->setPen(framePen());
  imageItem->setFlag(QGraphicsItem::ItemIsMovable, false);
  imageItem->setZValue(-1);
  addItem(imageItem);
  setSceneRect(imageItem->sceneBoundingRect());
  copiedKind = -1;
}

// A new item starts as a 1 by 1 rectangle; setFrame gives it the image's size. An existing item,
// even the placeholder, is reused and only marked as no longer empty.
OverlayGridItem* KMO_Scene_Base::addItemIfNeeded() {
  if (!imageItem) {
    imageItem = new OverlayGridItem();
    imageItem->setRect(0, 0, 1, 1);
    applyOverlay(imageItem);
    imageItem->setPen(framePen());
    imageItem->setBrush(QBrush(Qt::green, Qt::Dense6Pattern));
    imageItem->setZValue(-1);
    imageItem->setFlag(QGraphicsItem::ItemIsMovable, false);
    addItem(imageItem);
  }
  // Only the grid lines, painted at full opacity by the item, stay visible.
  imageItem->setOpacity(0.01);
  imageItem->emptyFlag = false;
  return imageItem;
}

void KMO_Scene_Base::setNoImage() {
  dropImageItem();
  texturesValid = false;
  linkImageItem(nullptr);
  emptyScreen();
  // With this false, drawBackground only clears to grey, and the placeholder item is painted over
  // it.
  imageShown = false;
}

// Leaves the scene without any image item, unlike setNoImage, which adds the placeholder. The
// caller decides through valid whether the loaded textures still count.
void KMO_Scene_Base::setUnsupportedImage(bool valid) {
  imageShown = false;
  dropImageItem();
  texturesValid = valid;
  linkImageItem(nullptr);
}

// Returns the position as a fraction of the item's own rectangle, so it can be restored for an
// image of another size. For x from -3000 to 3000, a centre at 1500 gives 0.75.
QPointF KMO_Scene_Base::viewCenter() const {
  const QGraphicsView* view = firstView();
  if (!imageItem || !view || !placeable(imageItem)) return QPointF(-1, -1);
  // The middle as centerOn places a point, half the width and height in:
  // QRect::center() lies half a pixel up and left of it in an even size.
  const QSize viewport = view->viewport()->size();
  const QPointF centre =
      imageItem->mapFromScene(view->mapToScene(QPoint(viewport.width() / 2, viewport.height() / 2)));
  const QRectF r = imageItem->rect();
  return QPointF((centre.x() - r.x()) / r.width(), (centre.y() - r.y()) / r.height());
}

void KMO_Scene_Base::setCenter(QPointF fraction) {
  QGraphicsView* view = firstView();
  // The lower limit also rejects the (-1, -1) that viewCenter returns when it has no position, so
  // its result can be passed here unchecked.
  if (!imageItem || !view || !placeable(imageItem) || fraction.x() < 0.01 || fraction.y() < 0.01) return;
  const QRectF r = imageItem->rect();
  const QPointF point(r.x() + fraction.x() * r.width(), r.y() + fraction.y() * r.height());
  view->centerOn(imageItem->mapToScene(point));
}
