#pragma once
// The grid commands: the toggles between the grid and the single image
// ("ToggleFSGrid", "ToggleGridView", "ToggleSingleView" and the bottom
// bar's grid button), a thumbnail's activation, the double click on the
// image view, and the grid's raw reading ("GridRawRead" and the histogram's
// statistics button), which decides whether the grid's active file is
// opened in the background for its histogram and statistics.
#include <QObject>
#include <QString>

#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailsGridSwitch;
class kmo_image_service;

class KMO_GridCommands : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // The commands run `grid`; `images` holds the road.
  KMO_GridCommands(const kmo_thumbnails_parts_t& parts, KMO_ThumbnailsGridSwitch& grid,
                   kmo_image_service& images, QObject* parent);

 signals:
  // What the grid commands ask of the opening: the grid's active file
  // opened behind it with the processing lock held, and the open-file
  // dialog.
  void wantRowFileOpened(const QString& path);
  void wantFileDialog();

 public slots:
  // The toggle the sending action names; the others switch to the mode
  // not shown.
  void turnGrid();
  void switchGridRawRead();
  // A double click on the empty image view asks for a file, on an image
  // may return to the grid.
  void doubleClickOnView();

 private:
  KMO_ThumbnailsGridSwitch& grid_;
  kmo_image_service& images_;
};
