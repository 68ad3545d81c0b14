#pragma once
// What the browse modes offer the other features: the paths of a list
// file, and browsing a folder with its subfolders. The browse-modes
// controller implements it.
#include <QString>
#include <QStringList>

class kmo_browse_modes_service {
 public:
  // The paths a list file names, one a line; empty when it cannot be read.
  virtual QStringList readFilenamesFromFile(const QString& path) = 0;
  // Collects `folder` down to `depth` levels and browses the result;
  // `doRefresh` empties the shown list first.
  virtual void openFolderWithSubfolders_part2(const QString& folder, int depth, bool doRefresh) = 0;
  // Shows the files a list file names (`clearFirst`: the shown list empties first).
  virtual void openStaticFilelist(const QString& listPath, bool clearFirst) = 0;

  // The hot folder and the slide show end (`onlyIfActive`: only when on).
  virtual void turnHotfolderOff(bool onlyIfActive) = 0;
  virtual void turnSlideshowOff(bool onlyIfActive) = 0;

 protected:
  ~kmo_browse_modes_service() = default;
};
