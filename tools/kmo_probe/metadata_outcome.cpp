/*
 * Publishes the process-wide parameters that the metadata threads read, and flattens a finished
 * cache item into plain values that can be printed. The parameters have to be in place before a
 * pipeline starts its threads. The item's flags and its path together give the text that names the
 * thumbnail's source or the reason there is none.
 */
#include "tools/kmo_probe/metadata_outcome.h"

#include <QDateTime>
#include <QFileInfo>

#include "app/base/thumbnail_settings.h"
#include "metadata/kmo_runtime_config.h"
#include "vocab/file_type_detector.h"
#include "vocab/kmo_prefs.h"

namespace kmo_probe {

namespace {

const char* const kKnownRawTiffs =
    "Canon:0;Canon:1;Kodak:1;Coolscan:1;Coolscan:3;Nikon:1;Phase One:1;Leaf:1;Leaf:4;Hasselblad:1";

// Raw is what remains when no other test matches, not a test of its own, so a file of an unknown
// kind is called raw too.
QString kindOf(const QString& path) {
  const QFileInfo info(path);
  if (file_type_detector::isJPGorJPEG(info)) return QStringLiteral("jpeg");
  if (file_type_detector::isPNG(info)) return QStringLiteral("png");
  if (file_type_detector::isHEIC(info)) return QStringLiteral("heif");
  if (file_type_detector::isTIForTIFF(info)) return QStringLiteral("tiff");
  return QStringLiteral("raw");
}

// The failure bits are tested before MDI_THUMB because a failed item can still carry a status
// picture: with both MDI_THUMB_FAILED and MDI_THUMB set, the answer is "none: decoding failed". A
// good PNG gives "png image", a raw file "embedded preview".
QString thumbSource(const QString& path, unsigned int flags) {
  if (flags & MDI_MISSING) return QStringLiteral("missing");
  if (flags & MDI_THUMB_NOFILE) return QStringLiteral("none: no thumbnail");
  if (flags & MDI_THUMB_FAILED) return QStringLiteral("none: decoding failed");
  if (flags & MDI_THUMB_TOOBIG) return QStringLiteral("none: too large");
  if (flags & MDI_THUMB_BADPREVIEW) return QStringLiteral("none: unreadable preview");
  if (!(flags & MDI_THUMB)) return QStringLiteral("none: given up after its retries");
  const QString kind = kindOf(path);
  return kind == QLatin1String("raw") ? QStringLiteral("embedded preview") : kind + QStringLiteral(" image");
}

}  // namespace

void publishMetadataDefaults() {
  file_type_detector::initExtTable(true, true, true, true, QString(), QStringLiteral("*.HEIC *.HIF *.HEIF"),
                                   QString::fromLatin1(kKnownRawTiffs));
  // The values a fresh installation's preferences give.
  const KMO_Prefs defaults;
  const ImageSizeLimits l = imageSizeLimits(defaults);
  set_image_size_limits(l.pngPreviewMpix, l.pngMpix, l.tiffPreviewMpix, l.tiffMpix, l.tiffSupportMode,
                        l.heicPreviewMpix, l.heicMpix, l.tiffRawCheckMpix);
  // Starts with the database off. A run with a database calls publishDatabaseOptions afterwards,
  // which replaces these values; in the other order the database would be switched off again.
  set_thumbnail_db_params(false, false, 2, 500, false);
  KMO_RuntimeConfig& config = KMO_RuntimeConfig::instance();
  // MetadataPipeline hands the same constant to the decoder's constructor, as it does the display
  // size below; change them together so that readers and decoder agree.
  config.set(GP_METADATA_OPTIONS, KMO_GlobalParamsItem(int(kDefaultMetadataOptions)));
  config.set(GP_THUMB_OPTIONS, KMO_GlobalParamsItem(thumbnailHandlingWord(defaults)));
  config.set(GP_PIXEL_RATIO, KMO_GlobalParamsItem(1.0f));
  config.set(GP_PROFILE_KIND, KMO_GlobalParamsItem(-1));
  config.set(GP_DISPLAY_WIDTH, KMO_GlobalParamsItem(kDefaultDisplaySize.width()));
  config.set(GP_DISPLAY_HEIGHT, KMO_GlobalParamsItem(kDefaultDisplaySize.height()));
}

QString captureText(quint32 seconds, int ms) {
  if (seconds == 0) return QString();
  QString text = QDateTime::fromSecsSinceEpoch(qint64(seconds)).toString(QStringLiteral("yyyy:MM:dd hh:mm:ss"));
  // Padded to three digits, so 7 ms reads ".007" and not ".7"; a negative value means unknown and
  // adds nothing.
  if (ms >= 0) text += QStringLiteral(".%1").arg(ms, 3, 10, QLatin1Char('0'));
  return text;
}

MetadataOutcome describeMetadata(const QString& path, const SharedMetadataCacheItem& item) {
  MetadataOutcome o;
  o.file = path;
  o.answered = true;
  // A null item still counts as an answer, so the wait for this file ends, but runMeta turns it
  // into exit code 1.
  if (!item) {
    o.missing = true;
    o.thumbSource = QStringLiteral("missing");
    return o;
  }
  o.flags = item->flags;
  // Without EXIF data the defaults stay: time 0, milliseconds -1 and a size of -1 x -1.
  if (item->exif) {
    o.captureTime = item->exif->captureTime;
    o.captureMs = item->exif->captureMs;
    o.orientation = item->exif->orientation;
    o.size = item->exif->size;
    o.makeModel = item->exif->makeModel;
  }
  o.thumbSource = thumbSource(path, item->flags);
  // The item may hold its thumbnail in either of two forms, and the first is preferred. With
  // neither, the image stays null and runMeta writes no PNG.
  if (item->thumbnail) o.thumbnail = item->thumbnail->toImage();
  else if (!item->thumbnailImage.isNull()) o.thumbnail = item->thumbnailImage;
  return o;
}

}  // namespace kmo_probe
