// Decoding one file: open, embedded preview, support check, raw data,
// Phase One black and corrections, and the bookkeeping of the outcome.
#include <QDebug>
#include <QElapsedTimer>
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "decode/corvid_data_wrapper.h"
#include "decode/corvid_option_bits.h"
#include "decode/preview_jpeg.h"

namespace {

constexpr unsigned kMinRawMemoryMb = 2048;
constexpr unsigned kRawMemoryMbPerMegapixel = 8;
constexpr int kMegapixelShift = 20;
constexpr unsigned kFiltersXTrans = 9;
constexpr unsigned kFiltersSpecialLast = 999;
constexpr unsigned kWarnRawspeed3Decoded = 0x800000;
constexpr unsigned kWarnRawspeed3Failed = 0x200000;

// Filter codes 1..999 other than X-Trans describe layouts the viewer does
// not show.
bool specialFilters(unsigned filters) {
  return filters >= 1 && filters <= kFiltersSpecialLast && filters != kFiltersXTrans;
}

bool supportedColorCount(int colors) { return colors == 1 || colors == 3 || colors == 4; }

// 8 MiB a megapixel of the pixel limit, at least 2048 MiB.
unsigned rawMemoryLimitMb(qint64 maxRawPixels) {
  const qint64 mb = (maxRawPixels >> kMegapixelShift) * kRawMemoryMbPerMegapixel;
  return unsigned(std::clamp<qint64>(mb, kMinRawMemoryMb, 0xFFFFFFFFll));
}

}  // namespace

bool CorvidData_wrapper::thumbOk() { return thumbOK(kThumbSizeLimit) == 1; }

int CorvidData_wrapper::checkImageSupported(const QString& path) {
  const corvid_identity_t& raw = imgdata.raw.identity;
  if (is_canon_600()) return 2;
  if (optionBits & CORVID_FLAG_DISABLE_RAW) {
    qDebug() << "Raw disabled for" << path;
    return 2;
  }
  if (raw.is_foveon) return 2;
  if (specialFilters(raw.filters)) {
    qDebug() << "Raw disabled: wrong filters value" << path;
    return 2;
  }
  if (!supportedColorCount(raw.colors)) {
    qDebug() << "Raw disabled: wrong color count" << path;
    return 2;
  }
  const corvid_image_sizes_t& S = imgdata.sizes;
  if (qint64(S.raw_width) * qint64(S.raw_height) > maxRawPixels) {
    qDebug() << "CorvidData_wrapper: image too big" << path << S.raw_width << "x" << S.raw_height;
    return 2;
  }
  return 0;
}

int CorvidData_wrapper::checkExifSupported() {
  const corvid_identity_t& raw = imgdata.raw.identity;
  if (raw.is_foveon || specialFilters(raw.filters)) return 2;
  return 0;
}

void CorvidData_wrapper::decodePreview(qint32 previewMegapixels) {
  const corvid_thumbnail_t& T = imgdata.thumbnail;
  if (T.format != CORVID_THUMBNAIL_JPEG || !T.data || !T.length || previewMegapixels <= 0) return;
  decodePreviewJpeg(previewBitmap, reinterpret_cast<const quint8*>(T.data), T.length,
                    qint64(previewMegapixels) << kMegapixelShift);
}

bool CorvidData_wrapper::unpackPreview(const QString& path, qint32 previewMegapixels,
                                       const char* failureText) {
  if (!thumbOk()) return false;
  const int code = unpack_thumb();
  if (code) {
    qWarning() << failureText << path << "errorcode" << code;
    return false;
  }
  decodePreview(previewMegapixels);
  return true;
}

// A failed unpack leaves the library's object empty, the preview unpacked
// before it included. The preview stands in for broken raw data, so the file
// is opened once more and its preview unpacked again; the decoded preview
// bitmap is still there. The file's identity and sizes come back with it,
// which the display of the preview reads (orientation, aspect).
void CorvidData_wrapper::restorePreview(const QString& path) {
  if (imgdata.thumbnail.data) return;
  if (open_qfile(path) != CORVID_SUCCESS) {
    recycle_datastream();
    return;
  }
  unpackPreview(path, 0, "Corvid could not unpack the preview again from ");
  recycle_datastream();
}

void CorvidData_wrapper::applyPerFileDNGOptions() {
  if (!imgdata.identity.dng_version) return;
  if (strcasecmp(imgdata.identity.make, "Phase One") == 0)
    imgdata.options.dng_sdk_flags = kDngSdkAllKinds;
  if (vendorDNGOptions.isEmpty()) return;
  const QString maker = QString::fromLatin1(imgdata.identity.normalized_make).toLower();
  imgdata.options.options |= vendorDNGExtraOptions(vendorDNGOptions, maker);
}

void CorvidData_wrapper::finishPhaseOne(const QString& path) {
  if (resultCode != CORVID_SUCCESS || !is_phaseone_compressed()) return;
  unsigned short* raw = imgdata.raw.raw_image;
  int code = phase_one_subtract_black(raw, raw);
  if (code)
    qDebug() << "Corvid could not subtract black from P1" << path << "errorcode=" << code;
  else
    code = imgdata.output.use_p1_correction ? phase_one_correct() : 0;
  // The black is in the data now (or the data is unusable): none is left.
  imgdata.color.black = 0;
  std::fill(std::begin(imgdata.color.black_table), std::end(imgdata.color.black_table), 0u);
  if (!code) return;
  qDebug() << "Corvid could not do P1 correct" << path << "errorcode=" << code;
  resultCode = code;
  processState = 16;
}

void CorvidData_wrapper::finishDecode(const QString& path, bool previewUnpacked) {
  recycle_datastream();
  switch (resultCode) {
    case CORVID_CANCELLED_BY_CALLBACK:
      processState = 16;
      break;
    case CORVID_UNSUFFICIENT_MEMORY:
      qDebug() << "Corvid: Recycling allocated data due to OOM error" << path;
      recycle();
      break;
    case CORVID_SUCCESS:
      processState = 8;
      imageSources.append({IMAGE_SOURCE_RAW, path});
      break;
    case CORVID_FILE_UNSUPPORTED:
      // The raw data is in a coding no decoder of this build reads: the
      // file is not broken. Its metadata and preview still show, so the
      // file is opened once more for them (the failed unpack emptied the
      // library's object).
      qDebug() << "Corvid: raw data coding not supported in" << path;
      supportLevel = 2;
      imageSources.append({IMAGE_SOURCE_PREVIEW, path});
      restorePreview(path);
      break;
    default:
      qDebug() << "Corvid: Broken raw detected in" << path;
      supportLevel = 3;
      imageSources.append({IMAGE_SOURCE_PREVIEW, path});
      if (previewUnpacked) restorePreview(path);
      break;
  }
}

void CorvidData_wrapper::corvidProcessFile(QString path, qint32 previewMegapixels) {
  processState = 1;
  recycle();
  imgdata.output.use_camera_matrix = 1;

  resultCode = open_qfile(path);
  if (resultCode != CORVID_SUCCESS) {
    supportLevel = 3;
    recycle_datastream();
    processState = 2;
    if (resultCode == CORVID_UNSUFFICIENT_MEMORY) {
      qDebug() << "open_qfile OOM" << path << "image sizes=" << imgdata.sizes.raw_width
               << imgdata.sizes.raw_height;
      resultCode = CORVID_FILE_UNSUPPORTED;
    } else {
      qDebug() << "open_qfile returned" << path << resultCode << "giving up";
    }
    return;
  }

  previewBitmap.resetGeometry();
  // Read once: the mode may change while the file decodes, and the preview
  // is unpacked exactly once either way.
  const bool previewBeforeRaw = previewFirst.load();
  const bool previewUnpacked =
      previewBeforeRaw && unpackPreview(path, previewMegapixels, "Corvid could not unpack thumbnail from ");

  supportLevel = checkImageSupported(path);
  if (supportLevel != 0) {
    supportLevel = 2;
    imageSources.append({IMAGE_SOURCE_PREVIEW, path});
    if (!previewBeforeRaw)
      unpackPreview(path, previewMegapixels,
                    "Corvid could not unpack thumbnail from (Raw fmt unsupported)");
    recycle_datastream();
    qDebug() << "Returning with unsupported image, thumbnail only:" << path;
    return;
  }

  processState = 2;
  const unsigned savedDngSdk = imgdata.options.dng_sdk_flags;
  const unsigned savedOptions = imgdata.options.options;
  applyPerFileDNGOptions();
  imgdata.options.max_raw_memory_mb = rawMemoryLimitMb(maxRawPixels);
  QElapsedTimer unpacking;
  unpacking.start();
  resultCode = unpack();
  qDebug() << "Corvid: raw data unpacked in" << double(unpacking.nsecsElapsed()) / 1e6 << "ms:" << path;
  imgdata.options.options = savedOptions;
  imgdata.options.dng_sdk_flags = savedDngSdk;
  if (resultCode) qDebug() << "Corvid could not unpack RAW" << path << "errorcode=" << resultCode;

  if (imgdata.process_warnings & kWarnRawspeed3Decoded)
    qDebug() << path << ": Proceeded via RS3";
  else if (imgdata.process_warnings & kWarnRawspeed3Failed)
    qDebug() << path << ": RS3 processing problem";
  else
    qDebug() << path << ": RS3 no info";

  finishPhaseOne(path);
  finishDecode(path, previewUnpacked);
}
