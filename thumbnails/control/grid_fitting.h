#pragma once
// The grid's fitting pass on the frames of the periodic timeline: widens
// the cell margin so that the columns fill the grid's width, when the
// grid's width or cell width changed or the grid view asked for it.
#include <QObject>
#include <QSize>

#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailsGridSwitch;

class KMO_GridFitting : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // `grid` says whether the grid is shown.
  KMO_GridFitting(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailsGridSwitch& grid, QObject* parent);

  // The grid's size at the last fitting pass, and whether one is due.
  QSize lastGridSize() const { return lastGridSize_; }
  bool gridResizeWanted() const { return gridResizeWanted_; }

 public slots:
  // A frame of the periodic timeline.
  void recalculateGridSizeTimed(int frame);
  // The grid view asks to be laid out again on the next periodic frame.
  void gridWantResize();

 private:
  const KMO_ThumbnailsGridSwitch& grid_;
  // The grid view's size and cell width at the last fitting pass, and
  // whether the next frame lays the grid out again.
  QSize lastGridSize_{-1, -1};
  int lastGridItemWidth_ = 0;
  bool gridResizeWanted_ = true;
};
