#pragma once
// The switch of the central area between the thumbnail grid and the single
// image: the commands and buttons that only work in one mode, the bottom
// bar, the panels and the focus follow it, and leaving the grid chooses what
// the image view shows. Made and owned by the thumbnails controller, whose
// grid commands run it.
#include <QObject>
#include <QString>

#include "browse/opening/base/kmo_grid_switch_port.h"
#include "thumbnails/control/thumbnails_parts.h"

class kmo_display_service;
class kmo_image_service;
class kmo_windows_service;
struct kmo_grid_switch_t;

class KMO_ThumbnailsGridSwitch : public QObject, public KMO_GridSwitchPort, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // `images` holds the road, whose opening takes the grid's file on leaving
  // the grid, and answers the filmstrip's prefetch.
  KMO_ThumbnailsGridSwitch(const kmo_thumbnails_parts_t& parts, kmo_image_service& images, QObject* parent);
  // The display (the sidecar written and the fit check mark set on leaving
  // the grid) and the side-by-side windows, made after the controller.
  void setServices(kmo_display_service& display, kmo_windows_service& windows);

  // Grid mode: the thumbnail grid fills the central area.
  bool gridShown() const override;
  // Switches the central area to the grid or to the single image. Leaving
  // the grid without `keepFile` shows the grid's active file, or the file of
  // `activated`, the thumbnail whose activation leaves the grid.
  void switchGrid(bool grid, bool keepFile) override { switchGridFor(grid, keepFile, QString()); }
  void switchGridFor(bool grid, bool keepFile, const QString& activated);
  // A thumbnail activated in the grid: the grid is left for its image.
  void thumbActivated(const QString& path) { switchGridFor(false, false, path); }

 signals:
  // What the switch asks of other features: the side-by-side windows'
  // controls on or off and the XMP buttons' remembered states forgotten.
  void wantMultiWindowControls(bool enabled);
  void wantXMPButtonsCacheCleared();

 private:
  // Whether the filmstrip panel leaves the window in grid mode, from
  // "GridHideFilmstripPanel" and where the panel is docked.
  bool gridHidesFilmstrip() const;
  // The steps of the switch. The commands and buttons that only work in one
  // of the two modes; the switch into the grid and out of it, each answering
  // the widget that takes the focus (none when the mode was already shown);
  // what the image view shows on leaving the grid, answering whether the
  // window needs a forced repaint.
  void setModeControls(bool grid);
  QWidget* enterGrid(const kmo_grid_switch_t& s);
  void cleanImageBeforeGrid(const kmo_grid_switch_t& s);
  void showGridFileControls(const kmo_grid_switch_t& s);
  QWidget* leaveGrid(const kmo_grid_switch_t& s, bool keepFile);
  bool showImageAfterGrid(const kmo_grid_switch_t& s, bool imageHeld);
  // The file the file menu works on: the shown one, else the grid's active
  // file while the grid reads no raw data.
  QString menuFilePath(const kmo_grid_switch_t& s) const;
  // Brings the fit actions and the view's fit mode in line after leaving
  // the grid onto the image that stayed open.
  void alignZoomAfterGrid();

  kmo_image_service& images_;
  kmo_display_service* display_ = nullptr;
  kmo_windows_service* windows_ = nullptr;
};
