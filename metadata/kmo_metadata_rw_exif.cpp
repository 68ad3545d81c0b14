// The metadata side of the reader: which file of a pair to read, and its
// orientation, size, capture time, camera, EXIF values, XMP values, pseudo
// tags and display texts by kind of file.
// The global parameters table comes first: its oneTBB map must not see
// Qt's "emit" keyword.
#include "metadata/kmo_runtime_config.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QMutexLocker>

#include <atomic>
#include <climits>
#include <cstring>

#include "decode/corvid_data_wrapper.h"
#include "decode/decode_options.h"
#include "decode/heif_metadata.h"
#include "decode/png_reader.h"
#include "decode/rgb_color_info.h"
#include "decode/tiff_reader.h"
#include "decode/unaligned_data.h"
#include "exif/exif_gps_table.h"
#include "exif/exif_info.h"
#include "exif/exif_pseudo_keys.h"
#include "exif/exif_table.h"
#include "exif/exif_window_settings.h"
#include "metadata/capture_date_text.h"
#include "metadata/jpeg_size.h"
#include "metadata/kmo_exifxmp_item.h"
#include "metadata/kmo_metadata_rw.h"
#include "metadata/raw_preview_exif.h"
#include "processing/baseline_exposure.h"
#include "vocab/dual_file_info.h"
#include "vocab/file_type_detector.h"
#include "vocab/flip_orientation.h"
#include "xmp/xmp_read.h"

namespace {

constexpr qint32 kTagOrientation = 274;
constexpr qint32 kTagDateTime = 306;
constexpr qint32 kTagDateTimeOriginal = 36867;
constexpr qint32 kTagDateTimeDigitized = 36868;
constexpr qint32 kTagSubSecTime = 37520;
constexpr qint32 kTagSubSecTimeOriginal = 37521;
constexpr qint32 kTagSubSecTimeDigitized = 37522;

constexpr qint64 kSmallestReadableFile = 10;  // bytes; anything shorter holds no metadata
// Ten characters are just the date, as in "2021:03:04"; a shorter text sends exifDateTime on to
// the next tag.
constexpr int kShortestDateText = 10;
// One second below the largest signed 32-bit value, 2147483647. A later time makes exifDateTime
// try the text again as an ISO date.
constexpr qint64 kLatestCaptureTime = 2147483646;
// Marks a date text that was there but did not parse, as opposed to 0 for no date at all;
// readRawMetadata also uses it as the upper limit for the decoder's timestamp.
constexpr quint32 kUnreadableDate = 0xFFFFFFFFu;
constexpr unsigned kAllXmpFields = 0x7FF;
constexpr int kHeifExifOffsetField = 4;  // the Exif item's leading offset to its TIFF header
// With the 4 bytes of the offset field skipped, at least 7 bytes are left for the EXIF parser.
constexpr int kShortestHeifExif = 11;
constexpr unsigned kOpenTiffOption = 0x100;    // decoder option while a TIFF is opened for metadata
constexpr float kNoBaselineExposure = -900.0f;
constexpr float kLeastFlashEC = 0.01f;
constexpr float kLargestFlashEC = 10.0f;
// exifMakeModel reads the normalised name back from the buffer it passed in, so a short name from
// the file still needs room to grow: "Leica" gets 64 bytes, not 6.
constexpr int kMakerBufferSize = 64;  // room for the canonical maker names

// Makers whose embedded JPEG carries EXIF values the raw file's own
// directories lack.
const char* const kPreviewExifMakers[] = {"Panasonic", "Leica", "Yuneec"};

// A NUL-terminated text of the decoder held in a fixed array.
template <size_t N>
QString fixedText(const char (&text)[N]) {
  // qstrnlen stops at N, so a text that fills the whole array without a NUL is still read within
  // its bounds.
  return QString::fromLocal8Bit(text, int(qstrnlen(text, N)));
}

// UTF-8 text of a packet up to its first NUL.
QString packetText(const QByteArray& packet) {
  // Cutting at the first NUL keeps padding behind the packet out of the text; a packet without a
  // NUL is taken at its full size.
  return QString::fromUtf8(packet.constData(), int(qstrnlen(packet.constData(), uint(packet.size()))));
}

// One bad side makes the whole size invalid: 6000 x 0 becomes -1 x -1. The 64-bit parameters let a
// side above INT_MAX be caught here, before the cast to int could change it.
QSize validSize(qint64 width, qint64 height) {
  if (width <= 0 || height <= 0 || width > INT_MAX || height > INT_MAX) return QSize(-1, -1);
  return QSize(int(width), int(height));
}

// Builds the entry as EXIF itself holds it, type 3 (SHORT) with one value, so takeExifValues reads
// a rotation from the HEIF container just like a tag from the file.
void setOrientationShort(EXIFInfo& exif, int orientation) {
  EXIF_Entry e;
  e.tag = kTagOrientation;
  e.type = 3;
  e.count = 1;
  e.ints = {orientation};
  exif.tags.insert(kTagOrientation, e);
}

// Compares the start of the name without regard to case, so "LEICA CAMERA AG" matches "Leica".
bool previewExifMaker(const QString& maker) {
  for (const char* name : kPreviewExifMakers)
    if (maker.startsWith(QLatin1String(name), Qt::CaseInsensitive)) return true;
  return false;
}

}  // namespace

// ---- helpers shared by every kind of file ----

QFileInfo KMO_MetadataRW::resolvePairFile(const DualFileInfo& pair, int& which) {
  // Fresh file information: the list's entries may be older than the file.
  const QFileInfo main(pair.mainFile.filePath());
  if (main.exists() && main.isReadable()) {
    which = 1;
    return main;
  }
  const QFileInfo paired(pair.pairedFile.filePath());
  const bool hasPaired = !pair.pairedFile.filePath().isEmpty();
  if (hasPaired && paired.exists() && paired.isReadable()) {
    which = 2;
    return paired;
  }
  // Separates "there but unreadable" (0) from "gone" (-1). The worker's jobFilesMissing reports a
  // job as missing on -1 alone, while metadataReader answers both with MDR_UNREADABLE.
  which = (main.exists() || (hasPaired && paired.exists())) ? 0 : -1;
  return QFileInfo();
}

quint32 KMO_MetadataRW::exifDateTime(const EXIFInfo& exif) {
  QString text;
  for (qint32 tag : {kTagDateTimeOriginal, kTagDateTimeDigitized, kTagDateTime}) {
    text = exif_item_string(exif.tags, tag);
    // The first tag with a long enough text decides; if that text then fails to parse, the later
    // tags are not tried. Clearing a short text keeps the last tag's remains from passing the
    // empty test below.
    if (text.size() >= kShortestDateText) break;
    text.clear();
  }
  if (text.isEmpty()) return 0;
  const QDateTime local = QDateTime::fromString(text, QStringLiteral("yyyy:MM:dd hh:mm:ss"));
  // An invalid date counts as 0 seconds and so goes on to the ISO attempt. "2021:03:04 05:06:07"
  // is settled here, while "0000:00:00 00:00:00" fails both attempts and gives kUnreadableDate.
  const qint64 seconds = local.isValid() ? local.toSecsSinceEpoch() : 0;
  if (seconds > 0 && seconds <= kLatestCaptureTime) return quint32(seconds);
  const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
  return iso.isValid() ? quint32(iso.toSecsSinceEpoch()) : kUnreadableDate;
}

qint32 KMO_MetadataRW::exifSubSecMs(const EXIFInfo& exif) {
  QString text = exif_item_string(exif.tags, kTagSubSecTimeOriginal);
  if (text.isEmpty()) text = exif_item_string(exif.tags, kTagSubSecTimeDigitized);
  if (text.isEmpty()) text = exif_item_string(exif.tags, kTagSubSecTime);
  // With the blanks gone, a padded text such as "5  " counts as one digit.
  text.remove(QLatin1Char(' '));
  if (text.isEmpty() || text.size() > 3) return -1;
  for (const QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
  // The digits are a decimal fraction of a second, so their count sets the scale: "5" is 500 ms,
  // "05" is 50 ms and "123" is 123 ms. Index 0 is not reached, because an empty text has already
  // returned -1.
  static constexpr qint32 kScale[] = {0, 100, 10, 1};
  return text.toInt() * kScale[text.size()];
}

QString KMO_MetadataRW::exifMakeModel(const EXIFInfo& exif) {
  const QString make = exif_item_string(exif.tags, exif_key::Make);
  const QString model = exif_item_string(exif.tags, exif_key::Model);
  if (make.isEmpty() && model.isEmpty()) return QString();
  const QByteArray make8 = make.toLocal8Bit();
  const QByteArray model8 = model.toLocal8Bit();
  // The extra byte and the zero fill keep both buffers NUL-terminated after the copies below.
  QByteArray makeBuffer(qMax(make8.size() + 1, kMakerBufferSize), '\0');
  QByteArray modelBuffer(model8.size() + 1, '\0');
  memcpy(makeBuffer.data(), make8.constData(), size_t(make8.size()));
  memcpy(modelBuffer.data(), model8.constData(), size_t(model8.size()));
  unsigned makerIndex = 0;
  if (Corvid::simplify_make_model(&makerIndex, makeBuffer.data(), unsigned(makeBuffer.size()), modelBuffer.data(),
                                  unsigned(modelBuffer.size())) != 0)
    return QStringLiteral("%1 %2").arg(make, model);
  return QStringLiteral("%1 %2").arg(QString::fromLocal8Bit(makeBuffer.constData()),
                                     QString::fromLocal8Bit(modelBuffer.constData()));
}

// Overwrites all four fields even when a tag is absent (orientation 0, time 0, milliseconds -1,
// empty camera text). The callers therefore check first that there are tags, and readRawMetadata
// sets its fields one by one to keep the decoder's values.
void KMO_MetadataRW::takeExifValues(KMO_EXIFXMPItem& item, const EXIFInfo& exif) {
  item.orientation = exif_item_int(exif.tags, kTagOrientation, 0);
  item.captureTime = exifDateTime(exif);
  item.captureMs = exifSubSecMs(exif);
  item.makeModel = exifMakeModel(exif);
}

// Callers decide between MDR_EXIF and MDR_NO_EXIF before they come here, so added pseudo tags
// cannot make a file without EXIF look as if it had some.
void KMO_MetadataRW::fillPseudoTags(EXIFInfo& exif, const QFileInfo& file, const QSize& size) {
  exif.fillFileInfoPseudoTags(file);
  exif.fillPseudoTags(size, KMO_RuntimeConfig::intValue(GP_DISPLAY_WIDTH),
                      KMO_RuntimeConfig::intValue(GP_DISPLAY_HEIGHT));
}

void KMO_MetadataRW::displayStep(KMO_EXIFXMPItem& item, const EXIFInfo& exif, const EXIFInfo& merged,
                                 const ExifWindowSettings& settings) {
  if (settings.items.isEmpty()) return;
  ExifLookupTable lookup = settings.lookup;
  item.display = formatExifDisplayTable(&exif, &merged, settings.items, lookup, settings.prefixes,
                                        settings.suffixes, settings.useGPS);
  // A time of 0 means that none was found; as a date it would stand for the start of 1970.
  if (item.captureTime != 0) setCaptureDateText(item.display, item.captureTime);
}

// Serves the kinds whose packet the caller has already extracted: PNG, HEIF and plain TIFF. When
// readXmpData fails, neither the sidecar path nor the packet text is stored, even if the file had
// a packet.
void KMO_MetadataRW::readXMP(KMO_EXIFXMPItem& item, const QString& path, const QByteArray& packet,
                             const KMO_XMPWConfig& config, unsigned& found) {
  QString sidecar;
  if (!readXmpData(path, packet, item.xmp, kAllXmpFields, config, &sidecar, nullptr)) {
    found |= MDR_NO_XMP;
    return;
  }
  found |= MDR_XMP;
  item.xmpSidecar = sidecar;
  if (!packet.isEmpty()) item.xmpPacket = packetText(packet);
}

// ---- one file ----

QSharedPointer<KMO_EXIFXMPItem> KMO_MetadataRW::metadataReader(const DualFileInfo& pair, unsigned& found) {
  QSharedPointer<KMO_EXIFXMPItem> item(new KMO_EXIFXMPItem);
  // Held until the return. The step methods rely on it and must not take it again, since this
  // QMutex is not recursive and would deadlock. The destructor waits for it before it frees the
  // decoder.
  QMutexLocker locker(&lock);
  found = 0;
  int which = 0;
  const QFileInfo chosen = resolvePairFile(pair, which);
  // A folder is turned away by isFile, and a file of 9 bytes is refused where one of 10 goes on.
  // The caller then gets an empty item, not a null one.
  if (which <= 0 || !chosen.isFile() || !chosen.isReadable() || chosen.size() < kSmallestReadableFile) {
    found |= MDR_UNREADABLE;
    return item;
  }
  const unsigned options = unsigned(KMO_RuntimeConfig::intValue(GP_METADATA_OPTIONS));
  const ExifWindowSettings settings = runtimeExifSettings();
  if (file_type_detector::isPNG(chosen)) {
    readPNGMetadata(*item, chosen, options, settings, found);
  } else if (file_type_detector::isHEIC(chosen)) {
    readHEIFMetadata(*item, chosen, options, settings, found);
  } else if (file_type_detector::isJPGorJPEG(chosen)) {
    readJPEGMetadata(*item, chosen, settings, found);
  } else if (file_type_detector::isTIForTIFF(chosen)) {
    // Compared as 64-bit numbers: a file or limit of 4 GiB or more never wraps.
    const quint64 rawCheckLimit = quint64(qMax<qint64>(0, runtimeInt64(GP_TIFF_RAW_CHECK_SIZE)));
    // A file exactly at the limit still goes through the raw decoder. A limit of 0 or less sends
    // every TIFF to the TIFF reader, because a file that gets here has at least 10 bytes.
    if (quint64(chosen.size()) <= rawCheckLimit)
      readThroughDecoder(*item, chosen, chosen, true, options, settings, found);
    else
      readTIFFMetadata(*item, chosen, options, settings, found);
  } else if (which == 1) {
    // Any other kind is tried as a raw file, but just in the main place of the pair: a paired file
    // of such a kind leaves the item empty and found at 0.
    readThroughDecoder(*item, chosen, chosen, false, options, settings, found);
  }
  return item;
}

void KMO_MetadataRW::readPNGMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, unsigned options,
                                     const ExifWindowSettings& settings, unsigned& found) {
  // A private run flag that stays at 1: this method is given no flag from the worker, so stopping
  // the worker does not cut the read short.
  std::atomic<int> running{1};
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  QByteArray packet;
  const int result = png2bitmap(file.filePath(), running, bitmap, DECODE_EXIF | DECODE_XMP | DECODE_METADATA_ONLY,
                                color, packet, runtimeInt64(GP_PNG_PREVIEW_LIMIT));
  // Results 0 and 3 both go on; any other ends the step before size, XMP or display texts are set.
  if (result != 0 && result != 3) {
    found |= MDR_UNREADABLE;
    return;
  }
  if (color.flags & RGBCI_SIZE) item.size = color.imageSize;
  if (options & MDO_XMP_PNG)
    readXMP(item, file.filePath(), packet, runtimeXMPConfig(), found);
  else
    found |= MDR_XMP_OFF;
  // The EXIF block of a PNG is read with its pixels, by the thumbnail job.
  found |= MDR_NO_EXIF;
  // Holds pseudo tags alone, so the display texts can still show file name and size details
  // although no EXIF was read.
  EXIFInfo exif;
  fillPseudoTags(exif, file, item.size);
  displayStep(item, exif, exif, settings);
}

bool KMO_MetadataRW::readHEIFMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, unsigned options,
                                      const ExifWindowSettings& settings, unsigned& found) {
  heif_metadata_t heif;
  if (!heif.parse_metadata(file.filePath(), HEIF_META_ALL)) {
    found |= MDR_UNREADABLE;
    return false;
  }
  item.size = validSize(heif.main.width, heif.main.height);
  if (options & MDO_XMP_HEIC)
    readXMP(item, file.filePath(), heif.xmp, runtimeXMPConfig(), found);
  else
    found |= MDR_XMP_OFF;
  EXIFInfo exif;
  // The parser gets the data from behind the offset field, with the length reduced by the same 4
  // bytes.
  if (heif.exif.size() >= kShortestHeifExif)
    exif.parseFromEXIFSegment(reinterpret_cast<const unsigned char*>(heif.exif.constData()) + kHeifExifOffsetField,
                              unsigned(heif.exif.size() - kHeifExifOffsetField));
  // The container's angle is turned the other way round for the flip conversion: 90 becomes 270,
  // and 0 becomes 360 % 360 = 0. It replaces the EXIF orientation unless that tag exists and the
  // option prefers it. A negative rotation leaves the tags alone.
  if (heif.main.rotation >= 0 &&
      !(exif.tags.contains(kTagOrientation) && (options & MDO_HEIC_ORIENTATION_PREFER_EXIF)))
    setOrientationShort(exif, kmo_flip2orientation((360 - heif.main.rotation) % 360));
  // An orientation written just above counts as well: a file without an EXIF block but with a
  // rotation of 0 or more ends with MDR_EXIF, no capture time and an empty camera text.
  if (!exif.tags.isEmpty()) {
    takeExifValues(item, exif);
    found |= MDR_EXIF;
  } else {
    found |= MDR_NO_EXIF;
  }
  fillPseudoTags(exif, file, item.size);
  displayStep(item, exif, exif, settings);
  return true;
}

bool KMO_MetadataRW::readJPEGMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file,
                                      const ExifWindowSettings& settings, unsigned& found) {
  QString sidecar;
  QString packet;
  // Here readXmpData gets an empty packet and hands the packet text back, which is why readXMP is
  // not used. Values found now stay in the item even if mapping the file fails below and
  // MDR_UNREADABLE is added.
  if (readXmpData(file.filePath(), QByteArray(), item.xmp, kAllXmpFields, runtimeXMPConfig(), &sidecar,
                  &packet)) {
    found |= MDR_XMP;
    item.xmpSidecar = sidecar;
    if (!packet.isEmpty()) item.xmpPacket = packet;
  } else {
    found |= MDR_NO_XMP;
  }
  QFile jpeg(file.filePath());
  if (!jpeg.open(QIODevice::ReadOnly)) {
    found |= MDR_UNREADABLE;
    return false;
  }
  const qint64 length = jpeg.size();
  // Mapping 0 bytes is avoided; a file emptied since the size check in metadataReader ends as
  // unreadable.
  uchar* data = length > 0 ? jpeg.map(0, length) : nullptr;
  if (!data) {
    found |= MDR_UNREADABLE;
    return false;
  }
  EXIFInfo exif;
  // Without the limit the cast would wrap: a file of exactly 4 GiB would be parsed with a length
  // of 0.
  exif.parseFrom(data, unsigned(qMin<qint64>(length, UINT_MAX)));
  if (!exif.tags.isEmpty()) {
    takeExifValues(item, exif);
    found |= MDR_EXIF;
  } else {
    found |= MDR_NO_EXIF;
  }
  // The header lies near the start: a file past 2 GiB is read through its
  // first 2 GiB.
  const qint64 packed = kmo_jpegSize(data, int(qMin<qint64>(length, INT_MAX)));
  const QSize header(kmo_jpegSizeWidth(packed), kmo_jpegSizeHeight(packed));
  // A header without a usable size leaves item.size as it was created, while the pseudo tags below
  // are given the header's values as they are.
  if (header.width() > 0 && header.height() > 0) item.size = header;
  fillPseudoTags(exif, file, header);
  // The XMP position goes into a copy for the display texts; the tags read from the file stay
  // unmerged beside it.
  const EXIFInfo merged = mergeGPSToExif(exif, item.xmp.gps, settings.gpsDataSource);
  displayStep(item, exif, merged, settings);
  // Has to stay behind the last use of data; the EXIF parser and kmo_jpegSize both read straight
  // from the mapping.
  jpeg.unmap(data);
  return true;
}

void KMO_MetadataRW::readTIFFMetadata(KMO_EXIFXMPItem& item, const QFileInfo& file, unsigned options,
                                      const ExifWindowSettings& settings, unsigned& found) {
  std::atomic<int> running{1};
  unaligned_data_t bitmap;
  rgb_color_info_t color;
  QByteArray packet;
  int orientation = 0;
  // The orientation returned here is not used: item.orientation comes from the EXIF tag through
  // takeExifValues, or keeps its initial value when there are no tags.
  const int result = tiff2bitmap(file.filePath(), running, bitmap, DECODE_EXIF | DECODE_XMP | DECODE_METADATA_ONLY,
                                 color, packet, orientation, runtimeInt64(GP_TIFF_PREVIEW_LIMIT), LAB2RGB_data_t());
  if (result != 0 && result != 3) {
    found |= MDR_UNREADABLE;
    return;
  }
  if (color.flags & RGBCI_SIZE) item.size = color.imageSize;
  if (options & MDO_XMP_TIFF)
    readXMP(item, file.filePath(), packet, runtimeXMPConfig(), found);
  else
    found |= MDR_XMP_OFF;
  if (!color.exif.tags.isEmpty()) {
    takeExifValues(item, color.exif);
    found |= MDR_EXIF;
  } else {
    found |= MDR_NO_EXIF;
  }
  fillPseudoTags(color.exif, file, item.size);
  displayStep(item, color.exif, color.exif, settings);
}

// ---- files read through the raw decoder ----

bool KMO_MetadataRW::isRawTiff(const QFileInfo& file, unsigned options) const {
  // Describes the file opened last, so this must run after a successful open_mqfile and before the
  // decoder is recycled.
  const corvid_identity_t& id = decoder->imgdata.identity;
  if ((options & MDO_NON_BAYER_TIFF_NOT_RAW) && id.filters == 0) return false;
  const int mode = KMO_RuntimeConfig::intValue(GP_TIFF_SUPPORT_MODE);
  // Modes above 1 accept every TIFF that passed the filter test, and modes below 1 accept none.
  // Mode 1 goes by name and camera: "a.tiff" is refused by its suffix, "a.tif" is raw if maker and
  // model are in the list.
  if (mode > 1) return true;
  if (mode < 1) return false;
  if (file.suffix().toUpper() == QLatin1String("TIFF")) return false;
  return contains_any_listed_substring(file_type_detector::knownRawTiffs(), int(id.maker_index),
                                       fixedText(id.normalized_model));
}

bool KMO_MetadataRW::readThroughDecoder(KMO_EXIFXMPItem& item, const QFileInfo& chosen, const QFileInfo& mainFile,
                                        bool isTiff, unsigned options, const ExifWindowSettings& settings,
                                        unsigned& found) {
  // One decoder serves file after file, so what the previous one left is cleared first.
  decoder->recycle();
  if (isTiff) decoder->imgdata.options.options |= kOpenTiffOption;
  const int opened = decoder->open_mqfile(chosen.filePath());
  // Taken back before the result of the open is looked at, so a failed open cannot leave the
  // option set for the next file.
  if (isTiff) decoder->imgdata.options.options &= ~kOpenTiffOption;
  const KMO_XMPWConfig config = runtimeXMPConfig();
  bool readable = true;
  if (!isTiff) {
    if (opened != 0)
      readable = false;
    else
      readRawMetadata(item, decoder.get(), found, chosen, settings, mainFile, config, true, true);
  } else if (opened == 0 && isRawTiff(chosen, options)) {
    readRawMetadata(item, decoder.get(), found, chosen, settings, mainFile, config, true, true);
  } else if (decoder->unpacker_data.ifd_count <= 0) {
    // The decoder kept no directory of a TIFF it could not open (an
    // ordinary image TIFF): the TIFF reader reads it, or finds it unreadable.
    decoder->recycle();
    readTIFFMetadata(item, chosen, options, settings, found);
    return !(found & MDR_UNREADABLE);
  } else {
    // Reached by a TIFF that opened but does not count as raw, and by one that failed to open yet
    // left directories behind; both are read as plain images.
    const bool xmp = options & MDO_XMP_TIFF;
    readRawMetadata(item, decoder.get(), found, chosen, settings, mainFile, config, false, xmp);
    item.orientation = 0;
    // readRawMetadata has already set MDR_NO_XMP when its XMP switch is off, so both bits are set
    // on this path; the PNG, HEIF and TIFF steps set MDR_XMP_OFF alone.
    if (!xmp) found |= MDR_XMP_OFF;
  }
  if (!readable) found |= MDR_UNREADABLE;
  // Everything the item needs has been copied by now; the identity texts and the XMP data belong
  // to the decoder.
  decoder->recycle();
  return readable;
}

void KMO_MetadataRW::readRawMetadata(KMO_EXIFXMPItem& item, CorvidData_wrapper* raw, unsigned& found,
                                     const QFileInfo& chosen, const ExifWindowSettings& settings,
                                     const QFileInfo& mainFile, const KMO_XMPWConfig& config, bool rawSwitch,
                                     bool xmpSwitch) {
  const corvid_data_t& data = raw->imgdata;
  // A first value from the decoder, which an Orientation tag further down may replace.
  item.orientation = kmo_flip2orientation(data.sizes.flip);
  // The blank between the two texts means makeModel is not empty for a raw file, even without
  // maker and model, so the EXIF fallback below takes effect for plain TIFFs.
  if (rawSwitch) item.makeModel = QStringLiteral("%1 %2").arg(fixedText(data.identity.make), fixedText(data.identity.model));

  EXIFInfo exif;
  const bool decoderExif = !raw->exifTags.isEmpty();
  if (decoderExif) {
    exif.tags = raw->exifTags;
    // An EXIF table without an Orientation entry leaves the decoder's own.
    if (exif.tags.contains(kTagOrientation)) item.orientation = exif_item_int(exif.tags, kTagOrientation, 0);
    item.captureTime = exifDateTime(exif);
    item.captureMs = exifSubSecMs(exif);
    if (item.makeModel.isEmpty()) item.makeModel = exifMakeModel(exif);
    found |= MDR_EXIF;
  } else {
    found |= MDR_NO_EXIF;
  }

  bool pseudoTagsFilled = false;
  if (rawSwitch) {
    item.size = validSize(data.sizes.width, data.sizes.height);
    // The embedded preview is searched when the decoder found no EXIF, or for the makers whose own
    // directories are incomplete.
    if (!decoderExif || previewExifMaker(fixedText(data.identity.make))) {
      // Only a JPEG stream can carry EXIF: a bitmap preview is not read.
      const EXIFInfo preview = kmo_rawPreviewExif(raw);
      if (!preview.tags.isEmpty()) {
        if (!decoderExif) {
          exif = preview;
          // Swaps the bits, so that found does not claim both outcomes at once.
          found = (found & ~MDR_NO_EXIF) | MDR_EXIF;
          const qint32 orientation = exif_item_int(exif.tags, kTagOrientation, 0);
          // An orientation of 0 or a missing tag in the preview leaves the decoder's flip in
          // force.
          if (orientation != 0) item.orientation = orientation;
          item.captureTime = exifDateTime(exif);
          item.captureMs = exifSubSecMs(exif);
        } else {
          // The file's own tags stay the basis and the preview is passed along as a second source.
          // The flag keeps the later call without a preview from running as well.
          exif.fillCorvidPseudoTags(raw, &preview);
          pseudoTagsFilled = true;
        }
      }
    }
  } else {
    // Drops the orientation taken above from flip or EXIF: a plain TIFF reports none on this path.
    item.orientation = 0;
    if (raw->unpacker_data.ifd_count >= 1 && raw->ifds[0].width >= 1 && raw->ifds[0].height >= 1)
      item.size = QSize(raw->ifds[0].width, raw->ifds[0].height);
  }

  if (!exif.tags.isEmpty() && item.captureMs < 0) item.captureMs = exifSubSecMs(exif);
  // Only this path replaces an unreadable date. The decoder's timestamp steps in if it fits 32
  // unsigned bits; otherwise the time becomes 0 and no date text is made.
  if (item.captureTime == 0 || item.captureTime == kUnreadableDate) {
    const long long stamp = data.exposure.timestamp;
    item.captureTime = (stamp > 0 && stamp <= kUnreadableDate) ? quint32(stamp) : 0;
  }

  if (rawSwitch) {
    // Calculated after the tags are settled, since a preview's EXIF may have replaced them. A
    // result of -900 or lower stores nothing.
    const float baseline = calcBaselineExp(raw, exif.tags);
    if (baseline > kNoBaselineExposure) exif_item_set_double(exif.tags, exif_key::BaselineExposure, baseline);
  }
  // The flash exposure correction of the camera's maker notes, as the
  // pseudo tag of that name shows it.
  const float flashEC = data.makernotes.common.flash_ec;
  // Works on the magnitude, so -0.67 is stored as well as 0.67, while 0 and values of 10 or more
  // are left out.
  if (qAbs(flashEC) > kLeastFlashEC && qAbs(flashEC) < kLargestFlashEC)
    exif_item_set_double(exif.tags, exif_key::FlashExposureCorrection, flashEC);
  if (rawSwitch && !pseudoTagsFilled) exif.fillCorvidPseudoTags(raw, nullptr);
  fillPseudoTags(exif, chosen, item.size);

  corvid_gps_info_t xmpGps{};
  if (xmpSwitch) {
    QByteArray packet;
    if (data.identity.xmp_data && data.identity.xmp_length > 0) {
      // Copies the packet out of the decoder's memory. A length above INT_MAX would turn negative
      // as an int, and QByteArray would then look for a NUL instead of using the length.
      packet = QByteArray(data.identity.xmp_data, int(qMin<quint32>(data.identity.xmp_length, INT_MAX)));
      item.xmpPacket = packetText(packet);
    }
    // Read into a local record, so a failed read leaves item.xmp untouched. The packet text stored
    // above stays in the item even then, unlike in readXMP.
    XMPData xmp;
    xmp.gps = corvid_gps_info_t{};
    QString sidecar;
    if (readXmpData(mainFile.filePath(), packet, xmp, kAllXmpFields, config, &sidecar, nullptr)) {
      item.xmp = xmp;
      item.xmpSidecar = sidecar;
      xmpGps = xmp.gps;
      found |= MDR_XMP;
    } else {
      found |= MDR_NO_XMP;
    }
  } else {
    found |= MDR_NO_XMP;
  }
  // xmpGps is still all zero when XMP is switched off or could not be read.
  const EXIFInfo merged = mergeGPSToExif(exif, xmpGps, settings.gpsDataSource);
  displayStep(item, exif, merged, settings);
}
