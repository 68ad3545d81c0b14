#pragma once
// The commands on the file filter: "FolderFilterToggle" turns the filter in
// force off and on again, "FolderFilterRemember" and "FolderFilterRecall"
// keep a filter and bring it back, and "FolderFilterFilterByName" opens or
// closes the name field of the sort and filter panel.
#include <QObject>

#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailHosts;

class KMO_FileFilterCommands : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // The filter commands run the filtering pass of `hosts`.
  KMO_FileFilterCommands(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailHosts& hosts,
                         QObject* parent);

 public slots:
  void toggleFileFiltering();
  void rememberCurrentFiltering();
  void recallCurrentFiltering();
  void turnFilenameFilter();

 private:
  const KMO_ThumbnailHosts& hosts_;
};
