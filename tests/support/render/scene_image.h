#pragma once
// Images for the display scene: a QImage cut into real slices by the
// processing library, held with the memory manager that owns the slices,
// and the four-quadrant test picture whose orientation shows at a glance.
#include <QColor>
#include <QImage>
#include <QPainter>

#include "processing/kmo_data_generator.h"
#include "processing/sliced_memory_manager.h"
#include "processing/sub_image_data.h"

namespace kmo::test {

// Colours of the quadrants, clockwise from the top left.
inline const QColor quadrantColors[4] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(255, 255, 255),
                                         QColor(0, 0, 255)};

// A picture of `width` x `height` whose four quadrants are red (top left),
// green (top right), white (bottom right) and blue (bottom left).
inline QImage fourQuadrants(int width, int height) {
  QImage image(width, height, QImage::Format_RGBA8888);
  QPainter painter(&image);
  const int w = width / 2, h = height / 2;
  painter.fillRect(0, 0, w, h, quadrantColors[0]);
  painter.fillRect(w, 0, width - w, h, quadrantColors[1]);
  painter.fillRect(w, h, width - w, height - h, quadrantColors[2]);
  painter.fillRect(0, h, w, height - h, quadrantColors[3]);
  return image;
}

// A sub-image as the raw processor hands it to a scene: the picture's RGBA
// plane in slices of the manager's side, with a fresh generation. With
// `marks` the exposure-mark plane is cut from that picture too.
class SceneImage {
 public:
  explicit SceneImage(const QImage& picture, const QImage& marks = QImage(), int sliceSize = 1024)
      : manager(sliceSize) {
    setPicture(picture);
    if (!marks.isNull()) setMarks(marks);
  }
  ~SceneImage() { image.sliced.release(manager); }
  SceneImage(const SceneImage&) = delete;
  SceneImage& operator=(const SceneImage&) = delete;

  // New pixels: new slices and a new generation.
  void setPicture(const QImage& picture) {
    cut(picture, PLANE_RGBA, image.sliced.descr);
    image.flags = SUBIMAGE_PRESENT;
  }
  void setMarks(const QImage& marks) {
    sliced_descr_t layout;
    cut(marks, PLANE_CODES, layout);
    image.flags |= 0x004;  // exposure-mark planes present
  }

  sliced_memory_manager manager;  // owns the slices; outlives the image
  SubImage_data image;

 private:
  void cut(const QImage& picture, int plane, sliced_descr_t& layout) {
    QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    code_histogram_t histogram;
    image.sliced.planes[plane].allocateAndReadRGBAHist(layout, manager, rgba.size(), rgba.bits(),
                                                       uint(rgba.bytesPerLine()), 0, histogram, false);
    image.sliced.planes[plane].generation = KMO_DataGenerator::dataGeneration();
  }
};

}  // namespace kmo::test
