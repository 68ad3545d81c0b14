/*
 * Carries an accepted set of preferences into the running program, one block per subject. Most
 * blocks test a group of keys for a difference between old and now and act on a hit, while
 * settings that are cheap to repeat are pushed on each call. Heavier work, such as reopening the
 * raw file or reloading the folder, is mostly requested by setting a mark; no block clears one, so
 * several can ask for the same thing. The marks are also an input: applyToneAndColorBlock reads
 * reprocessRaw, so what ran before it on the same object matters.
 */
#include "prefs/base/kmo_prefs_apply_files.h"

#include <algorithm>
#include <initializer_list>

#include "prefs/base/apply_block_reading.h"
#include "vocab/pref_keys.h"

namespace {

using namespace apply_reading;

// A megapixel counts here as 2^20 = 1,048,576 pixels, not as a round million.
constexpr int kMegapixelShift = 20;

qint64 pixelsOf(const KMO_Prefs& p, const pref_key_t& key) {
  // Widening comes before the shift: a limit of 4096 gives 2^32, which a 32-bit int could not
  // hold.
  return qint64(intOf(p, key)) << kMegapixelShift;
}

}  // namespace

// Both preferences on give 3, HEICJoinRAW alone gives 2. The value is compared as a whole with the
// word the file-name cache held, so a new pairing kind needs a bit of its own.
unsigned filePairingWord(const KMO_Prefs& prefs) {
  return (on(prefs, pref_key::JoinRawAndJpeg) ? 1u : 0u) | (on(prefs, pref_key::HEICJoinRAW) ? 2u : 0u);
}

// Types 0 to 3 are their own index and anything higher means index 9, both cut to the last curve.
// With 10 curves type 4 gives 9; with 5 curves type 7 gives 4; with 3 curves type 3 gives 2.
// Negative types count as 0, and an empty table also answers 0.
int toneCurveIndexFor(qint32 toneCurveType, int count) {
  const int last = std::max(count - 1, 0);
  const qint32 type = std::clamp<qint32>(toneCurveType, 0, 999999);
  if (type > 3) return count < 10 ? last : 9;
  return std::min<int>(type, last);
}

void applyGPUOptionsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_DisplayApplyPort& display,
                          KMO_PrefsApplyMarks& marks) {
  if (!anyIntChanged(old, now,
                     {pref_key::GPUHalfBayer, pref_key::GPUProcessing2, pref_key::GPUParallelUpload,
                      pref_key::GpuMemoryUsage}))
    return;
  // The display decides whether GPU rendering is on, not the preference value itself. The raw file
  // is marked for reopening whichever answer comes back.
  const bool possible = display.gpuRenderingPossible();
  marks.reopenRaw = true;
  display.setGPURendering(possible);
}

// Takes no old preferences, because the outcome depends on the state of the window as much as on
// the settings, so the controls are worked out afresh on each call.
void applyRotationAndXMPPanelBlock(const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs) {
  QString current = thumbs.currentFile();
  // The active thumbnail stands in for a missing current file only while the grid is up without a
  // raw read; otherwise the menu is refreshed with an empty name.
  if (current.isEmpty()) current = thumbs.gridWithoutRawRead() ? thumbs.activeThumbnailFile() : QString();
  thumbs.refreshFileMenu(current);
  if (thumbs.singleFileKeys()) {
    const bool loaded = thumbs.imageLoaded();
    // With writable XMP the grid takes precedence over a loaded image. If neither is there, the
    // rotation controls keep their state.
    if (thumbs.xmpWritable()) {
      thumbs.enableXMPControls();
      if (thumbs.gridVisible())
        thumbs.setXMPFromGrid();
      else if (loaded)
        thumbs.enableRotationControls();
    } else {
      // Without writable XMP, rotation needs both a loaded image and the preference that allows
      // it; failing either, it is switched off explicitly.
      if (loaded && on(now, pref_key::AllowRotationWOXMP))
        thumbs.enableRotationControls();
      else
        thumbs.disableRotationControls();
      thumbs.disableXMPControls();
    }
  }
  thumbs.setXMPPanelAvailable(on(now, pref_key::UseXMP));
}

void applyThumbnailsAndPairingBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs,
                                    KMO_FileTypesApplyPort& files, KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {pref_key::ThumbnailDragEnabled}))
    thumbs.setThumbnailDrag(on(now, pref_key::ThumbnailDragEnabled));

  const int newWord = thumbnailHandlingWord(now);
  const int oldWord = thumbnailHandlingWord(old);
  // These three keys take the stronger path, which also reopens the raw file and publishes the
  // word even if it is unchanged. Other differences in the handling word go to the else branch,
  // which leaves the open image alone.
  if (anyIntChanged(
          old, now,
          {pref_key::JoinRawAndJpeg, pref_key::UseExternalJPEGAsThumbnail, pref_key::HEICJoinRAW})) {
    const unsigned pairing = filePairingWord(now);
    // The new word must be stored before the cache is cleared, because clearing reads the folder
    // again and has to pair by the new rule. If only UseExternalJPEGAsThumbnail changed, the cache
    // normally hands back the same word and keeps its listing.
    if (files.exchangePairingWord(pairing) != pairing) files.forcedClearFileNameCache();
    marks.reloadFolder = true;
    thumbs.publishThumbnailOptions(newWord);
    marks.reopenRaw = true;
  } else if (newWord != oldWord) {
    marks.reloadFolder = true;
    thumbs.publishThumbnailOptions(newWord);
  }
}

// Deals with the open image only; the same three keys make applyExtensionListsBlock rebuild the
// tables and reload the folder.
void applyFileTypeSupportBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {pref_key::PNGSupport, pref_key::TIFFSupport, pref_key::HEICSupport}))
    marks.reopenRaw = true;
}

void applyHEIFThumbnailsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs,
                              KMO_DisplayApplyPort& display, KMO_PrefsApplyMarks& marks) {
  // HEICPreferThumbnails appears in this test and the next, so a change both drops cached JPEGs
  // and republishes the reader options.
  if (anyIntChanged(old, now, {pref_key::HEICPreferThumbnails})) {
    marks.reopenRaw = true;
    marks.reloadFolder = true;
    marks.clearJpegCache = true;
  }
  if (anyIntChanged(old, now,
                    {pref_key::HQThumbnails, pref_key::XMPPNGEnable, pref_key::XMPTIFFEnable,
                     pref_key::XMPHEICEnable, pref_key::HEICPreferThumbnails}))
    thumbs.publishReaderOptions(thumbnailControllerParams(now).options);
  // The GPU processing mode, while the primary scene can process raw data.
  if (display.sceneHasGPURaw() && anyIntChanged(old, now, {pref_key::GPUProcessing2})) marks.reopenRaw = true;
}

void applySyncUploadBlock(const KMO_Prefs& now, KMO_DisplayApplyPort& display) {
  // Pushed without a comparison, as the call just restates the current setting.
  display.setSyncUpload(on(now, pref_key::SyncUpload));
}

void applyExtensionListsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_FileTypesApplyPort& files,
                              KMO_PrefsApplyMarks& marks) {
  files.setDirRefresh(KMO_PrefsApplier::floatOf(now, pref_key::DirectoryRefreshPeriod));

  // Any key here that decides which files are recognised, listed or joined leads to one full
  // rebuild, however many of them changed.
  const bool rebuild =
      anyStringChanged(old, now, {pref_key::AdditionalRawExts, pref_key::ExcludeExtFromBrowsing}) ||
      anyIntChanged(old, now,
                    {pref_key::PNGSupport, pref_key::TIFFSupport, pref_key::JoinRawAndJpeg,
                     pref_key::HEICSupport, pref_key::HEICJoinRAW}) ||
      anyStringChanged(old, now, {pref_key::HEICExtensions}) ||
      anyIntChanged(old, now, {pref_key::TIFFSupportMode, pref_key::analyzeRGBFileContent}) ||
      anyStringChanged(old, now, {pref_key::FileListExtensions});
  if (rebuild) {
    // The tables are filled entirely from the new preferences, not patched, so nothing of the old
    // state survives. The classifier gets them before the extension data is rebuilt.
    KMO_FileTypeTables tables;
    tables.analyse = on(now, pref_key::analyzeRGBFileContent);
    tables.tiff = on(now, pref_key::TIFFSupport);
    tables.png = on(now, pref_key::PNGSupport);
    tables.heic = on(now, pref_key::HEICSupport);
    tables.tiffExts = stringOf(now, pref_key::AdditionalTIFFExts);
    tables.heicExts = stringOf(now, pref_key::HEICExtensions);
    tables.rawTiffs = stringOf(now, pref_key::TIFFKnownRAWs2);
    files.initExtTable(tables);
    files.rebuildExtensionData();
    marks.reloadFolder = true;
  }
  if (anyIntChanged(old, now, {pref_key::JoinRawAndJpeg})) marks.reloadFolder = true;
}

void applyShaderSelectionBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_DisplayApplyPort& display,
                               KMO_PrefsApplyMarks& marks) {
  // The shader is selected on each call because the focus-peaking bits come from the display's
  // present state, which a comparison of preferences would not see. Only the redraw depends on
  // changed keys.
  display.selectShader(intOf(now, pref_key::ResampleMode), intOf(now, pref_key::DownsampleMode),
                       display.focusPeakingBits(), intOf(now, pref_key::FPMode));
  if (anyIntChanged(old, now,
                    {pref_key::ResampleMode, pref_key::DownsampleMode, pref_key::FPMode,
                     pref_key::ResampleAdvancedLimit}))
    marks.redisplay = true;
}

void applyProcessingButtonsBlock(KMO_DisplayApplyPort& display) { display.setupProcessingButtons(); }

void applyImageSizeLimitsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                               KMO_FileTypesApplyPort& files) {
  // The processors take pixels, so a MaxJPEGMpix of 100 arrives as 104,857,600, while the raw
  // cache below takes the plain megapixel number.
  processors.setImageLimits(pixelsOf(now, pref_key::MaxJPEGMpix), pixelsOf(now, pref_key::MaxPNGMpix),
                            pixelsOf(now, pref_key::MaxTIFFMpix), pixelsOf(now, pref_key::MaxHEICMpix));
  processors.setCacheRawMpixLimit(intOf(now, pref_key::MaxRAWMpix));
  processors.publishImageSizeLimits(imageSizeLimits(now));
  if (anyStringChanged(old, now, {pref_key::AdditoinalCopyMoveExts}))
    files.setCopyMoveExtensions(stringOf(now, pref_key::AdditoinalCopyMoveExts));
}

void applyToneAndColorBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                            KMO_PrefsApplyMarks& marks) {
  const bool loaded = processors.imageLoaded();
  if (anyIntChanged(old, now, {pref_key::ToneCurveType})) {
    processors.setToneCurve(
        toneCurveIndexFor(intOf(now, pref_key::ToneCurveType), processors.toneCurveCount()));
    // Contrast is usable only for raw data shown in the main view; a preview, or a visible grid,
    // turns it off. The reset follows because the curve underneath has been replaced.
    processors.enableContrast(loaded && processors.rawShown() && !processors.gridVisible());
    processors.resetContrast();
  }

  processors.setBaselineExposure(on(now, pref_key::UseAdobeBLE));
  if (anyIntChanged(old, now, {pref_key::UseAdobeBLE, pref_key::AdobeBLEOverride}) ||
      anyFloatChanged(old, now, {pref_key::AdobeBLEOverrideValue13}))
    marks.reopenRaw = true;

  if (anyIntChanged(old, now, {pref_key::LinearModeExposureReset})) {
    processors.setLinearExposureReset(on(now, pref_key::LinearModeExposureReset));
    // The flag is stored in any case, but the file is reopened only if the boost reads below -90;
    // at ordinary boost values the picture stays as it is.
    if (processors.boost() < -90.0f) marks.reopenRaw = true;
  }

  if (anyIntChanged(old, now,
                    {pref_key::UseDNGColorMatrix, pref_key::UseDigiBackColorMatrix,
                     pref_key::UseDigiBackColorMatrix2, pref_key::UseOtherColorMatrix})) {
    // The sources are packed as bits: DNG and other matrices on, digital backs off, gives 5.
    processors.setColorMatrixSources((on(now, pref_key::UseDNGColorMatrix) ? 1 : 0) |
                                     (on(now, pref_key::UseDigiBackColorMatrix) ? 2 : 0) |
                                     (on(now, pref_key::UseOtherColorMatrix) ? 4 : 0));
    // This mark is read again a few lines down, where it forces the reprocessing branch, so the
    // matrix step has to stay ahead of it.
    marks.reprocessRaw = true;
    if (loaded) processors.setColorProfile();
  }

  const bool boostChanged =
      anyFloatChanged(old, now,
                      {pref_key::BoostShadowsCoeff, pref_key::BoostHighlightsCoeff,
                       pref_key::BoostHighlightsDarkenCoeff}) ||
      anyIntChanged(
          old, now,
          {pref_key::BoostHighlightsUniWB, pref_key::BoostHighlightsUseDarken, pref_key::ToneCurveType}) ||
      anyFloatChanged(old, now, {pref_key::AutoExposureSensitivity}) || marks.reprocessRaw;
  if (!boostChanged) return;
  // Only the sign of the present boost is kept; its size is replaced by the new coefficient. A
  // boost of -1.5 with BoostHighlightsCoeff at 2.0 becomes -2.0. Values within 0.01 of zero mean
  // no boost and stay, as do values of -100 and below.
  const float b = processors.boost();
  if (b > 0.01f)
    processors.setBoost(KMO_PrefsApplier::floatOf(now, pref_key::BoostShadowsCoeff));
  else if (b < -0.01f && b > -100.0f)
    processors.setBoost(-KMO_PrefsApplier::floatOf(now, pref_key::BoostHighlightsCoeff));
  // Reprocessing comes after setBoost so that it works with the new value, and the white-balance
  // bar is refreshed from the finished result.
  if (processors.rawLoaded()) {
    processors.reprocessFile();
    marks.redisplay = true;
    processors.refreshWBBar();
  }
}

void applyThumbnailDatabaseBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbDBApplyPort& db) {
  const bool use = on(now, pref_key::p_ThumbnailDatabaseUse);
  const qint32 size = intOf(now, pref_key::ThumbnailDatabaseSize);
  const bool pathChanged =
      stringOf(old, pref_key::p_ThumbnailDatabasePath) != stringOf(now, pref_key::p_ThumbnailDatabasePath);
  // A reopen request carries the size as well, so a size change needs no request of its own. The
  // else matters: queuing a request drops the waiting ones, so a second push could throw the
  // reopen away.
  if (pathChanged || anyIntChanged(old, now, {pref_key::p_ThumbnailDatabaseUse}))
    db.pushWriterRequest(kThumbDbReopenRequest, thumbnailDbFolder(now), size);
  else if (anyIntChanged(old, now, {pref_key::ThumbnailDatabaseSize}))
    db.pushWriterRequest(kThumbDbSizeRequest, QString(), size);
  db.setClearThumbsDBEnabled(use);
  // The storage options have a wider key list than the writer requests: a new thumbnail size or
  // compression is published without disturbing the writer.
  if (anyIntChanged(old, now,
                    {pref_key::ThumbnailDatabaseSize, pref_key::p_ThumbnailDatabaseUse,
                     pref_key::ThumbnailDatabaseThumbSize, pref_key::ThumbnailDatabaseThumbCompression,
                     pref_key::ThumbnailDatabasePixMinProcTime, pref_key::ThumbnailDatabaseFilesProcessing}))
    db.publishStorageOptions(thumbnailDbParams(now));
}

void applyExposureMarksBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                             KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {pref_key::AutoExposureMaxEffectiveISO})) {
    processors.setAutoExposureIsoCeiling(intOf(now, pref_key::AutoExposureMaxEffectiveISO));
    marks.redisplay = true;
  }
  // Treating the sensor as monochrome makes a difference only with a colour-filter array, so an
  // image whose code is 0 is not reopened.
  if (anyIntChanged(old, now, {pref_key::ForceBayerBW}) && processors.imageLoaded() &&
      processors.colourFilterCode() != 0)
    marks.reopenRaw = true;
  // The underexposure levels affect what is drawn over the image, so a redraw is enough and the
  // raw data is not processed again.
  if (anyIntChanged(old, now, {pref_key::dynamicUECalc}) ||
      anyFloatChanged(
          old, now, {pref_key::UELevel, pref_key::UELevel200, pref_key::UELevel1600, pref_key::UELevelHigh}))
    marks.redisplay = true;
  if (anyIntChanged(old, now, {pref_key::ExposureShiftsOE})) marks.redisplay = true;
}

// Complements applyExtensionListsBlock, which answers the same two keys with a folder reload; here
// the open file is marked too.
void applyRawExtensionsChangedBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks) {
  if (anyStringChanged(old, now, {pref_key::ExcludeExtFromBrowsing, pref_key::AdditionalRawExts}))
    marks.reopenRaw = true;
}
