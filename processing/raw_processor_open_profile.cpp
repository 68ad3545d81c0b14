// The camera ICC profile given to a converted raw image.
#include <QDebug>

#include "processing/raw_processor.h"

void KMO_RawProcessor::applyCameraICCProfile(CorvidData_wrapper* raw) {
  // Either condition leaves the slot's text and block as they stand. processRAWFile resets the
  // skip for each raw file it starts.
  if ((images[0].flags & SUBIMAGE_JPEG_PROFILE) || skipCameraProfile) return;
  // A camera's own output space, 0 or above, wins over the general setting.
  const int space = procData.outputSpace >= 0 ? procData.outputSpace : outputColorSpace;
  const camera_icc_item_t profile =
      cameraProfiles.getProfile(space, QString::fromLatin1(raw->imgdata.identity.make),
                                QString::fromLatin1(raw->imgdata.identity.model));
  JPEG_Meta_data& meta = imageMeta[0];
  if (!profile.name.isEmpty() && profile.data.size() > 3) {
    meta.text = profile.name;
    meta.block = profile.data;
    qDebug() << "RAW color correction profile:" << profile.name;
  } else {
    // Without a match, an earlier profile must not stay with this image.
    meta.text.clear();
    meta.block.clear();
  }
}
