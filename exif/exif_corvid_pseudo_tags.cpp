// Pseudo tags from the raw-decoding library object: its identity and
// exposure values, the lens description, the embedded XMP packet and the
// GPS record.
#include <cstring>

#include "exif/exif_info.h"
#include "exif/exif_pseudo_formats.h"
#include "exif/exif_pseudo_keys.h"
#include "exif/exif_xmp_exposure.h"
#include "exif/guess_lens.h"
#include "rawlib/corvid.h"

namespace {

using namespace exif_key;

// strnlen stops at the array's end, so a field filled to its last byte without a terminator is
// still read within bounds.
template <size_t N>
QString fieldText(const char (&field)[N]) {
  return QString::fromLatin1(field, int(strnlen(field, N)));
}

// guess_lens fills these by reference. A focal length or f-number left at 0, or an empty name,
// makes enterCorvidTags leave out the matching tag.
struct LensResult {
  float focal = 0, fNumber = 0, minFocal = 0, maxFocal = 0, maxApMin = 0, maxApMax = 0, extender = 1;
  char name[128] = {};
};

void enterIdentityAndExposure(EXIFInfo& r, const corvid_data_t& d) {
  exif_item_set_int(r.tags, CorvidTimestamp, qint32(d.exposure.timestamp));
  setAsciiTag(r, CorvidMake, fieldText(d.identity.make));
  setAsciiTag(r, CorvidModel, fieldText(d.identity.model));
  setAsciiTag(r, CorvidNormalizedMake, fieldText(d.identity.normalized_make));
  setAsciiTag(r, CorvidNormalizedModel, fieldText(d.identity.normalized_model));
  const QString extra = fieldText(d.color.model_extra);
  if (!extra.isEmpty()) setAsciiTag(r, CorvidModelExtra, extra);
  const corvid_exposure_info_t& e = d.exposure;
  // Values at or below these limits count as unknown and enter no tag. A shutter of 1/8000 s,
  // 0.000125, is well above its limit.
  if (e.focal_length > 0.1f) exif_item_set_double(r.tags, CorvidFocalLength, e.focal_length);
  if (e.aperture > 0.5f) exif_item_set_double(r.tags, CorvidFNumber, e.aperture);
  if (e.iso_speed > 0) exif_item_set_int(r.tags, CorvidIso, qint32(e.iso_speed));
  if (e.shutter > 0.00001f) exif_item_set_double(r.tags, CorvidExposureTime, e.shutter);
}

// Compares only the start of the make and ignores case, so a longer or capitalised form of the
// name matches too.
bool makerBeginsWithAny(const corvid_data_t& d) {
  const QString make = fieldText(d.identity.make);
  for (const char* maker : {"Panasonic", "Leica", "Yuneec"})
    if (make.startsWith(QLatin1String(maker), Qt::CaseInsensitive)) return true;
  return false;
}

// Panasonic, Leica and Yuneec cameras name their lens in the maker notes;
// that name wins when it says more than the ranges.
QString makerLensName(const EXIFInfo& r, const corvid_data_t& d, const EXIFInfo& preview) {
  // The first source that answers wins, even if a later one is longer: the library's maker notes
  // with at least 4 characters, then the preview's maker note, then this record's LensModel. The
  // kind tests pass over items that are not text.
  const QString makerNoteName = fieldText(d.lens.makernotes.lens);
  if (makerNoteName.size() >= 4) return makerNoteName;
  if (exif_item_kind(preview.tags, MakerNoteLensName) == EXIF_KIND_TEXT)
    return exif_item_string(preview.tags, MakerNoteLensName);
  if (exif_item_kind(r.tags, LensModel) == EXIF_KIND_TEXT) return exif_item_string(r.tags, LensModel);
  return {};
}

void enterCorvidTags(EXIFInfo& r, const Corvid* corvid, const EXIFInfo* preview) {
  const corvid_data_t& d = corvid->imgdata;
  enterIdentityAndExposure(r, d);

  LensResult lens;
  guess_lens(corvid, lens.focal, lens.fNumber, lens.minFocal, lens.maxFocal, lens.maxApMin, lens.maxApMax,
             lens.extender, lens.name);
  QString description =
      lensDescriptionText(lens.minFocal, lens.maxFocal, lens.maxApMin, lens.maxApMax, lens.extender);
  const QString name = QString::fromLatin1(lens.name, int(strnlen(lens.name, sizeof lens.name)));
  if (!name.isEmpty()) setAsciiTag(r, CorvidLensName, name);
  if (lens.focal > 0) exif_item_set_double(r.tags, CorvidLensFocal, lens.focal);
  if (lens.fNumber > 0) exif_item_set_double(r.tags, CorvidLensFNumber, lens.fNumber);
  // Without a preview record the maker's name is not consulted at all, not even the one in the
  // library's own maker notes.
  if (preview && makerBeginsWithAny(d)) {
    const QString makerName = makerLensName(r, d, *preview);
    // Length alone decides: a 20-character name replaces a 14-character range text, and on a tie
    // the range text stays.
    if (makerName.size() > description.size()) description = makerName;
  }
  if (!description.isEmpty()) setAsciiTag(r, CorvidLensDescription, description);

  if (d.identity.xmp_length && d.identity.xmp_data)
    enterXmpExposureTags(r, d.identity.xmp_data, d.identity.xmp_length);
}

}  // namespace

// Under noexcept an escaping exception would end the program, hence the catch-all around the tag
// entry. A null library object leaves the record unchanged, while a null preview skips only the
// maker's lens name.
void EXIFInfo::fillCorvidPseudoTags(const Corvid* corvid, const EXIFInfo* preview) noexcept {
  if (!corvid) return;
  // A failure (of the XMP toolkit, or of memory) keeps the keys entered so
  // far and never stops the GPS copy.
  try {
    enterCorvidTags(*this, corvid, preview);
  } catch (...) {
  }
  exif_set_gps(*this, corvid->imgdata.exposure.parsed_gps);
}
