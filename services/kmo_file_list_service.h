#pragma once
// What the list shown offers the other features: its paths in order, the
// row of a path, the filter applied again and the statistics recounted. The
// thumbnails controller implements it over the thumbnail model.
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

  // Whether the thumbnail grid fills the central area.
  virtual bool gridShown() const = 0;
  // The central area switched to the grid or to the single image.
  virtual void switchGrid(bool grid, bool keepFile) = 0;

 protected:
  ~kmo_file_list_service() = default;
};
