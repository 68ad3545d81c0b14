#include "prefs/base/kmo_prefs_apply_files.h"

#include <algorithm>
#include <initializer_list>

#include "prefs/base/apply_block_reading.h"

namespace {

using namespace apply_reading;

constexpr int kMegapixelShift = 20;

qint64 pixelsOf(const KMO_Prefs& p, const char* key) { return qint64(intOf(p, key)) << kMegapixelShift; }

}  // namespace

unsigned filePairingWord(const KMO_Prefs& prefs) {
  return (on(prefs, "JoinRawAndJpeg") ? 1u : 0u) | (on(prefs, "HEICJoinRAW") ? 2u : 0u);
}

int toneCurveIndexFor(qint32 toneCurveType, int count) {
  const int last = std::max(count - 1, 0);
  const qint32 type = std::clamp<qint32>(toneCurveType, 0, 999999);
  if (type > 3) return count < 10 ? last : 9;
  return std::min<int>(type, last);
}

void applyGPUOptionsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_DisplayApplyPort& display,
                          KMO_PrefsApplyMarks& marks) {
  if (!anyIntChanged(old, now, {"GPUHalfBayer", "GPUProcessing2", "GPUParallelUpload", "GpuMemoryUsage"}))
    return;
  const bool possible = display.gpuRenderingPossible();
  marks.reopenRaw = true;
  display.setGPURendering(possible);
}

void applyRotationAndXMPPanelBlock(const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs) {
  QString current = thumbs.currentFile();
  if (current.isEmpty()) current = thumbs.gridWithoutRawRead() ? thumbs.activeThumbnailFile() : QString();
  thumbs.refreshFileMenu(current);
  if (thumbs.singleFileKeys()) {
    const bool loaded = thumbs.imageLoaded();
    if (thumbs.xmpWritable()) {
      thumbs.enableXMPControls();
      if (thumbs.gridVisible())
        thumbs.setXMPFromGrid();
      else if (loaded)
        thumbs.enableRotationControls();
    } else {
      if (loaded && on(now, "AllowRotationWOXMP"))
        thumbs.enableRotationControls();
      else
        thumbs.disableRotationControls();
      thumbs.disableXMPControls();
    }
  }
  thumbs.setXMPPanelAvailable(on(now, "UseXMP"));
}

void applyThumbnailsAndPairingBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs,
                                    KMO_FileTypesApplyPort& files, KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {"ThumbnailDragEnabled"}))
    thumbs.setThumbnailDrag(on(now, "ThumbnailDragEnabled"));

  const int newWord = thumbnailHandlingWord(now);
  const int oldWord = thumbnailHandlingWord(old);
  if (anyIntChanged(old, now, {"JoinRawAndJpeg", "UseExternalJPEGAsThumbnail", "HEICJoinRAW"})) {
    const unsigned pairing = filePairingWord(now);
    if (files.exchangePairingWord(pairing) != pairing) files.forcedClearFileNameCache();
    marks.reloadFolder = true;
    thumbs.publishThumbnailOptions(newWord);
    marks.reopenRaw = true;
  } else if (newWord != oldWord) {
    marks.reloadFolder = true;
    thumbs.publishThumbnailOptions(newWord);
  }
}

void applyFileTypeSupportBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {"PNGSupport", "TIFFSupport", "HEICSupport"})) marks.reopenRaw = true;
}

void applyHEIFThumbnailsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbnailApplyPort& thumbs,
                              KMO_DisplayApplyPort& display, KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {"HEICPreferThumbnails"})) {
    marks.reopenRaw = true;
    marks.reloadFolder = true;
    marks.clearJpegCache = true;
  }
  if (anyIntChanged(
          old, now,
          {"HQThumbnails", "XMPPNGEnable", "XMPTIFFEnable", "XMPHEICEnable", "HEICPreferThumbnails"}))
    thumbs.publishReaderOptions(thumbnailControllerParams(now).options);
  // The GPU processing mode, while the primary scene can process raw data.
  if (display.sceneHasGPURaw() && anyIntChanged(old, now, {"GPUProcessing2"})) marks.reopenRaw = true;
}

void applySyncUploadBlock(const KMO_Prefs& now, KMO_DisplayApplyPort& display) {
  display.setSyncUpload(on(now, "SyncUpload"));
}

void applyExtensionListsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_FileTypesApplyPort& files,
                              KMO_PrefsApplyMarks& marks) {
  files.setDirRefresh(KMO_PrefsApplier::floatOf(now, "DirectoryRefreshPeriod"));

  const bool rebuild =
      anyStringChanged(old, now, {"AdditionalRawExts", "ExcludeExtFromBrowsing"}) ||
      anyIntChanged(old, now,
                    {"PNGSupport", "TIFFSupport", "JoinRawAndJpeg", "HEICSupport", "HEICJoinRAW"}) ||
      anyStringChanged(old, now, {"HEICExtensions"}) ||
      anyIntChanged(old, now, {"TIFFSupportMode", "analyzeRGBFileContent"}) ||
      anyStringChanged(old, now, {"FileListExtensions"});
  if (rebuild) {
    KMO_FileTypeTables tables;
    tables.analyse = on(now, "analyzeRGBFileContent");
    tables.tiff = on(now, "TIFFSupport");
    tables.png = on(now, "PNGSupport");
    tables.heic = on(now, "HEICSupport");
    tables.tiffExts = stringOf(now, "AdditionalTIFFExts");
    tables.heicExts = stringOf(now, "HEICExtensions");
    tables.rawTiffs = stringOf(now, "TIFFKnownRAWs2");
    files.initExtTable(tables);
    files.rebuildExtensionData();
    marks.reloadFolder = true;
  }
  if (anyIntChanged(old, now, {"JoinRawAndJpeg"})) marks.reloadFolder = true;
}

void applyShaderSelectionBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_DisplayApplyPort& display,
                               KMO_PrefsApplyMarks& marks) {
  display.selectShader(intOf(now, "ResampleMode"), intOf(now, "DownsampleMode"), display.focusPeakingBits(),
                       intOf(now, "FPMode"));
  if (anyIntChanged(old, now, {"ResampleMode", "DownsampleMode", "FPMode", "ResampleAdvancedLimit"}))
    marks.redisplay = true;
}

void applyProcessingButtonsBlock(KMO_DisplayApplyPort& display) { display.setupProcessingButtons(); }

void applyImageSizeLimitsBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                               KMO_FileTypesApplyPort& files) {
  processors.setImageLimits(pixelsOf(now, "MaxJPEGMpix"), pixelsOf(now, "MaxPNGMpix"), pixelsOf(now, "MaxTIFFMpix"),
                            pixelsOf(now, "MaxHEICMpix"));
  processors.setCacheRawMpixLimit(intOf(now, "MaxRAWMpix"));
  processors.publishImageSizeLimits(imageSizeLimits(now));
  if (anyStringChanged(old, now, {"AdditoinalCopyMoveExts"}))
    files.setCopyMoveExtensions(stringOf(now, "AdditoinalCopyMoveExts"));
}

void applyToneAndColorBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                            KMO_PrefsApplyMarks& marks) {
  const bool loaded = processors.imageLoaded();
  if (anyIntChanged(old, now, {"ToneCurveType"})) {
    processors.setToneCurve(toneCurveIndexFor(intOf(now, "ToneCurveType"), processors.toneCurveCount()));
    processors.enableContrast(loaded && processors.rawShown() && !processors.gridVisible());
    processors.resetContrast();
  }

  processors.setBaselineExposure(on(now, "UseAdobeBLE"));
  if (anyIntChanged(old, now, {"UseAdobeBLE", "AdobeBLEOverride"}) ||
      anyFloatChanged(old, now, {"AdobeBLEOverrideValue13"}))
    marks.reopenRaw = true;

  if (anyIntChanged(old, now, {"LinearModeExposureReset"})) {
    processors.setLinearExposureReset(on(now, "LinearModeExposureReset"));
    if (processors.boost() < -90.0f) marks.reopenRaw = true;
  }

  if (anyIntChanged(old, now,
                    {"UseDNGColorMatrix", "UseDigiBackColorMatrix", "UseDigiBackColorMatrix2",
                     "UseOtherColorMatrix"})) {
    processors.setColorMatrixSources((on(now, "UseDNGColorMatrix") ? 1 : 0) |
                                     (on(now, "UseDigiBackColorMatrix") ? 2 : 0) |
                                     (on(now, "UseOtherColorMatrix") ? 4 : 0));
    marks.reprocessRaw = true;
    if (loaded) processors.setColorProfile();
  }

  const bool boostChanged =
      anyFloatChanged(old, now,
                      {"BoostShadowsCoeff", "BoostHighlightsCoeff", "BoostHighlightsDarkenCoeff"}) ||
      anyIntChanged(old, now, {"BoostHighlightsUniWB", "BoostHighlightsUseDarken", "ToneCurveType"}) ||
      anyFloatChanged(old, now, {"AutoExposureSensitivity"}) || marks.reprocessRaw;
  if (!boostChanged) return;
  const float b = processors.boost();
  if (b > 0.01f)
    processors.setBoost(KMO_PrefsApplier::floatOf(now, "BoostShadowsCoeff"));
  else if (b < -0.01f && b > -100.0f)
    processors.setBoost(-KMO_PrefsApplier::floatOf(now, "BoostHighlightsCoeff"));
  if (processors.rawLoaded()) {
    processors.reprocessFile();
    marks.redisplay = true;
    processors.refreshWBBar();
  }
}

void applyThumbnailDatabaseBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_ThumbDBApplyPort& db) {
  const bool use = on(now, "p_ThumbnailDatabaseUse");
  const qint32 size = intOf(now, "ThumbnailDatabaseSize");
  const bool pathChanged =
      stringOf(old, "p_ThumbnailDatabasePath") != stringOf(now, "p_ThumbnailDatabasePath");
  if (pathChanged || anyIntChanged(old, now, {"p_ThumbnailDatabaseUse"}))
    db.pushWriterRequest(kThumbDbReopenRequest, thumbnailDbFolder(now), size);
  else if (anyIntChanged(old, now, {"ThumbnailDatabaseSize"}))
    db.pushWriterRequest(kThumbDbSizeRequest, QString(), size);
  db.setClearThumbsDBEnabled(use);
  if (anyIntChanged(old, now,
                    {"ThumbnailDatabaseSize", "p_ThumbnailDatabaseUse", "ThumbnailDatabaseThumbSize",
                     "ThumbnailDatabaseThumbCompression", "ThumbnailDatabasePixMinProcTime",
                     "ThumbnailDatabaseFilesProcessing"}))
    db.publishStorageOptions(thumbnailDbParams(now));
}

void applyExposureMarksBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_RawProcessorsApplyPort& processors,
                             KMO_PrefsApplyMarks& marks) {
  if (anyIntChanged(old, now, {"AutoExposureMaxEffectiveISO"})) {
    processors.setAutoExposureIsoCeiling(intOf(now, "AutoExposureMaxEffectiveISO"));
    marks.redisplay = true;
  }
  if (anyIntChanged(old, now, {"ForceBayerBW"}) && processors.imageLoaded() &&
      processors.colourFilterCode() != 0)
    marks.reopenRaw = true;
  if (anyIntChanged(old, now, {"dynamicUECalc"}) ||
      anyFloatChanged(old, now, {"UELevel", "UELevel200", "UELevel1600", "UELevelHigh"}))
    marks.redisplay = true;
  if (anyIntChanged(old, now, {"ExposureShiftsOE"})) marks.redisplay = true;
}

void applyRawExtensionsChangedBlock(const KMO_Prefs& old, const KMO_Prefs& now, KMO_PrefsApplyMarks& marks) {
  if (anyStringChanged(old, now, {"ExcludeExtFromBrowsing", "AdditionalRawExts"})) marks.reopenRaw = true;
}
