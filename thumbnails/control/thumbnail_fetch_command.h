#pragma once
// The "BuildThumbs" command: fetches the thumbnails of a whole folder
// behind a progress dialog.
#include <QObject>

#include "thumbnails/control/thumbnails_parts.h"

class kmo_image_service;

class KMO_ThumbnailFetchCommand : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // `images` holds the road, whose folder is fetched.
  KMO_ThumbnailFetchCommand(const kmo_thumbnails_parts_t& parts, kmo_image_service& images, QObject* parent);

 public slots:
  void fetchAllThumbnails();

 private:
  kmo_image_service& images_;
  // Set while fetchAllThumbnails waits for its thumbnails.
  bool fetchingAllThumbnails_ = false;
};
