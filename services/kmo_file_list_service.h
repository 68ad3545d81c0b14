#pragma once
// What the list shown offers the other features: its paths in order, the
// row of a path, the filter applied again, the statistics recounted, the
// folder caption, the list commands' state, and the switch between the
// thumbnail grid and the single image. The thumbnails controller implements
// it over the thumbnail model.
#include <QString>
#include <QStringList>

class kmo_file_list_service {
 public:
  // The listed paths in row order; empty while there is no list.
  virtual QStringList listedPaths() const = 0;
  // The row of a listed path, -1 when it is not listed.
  virtual int rowOfPath(const QString& path) const = 0;
  // The file filter applied again to the list (the periodic pass run now;
  // `frame` is the timeline's frame, 0 outside it).
  virtual void doFilesFilter(int frame) = 0;
  // The statistics panel's counts recounted.
  virtual void recalculateStats(int frame) = 0;
  // Sets the caption over the image and thumbnail area; empty clears it.
  virtual void setFolderCaption(const QString& text) = 0;
  // The commands that act on the listed files enabled or disabled.
  virtual void enableFilesSelectionActions(bool on) = 0;
  // Whether the thumbnail grid fills the central area.
  virtual bool gridShown() const = 0;
  // Switches the central area to the grid or to the single image; leaving
  // the grid without `keepFile` shows the grid's active file.
  virtual void switchGrid(bool grid, bool keepFile) = 0;

 protected:
  ~kmo_file_list_service() = default;
};
