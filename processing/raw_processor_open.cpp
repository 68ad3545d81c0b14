// Opening a file: the raw road, the embedded preview, the external or
// stand-alone image, metadata pseudo tags and colour management, filling the
// processor's three images.
#include <QDebug>
#include <QFileInfo>
#include <cmath>

#include "exif/exif_pseudo_keys.h"
#include "exif/exif_table.h"
#include "processing/baseline_exposure.h"
#include "processing/prefs_lookup.h"
#include "processing/raw_processor.h"
#include "vocab/file_type_detector.h"
#include "vocab/flip_orientation.h"
#include "vocab/pref_keys.h"

namespace {

constexpr qint32 kUniqueCameraModel = 50708;

// A reader's code as processFile answers it.
int mapReaderResult(int r) {
  // Codes without a case, 0 included, become 0.
  switch (r) {
    case 1: return 3;
    case 2: return 2;
    case 3: return 4;
    case 4: return 5;
    default: return 0;
  }
}

// A decode result counts as content even without bytes or a bitmap, so that a failed decoding
// still reaches readStillImage and is reported.
bool itemHasContent(const JpegItem* item) {
  return item && ((item->fileBuffer && item->fileBytes) || item->image.bitmap.data || item->image.decodeResult);
}

}  // namespace

// Slot 0 takes the raw image, slot 1 the embedded preview or a stand-alone image, slot 2 an
// external image beside the raw file. Both raw and item may be null. Answers 0 on success,
// otherwise the code of the raw road or of the still image; a JPEG's reading does not change the
// answer.
int KMO_RawProcessor::processFile(CorvidData_wrapper* raw, JpegItem* item, int showIndex,
                                  const xmp_whitebalance_t& wb, bool noRender) {
  qDebug() << "processFile called";
  roadTimes = road_times_t();
  // Must come first: the steps below choose a slot by testing which flags are already set.
  clearData();
  QString path;
  int result = 0;

  if (raw) {
    for (const QPair<qint32, QString>& source : raw->imageSources) {
      // The bits are tested in this order and the first match decides. 0x01 only gives the path,
      // 0x10 announces an external image in slot 2, and 0x08 names the raw file and fills its
      // metadata.
      if (source.first & 0x01) {
        path = source.second;
      } else if (source.first & 0x10) {
        images[2].flags = SUBIMAGE_EXISTS;
        images[2].name = source.second;
      } else if (source.first & 0x08) {
        images[0].name = source.second;
        path = source.second;
        if (raw->checkExifSupported() == 0) {
          // Copied here so that the records are there even if the raw data is not decoded.
          // processRAWFile copies them again after the camera crop.
          colorData = raw->imgdata.raw.color;
          sizes = raw->imgdata.raw.sizes;
          identity = raw->imgdata.raw.identity;
          isoSpeed = static_cast<qint32>(raw->imgdata.exposure.iso_speed);
          const corvid_identity_t& live = raw->imgdata.identity;
          // A copy: the decoder's buffer is reused once its cache slot is released.
          if (live.xmp_length && live.xmp_data)
            xmpPacket = QByteArray(live.xmp_data, static_cast<int>(live.xmp_length));
          imageMeta[0].exif.fillCorvidPseudoTags(raw, &imageMeta[1].exif);
          imageMeta[0].exif.fillFileInfoPseudoTags(QFileInfo(path));
          images[0].flags = SUBIMAGE_METADATA | SUBIMAGE_FILE_INFO | SUBIMAGE_EXISTS;
        } else {
          imageMeta[0].exif.fillFileInfoPseudoTags(QFileInfo(path));
          images[0].flags = SUBIMAGE_FILE_INFO | SUBIMAGE_EXISTS;
        }
      }
    }
  }

  // State 8 means that the raw data is decoded.
  const bool rawDecoded = raw && raw->processState == 8;
  const bool hasPreview =
      raw && ((raw->imgdata.thumbnail.length && raw->imgdata.thumbnail.data) || holdsDecodedPreview(raw));
  if (hasPreview && !path.isEmpty() && images[1].flags == 0) {
    if (rawDecoded) {
      const bool external = item && item->fileBuffer && item->fileBytes && !item->fileName.isEmpty();
      // An external JPEG can stand in for the preview, which is then only noted as existing under
      // the raw file's path and not extracted.
      if (external && kmo_prefInt(prefs, pref_key::DisableIntJpegIfExtJpeg) > 0) {
        images[1].flags = SUBIMAGE_EXISTS;
        images[1].name = path;
      } else if (kmo_prefInt(prefs, pref_key::InternalJpegOpenMode) > 0) {
        // In mode 1 the preview's decoding is put off unless it is the image to be shown first.
        const bool onDemand = kmo_prefInt(prefs, pref_key::InternalJpegOpenMode) == 1 && showIndex != 1;
        extractCorvidThumbnail(raw, path, onDemand);
      }
    } else {
      // Without decoded raw data the preview is extracted at once, whatever the preferences say.
      extractCorvidThumbnail(raw, path, false);
    }
  }

  // Stays at -1 until the raw data or a reader supplies a size; the pseudo tags at the end use it.
  QSize size(-1, -1);
  if (raw && !path.isEmpty() && rawDecoded) {
    // A camera model tag reading exactly "TIFF" marks a DNG made from RGB data, provided the
    // preference asks for the check. Such a file gets tone curve 0.
    dngFromRgb = kmo_prefInt(prefs, pref_key::DetectDNGCreatedFromRGB) > 0 &&
                 exif_item_string(raw->exifTags, kUniqueCameraModel) == QLatin1String("TIFF");
    if (dngFromRgb) toneCurve = 0;
    images[0].scale = 1.0f;
    size = QSize(raw->imgdata.sizes.width, raw->imgdata.sizes.height);
    EXIF_Table fileTags = raw->exifTags;
    // Worked out before processRAWFile, which already renders, from a copy of the file's tags. It
    // is computed again below from the tags left in slot 0.
    baselineExposure = calcBaselineExp(raw, fileTags);
    result = processRAWFile(path, raw, wb, noRender);
    if (result == 0) {
      images[0].name = path;
      // Only the GPU flag set by the rendering survives. The metadata and file info flags are set
      // again below as each part is filled in.
      images[0].flags = (images[0].flags & SUBIMAGE_GPU_RENDERED) | SUBIMAGE_PRESENT | SUBIMAGE_RAW_READ;
      if (raw->checkExifSupported() == 0) images[0].flags |= SUBIMAGE_METADATA;
      EXIFInfo& exif = imageMeta[0].exif;
      // processRAWFile has replaced the tags of slot 0, so the pseudo tags filled in earlier are
      // gone and have to be made again.
      exif.fillCorvidPseudoTags(raw, &imageMeta[1].exif);
      baselineExposure = calcBaselineExp(raw, exif.tags);
      // The marker for a baseline exposure that is not set must not be written as a tag.
      if (baselineExposure > BLE_notset)
        exif_item_set_double(exif.tags, exif_key::BaselineExposure, baselineExposure);
      const float flashEC = raw->imgdata.makernotes.common.flash_ec;
      // Corrections of practically zero or of 10 stops and more are not written.
      if (std::fabs(flashEC) > 0.01f && std::fabs(flashEC) < 10.0f)
        exif_item_set_double(exif.tags, exif_key::FlashExposureCorrection, flashEC);
      exif.fillFileInfoPseudoTags(QFileInfo(path));
      images[0].flags |= SUBIMAGE_FILE_INFO;
      applyCameraICCProfile(raw);
      result = 0;
    }
  }

  if (itemHasContent(item) && !item->fileName.isEmpty()) {
    const QString itemPath = item->fileName;
    const QFileInfo info(itemPath);
    if (file_type_detector::isJPGorJPEG(info)) {
      // A JPEG becomes the main image in slot 1 only if no preview is decoded and slot 0 is empty.
      // Metadata alone in slot 0 is enough to make it an external image.
      if (!(images[1].flags & SUBIMAGE_DECODED) && images[0].flags == 0) {
        images[1].flags = 0;
        readJpegData(item, 1, itemPath, 0, size, 0.75f, false, 0, 0.75f, false);
      } else {
        readExternalJpeg(raw, item, itemPath, showIndex, size);
      }
    } else if (file_type_detector::isPNG(info) || file_type_detector::isTIForTIFF(info) ||
               file_type_detector::isHEIC(info)) {
      // From here the answer is the still image's and replaces that of the raw road.
      result = readStillImage(item, itemPath, showIndex, size);
    }
  }

  // A block of more than 10 bytes counts as a profile even without flags. Slot 0 is left out,
  // since applyCameraICCProfile looks after it.
  if (kmo_prefInt(prefs, pref_key::ColorManagement) > 0) {
    if ((images[1].flags & (SUBIMAGE_COLOR_MANAGE | SUBIMAGE_METADATA)) || imageMeta[1].block.size() > 10)
      combineColorProfileData(1);
    if ((images[2].flags & SUBIMAGE_METADATA) || imageMeta[2].block.size() > 10) combineColorProfileData(2);
  }

  const int resolution = kmo_prefOption(prefs, pref_key::PrintResolution);
  const int unit = kmo_prefOption(prefs, pref_key::PrintSizeUnit);
  // Done last, when the size is as well known as it will be.
  for (JPEG_Meta_data& meta : imageMeta) meta.exif.fillPseudoTags(size, resolution, unit);
  // A raw file whose raw data is not shown here (a coding without a decoder,
  // a sensor the viewer does not show) and that has nothing else to show:
  // its format is what is not supported. Raw decoding switched off by the
  // user is not.
  const bool nothingShown = !images[0].holdsData() && !images[1].holdsData() && !images[2].holdsData();
  // Only an answer of success is replaced; an earlier error code stays.
  if (result == 0 && raw && raw->supportLevel == 2 && !(raw->optionBits & CORVID_FLAG_DISABLE_RAW) &&
      nothingShown)
    result = 5;
  return result;
}

// Gives the JPEG reader the orientation and the aspect, height over width, that the picture is
// expected to have. They come from the raw file if its metadata is there, else from the preview,
// else they stay at 0 and 0.75.
void KMO_RawProcessor::readExternalJpeg(CorvidData_wrapper* raw, JpegItem* item, const QString& path,
                                        int showIndex, QSize& size) {
  int orientation = 0;
  float aspect = 0.75f;
  if (raw && (images[0].flags & SUBIMAGE_METADATA)) {
    orientation = kmo_flip2orientation(raw->imgdata.sizes.flip);
    QSize shown, data;
    getImageSize(raw, shown, data, false);
    // A 6000 x 4000 image gives 0.67. A width of 0 gives 0 instead of a division by zero.
    aspect = data.width() ? float(data.height()) / float(data.width()) : 0.0f;
  } else if (images[1].flags & (SUBIMAGE_DECODED | SUBIMAGE_METADATA)) {
    orientation = exif_item_int(imageMeta[1].exif.tags, 274, 0);
    const sliced_descr_t& d = images[1].sliced.descr;
    aspect = d.width > 0 ? float(d.height / d.width) : 0.0f;
  }
  // Drops the mark that processFile may have set for an announced external image; the reading sets
  // the flags anew.
  images[2].flags = 0;
  const bool analyze = kmo_prefInt(prefs, pref_key::AnalyzeExternalJpegOrientation) > 0;
  const bool onDemand = kmo_prefInt(prefs, pref_key::ExternalJpegOpenMode) == 1 && showIndex != 2;
  readJpegData(item, 2, path, 0, size, 0.75f, analyze, orientation, aspect, onDemand);
  // Counted before the file info tags are filled in below.
  if (imageMeta[2].exif.tags.size() > 3) images[2].flags |= SUBIMAGE_METADATA;
  imageMeta[2].exif.fillFileInfoPseudoTags(QFileInfo(path));
  images[2].flags |= SUBIMAGE_FILE_INFO;
}

// Reads a PNG, TIFF or HEIC into its slot and answers with a code of processFile.
int KMO_RawProcessor::readStillImage(JpegItem* item, const QString& path, int showIndex, QSize& size) {
  const QFileInfo info(path);
  const bool isHeif = file_type_detector::isHEIC(info) && !file_type_detector::isPNG(info);
  const bool isPng = file_type_detector::isPNG(info);
  // Only a HEIC can be an external image, and only if a preview is decoded or slot 0 is in use.
  // PNG and TIFF go to slot 1.
  const int slot = (isHeif && ((images[1].flags & SUBIMAGE_DECODED) || images[0].flags != 0)) ? 2 : 1;
  images[slot].flags = 0;
  int r;
  // The item was decoded before and failed: its code is passed on and nothing is read.
  if (item->image.decodeResult) {
    r = item->image.decodeResult;
  } else if (!isPng && !isHeif) {
    int orientation = 1;
    // The fixed slot 1 agrees with the choice above, which gives slot 2 to HEIC alone.
    r = readTIFFData(item, 1, size, path, orientation);
    imageMeta[1].exif.fillFileInfoPseudoTags(info);
    images[1].flags |= SUBIMAGE_FILE_INFO;
    if (kmo_prefInt(prefs, pref_key::XMPTIFFEnable) <= 0) images[1].flags |= SUBIMAGE_NO_XMP;
    images[1].orientation = orientation;
  } else {
    // Decoding is put off only for an external HEIC that is not the image to be shown first.
    const bool onDemand =
        isHeif && slot == 2 && showIndex != 2 && kmo_prefInt(prefs, pref_key::HEICExternalOpenMode) == 1;
    r = readPNGorHEICData(isHeif, item, slot, size, path, onDemand);
    imageMeta[slot].exif.fillFileInfoPseudoTags(info);
    if (slot == 2) {
      if (imageMeta[2].exif.tags.size() > 3) images[2].flags |= SUBIMAGE_METADATA;
      images[2].flags |= SUBIMAGE_FILE_INFO;
    } else {
      images[1].flags |= SUBIMAGE_FILE_INFO;
      if (isPng && kmo_prefInt(prefs, pref_key::XMPPNGEnable) <= 0) images[1].flags |= SUBIMAGE_NO_XMP;
      if (isHeif) images[1].orientation = 1;
    }
  }
  // The HEIF reader answers 2 when nothing decoded, its tiles' coded data
  // broken say: unusable data, not the lack of memory a 2 means elsewhere.
  if (isHeif && r == 2) r = 1;
  // A HEIC that did not decode therefore ends as 3, while a 2 from the other readers stays 2.
  return mapReaderResult(r);
}
