/*
 * Translates thumbnail result codes into flag bits and moves finished thumbnails from images to
 * pixmaps.
 */
#include "metadata/metadata_cache_item.h"

unsigned int thumbResultFlag(int result) {
  static const unsigned int flagOfResult[] = {MDI_THUMB, MDI_THUMB_NOFILE, MDI_THUMB_FAILED,
                                              MDI_THUMB_RETRY, MDI_THUMB_TOOBIG, MDI_THUMB_BADPREVIEW};
  // The table begins at code 1: code 3 reads index 2, MDI_THUMB_FAILED, while 0 or 7 would fall
  // outside it.
  if (result < 1 || result > 6) return MDI_THUMB_RETRY;
  return flagOfResult[result - 1];
}

void MetadataCacheItem::adoptImages() {
  if (!thumbnailImage.isNull()) thumbnail.reset(new QPixmap(QPixmap::fromImage(thumbnailImage)));
  if (!secondThumbnailImage.isNull())
    secondThumbnail.reset(new QPixmap(QPixmap::fromImage(secondThumbnailImage)));
  thumbnailImage = QImage();
  secondThumbnailImage = QImage();
}

void MetadataCacheItem::dropThumbnails() {
  thumbnail.reset();
  secondThumbnail.reset();
}
