/*
 * Translates preferences into plain structs and bit words for the thumbnail code. Each function
 * reads the preferences afresh and keeps nothing, so a later change of a preference reaches a
 * consumer only when the caller asks again and passes the result on. Switches count as on above 0,
 * and numeric settings mostly go through prefClamped.
 */
#include "app/base/thumbnail_settings.h"

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// Reading options of the thumbnail controller: the bit is set when the
// preference is above 0.
const struct {
  // A reference, not a copy: the key objects must outlive this table.
  const pref_key_t& key;
  quint32 bit;
} kControllerOptions[] = {
    {pref_key::HQThumbnails, 0x10},          {pref_key::NonBayerTIFFIsNotRAW, 0x20},
    {pref_key::TIFFCMYKasGray, 0x40},        {pref_key::XMPTIFFEnable, 0x80},
    {pref_key::XMPPNGEnable, 0x100},         {pref_key::XMPHEICEnable, 0x200},
    {pref_key::HEICPreferThumbnails, 0x400}, {pref_key::HEICOrientationPreferEXIF, 0x800},
};

bool on(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefInt(prefs, key) > 0;
}

}  // namespace

ThumbnailSelectionMode thumbnailSelectionMode(const KMO_Prefs& prefs) {
  // The second value is inverted: a delay of 0 or less gives true.
  return {on(prefs, pref_key::KMOOwnSelectionMode), prefInt(prefs, pref_key::FilmstripFileOpenDelay) <= 0};
}

ThumbnailDbParams thumbnailDbParams(const KMO_Prefs& prefs) {
  ThumbnailDbParams p;
  p.use = on(prefs, pref_key::p_ThumbnailDatabaseUse);
  p.smallThumbs = prefInt(prefs, pref_key::ThumbnailDatabaseThumbSize) <= 0;
  p.compression = prefClamped(prefs, pref_key::ThumbnailDatabaseThumbCompression);
  p.minProcMs = prefClamped(prefs, pref_key::ThumbnailDatabasePixMinProcTime);
  p.filesProcessing = on(prefs, pref_key::ThumbnailDatabaseFilesProcessing);
  return p;
}

QString thumbnailDbFolder(const KMO_Prefs& prefs) {
  // A stored path is ignored while the database is off.
  return on(prefs, pref_key::p_ThumbnailDatabaseUse) ? prefText(prefs, pref_key::p_ThumbnailDatabasePath)
                                                     : QString();
}

ThumbnailControllerParams thumbnailControllerParams(const KMO_Prefs& prefs) {
  ThumbnailControllerParams p;
  // Bits add up independently: with only HQThumbnails and XMPPNGEnable on, the options are 0x110.
  for (const auto& o : kControllerOptions)
    if (on(prefs, o.key)) p.options |= o.bit;
  p.shiftClickStart = prefClamped(prefs, pref_key::ShiftClickRangeStart);
  p.shiftClickExpand = prefClamped(prefs, pref_key::ShiftClickExpand);
  // QSize serves as a plain pair here: the width carries the resolution and the height the unit.
  p.print = QSize(prefClamped(prefs, pref_key::PrintResolution), prefClamped(prefs, pref_key::PrintSizeUnit));
  return p;
}

int thumbnailHandlingWord(const KMO_Prefs& prefs) {
  const bool joined = on(prefs, pref_key::JoinRawAndJpeg);
  // Read as a number because 2 means more than on. With joining on, 1 gives 0x1 and 2 gives 0x5;
  // with joining off neither bit is set.
  const qint32 external = prefInt(prefs, pref_key::UseExternalJPEGAsThumbnail);
  int word = 0;
  if (external > 0 && joined) word |= 0x1;
  if (on(prefs, pref_key::ThumbnailsAutoBright)) word |= 0x2;
  if (external == 2 && joined) word |= 0x4;
  // Needs both the switch and bit 0x2 of the match mode, so modes 2 and 3 pass while 1 does not.
  if (on(prefs, pref_key::AnalyzeExternalJpegOrientation) &&
      (prefClamped(prefs, pref_key::JpegRawOrientationMatchMode) & 0x2))
    word |= 0x8;
  if (on(prefs, pref_key::CanonIgnoreRotationMakernotes)) word |= 0x10;
  return word;
}

ImageSizeLimits imageSizeLimits(const KMO_Prefs& prefs) {
  // Filled by position: the order must match the struct's fields, and as all are int, a swapped
  // pair would still compile.
  return {prefClamped(prefs, pref_key::MaxPNGPreviewMpix),  prefClamped(prefs, pref_key::MaxPNGMpix),
          prefClamped(prefs, pref_key::MaxTIFFPreviewMpix), prefClamped(prefs, pref_key::MaxTIFFMpix),
          prefClamped(prefs, pref_key::TIFFSupportMode),    prefClamped(prefs, pref_key::MaxHEICPreviewMpix),
          prefClamped(prefs, pref_key::MaxHEICMpix),        prefClamped(prefs, pref_key::MaxTIFFForRAWCheck)};
}
