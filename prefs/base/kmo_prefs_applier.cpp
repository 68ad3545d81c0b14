/*
 * Carries one preferences session from opening the dialog to saving. run() keeps the old
 * preferences in snapshot, and after acceptance many apply blocks compare it with the live ones.
 * Blocks that need a reopen, reload or redraw can ask for it in marks_, and finish() carries these
 * requests out together before the preferences are saved. Any dialog result other than 1 goes to
 * cancelPath() instead, which applies and saves nothing.
 */
#include "prefs/base/kmo_prefs_applier.h"

#include <QDebug>
#include <algorithm>
#include <cmath>

#include "prefs/base/kmo_prefs_applier_port.h"
#include "prefs/base/prefs_par_limits.h"
#include "vocab/pref_keys.h"

namespace {

// The combined code of the three display modes, in 32-bit arithmetic.
qint32 modeCode(const KMO_Prefs& p) {
  // The weights keep the parts apart: modes 2, 1 and 3 give 2001003. Unsigned arithmetic makes
  // large products wrap instead of overflowing, which is enough for a code that is only compared
  // for equality.
  const quint32 code = quint32(KMO_PrefsApplier::intOf(p, pref_key::ResampleMode)) * 1000000u +
                       quint32(KMO_PrefsApplier::intOf(p, pref_key::DownsampleMode)) * 1000u +
                       quint32(KMO_PrefsApplier::intOf(p, pref_key::FPMode));
  return static_cast<qint32>(code);
}

}  // namespace

qint32 KMO_PrefsApplier::intOf(const KMO_Prefs& p, const pref_key_t& key) {
  // A missing key and a negative value both read as 0, so a change from -1 to 0 counts as no
  // change.
  return std::clamp(p.ints.value(key, 0), 0, 999999);
}

float KMO_PrefsApplier::floatOf(const KMO_Prefs& p, const pref_key_t& key) {
  // A missing key compares equal to a stored 1.0.
  return p.floats.value(key, 1.0f);
}

QString KMO_PrefsApplier::stringOf(const KMO_Prefs& p, const pref_key_t& key) {
  return p.strings.value(key);
}

void KMO_PrefsApplier::run(int section) {
  marks_ = {};
  port.turnHotfolderOff(true);
  port.turnSlideshowOff(true);
  snapshot = port.prefs();
  interfacePreviewActive = false;
  const qint32 oldModes = modeCode(port.prefs());
  port.dialogPrefs() = port.prefs();
  if (section >= 0) port.selectDialogSection(section);
  port.setSystemProfileName();

  QList<int> interfaceSnapshot;
  for (const interface_preview_key_t& k : interfacePreviewKeys)
    interfaceSnapshot << port.prefs().ints.value(k.key, 0);

  port.closeManualWB();
  port.enableHideAll();
  port.setDialogGraphicsMode(port.graphicsMode());
  KMO_Prefix_list& volumes = port.dialogVolumeTable();
  volumes.setLimits(prefsParLimits(port.prefs()));
  volumes.populateData(port.prefs().volumeSettings, port.systemVolumes());
  port.showVolumeTypeColumn(intOf(port.prefs(), pref_key::SimpleFoldersHandling) <= 0);
  qDebug() << "Entering preferences editor with Color Management:"
           << intOf(port.prefs(), pref_key::ColorManagement);

  if (port.runDialog() != 1) {
    cancelPath(interfaceSnapshot);
  } else {
    KMO_Prefs& prefs = port.prefs();
    prefs = port.dialogPrefs();
    // Done before the blocks run, so that they apply, and savePrefs() stores, the downgraded
    // values. An override of 1 or more keeps the chosen settings.
    if (port.unsuitableGraphics() && intOf(prefs, pref_key::GPUCompatibilityOverride) < 1) {
      prefs.GPUDowngrade();
      qDebug() << "GPU setting downgraded after editing due to incompatibility";
    }
    // Has to follow the whole-object assignment above, which would otherwise overwrite the table's
    // volume settings.
    prefs.volumeSettings = volumes.getData();
    applyBlocks();
    finish(oldModes);
    prefs.savePrefs();
    qDebug() << "Preferences applied and saved";
  }

  if (intOf(port.prefs(), pref_key::ExtProgCheckStart) > 0) port.checkExternalProgramsPresence();
  if (intOf(port.prefs(), pref_key::GlobalFoldersCheckStart) > 0) port.checkGlobalFolders();
  interfacePreviewActive = false;
  snapshot = KMO_Prefs();
}

void KMO_PrefsApplier::cancelPath(const QList<int>& interfaceSnapshot) {
  // The snapshot is in the order of the preview keys.
  for (int i = 0; i < 9; ++i) port.prefs().setInt(interfacePreviewKeys[i].key, interfaceSnapshot.at(i));
  // The last preview put its values back but left its look on screen, so the interface is rebuilt
  // from the restored preferences.
  if (interfacePreviewActive) port.restyleInterface();
}

void KMO_PrefsApplier::applyBlocks() {
  applyDebugLog();
  applyZoomLogicalPixels();
  applyFoldersAutoRefresh();
  applyFileSortDashes();
  applySelectionCount();
  applyShiftClick();
  applyXMPConfig();
  applyFeatureBits();
  applySelectionMode();
  // Has to precede applyCacheSizesAndThumbProfile, which reads the flag this block sets.
  applyColorManagement();
  applyScreenSharpening();
  applyCorvidFlags();
  applyGPUColorRefresh();
  applyColorData();
  applyCacheSizesAndThumbProfile();
  applyJpegOpenModes();
  applyBrowseModeActions();
  applyBLEAndDecoding();
  applyCacheParallelism();
  applyCameraCrop();
  applyXMPSettings();
  applyGPUOptions();
  applyRotationAndXMPPanel();
  applyThumbnailsAndPairing();
  applyFileTypeSupport();
  applyHEIFThumbnails();
  applyInterfaceStyle();
  applyWBDisplayAndView();
  applySyncUpload();
  applyOverlayOpacity();
  applyExtensionLists();
  applyShaderSelection();
  applyProcessingButtons();
  applyFocusPeakButtonColors();
  applyLabelStyleShortcuts();
  applyImageSizeLimits();
  applyToneAndColor();
  applyThumbnailDatabase();
  applyExposureMarks();
  applyScrollBarsAndGrid();
  applyRawExtensionsChanged();
  applyMetadataThreads();
}

void KMO_PrefsApplier::finish(qint32 oldModes) {
  const KMO_Prefs& now = port.prefs();
  const bool loaded = port.imageLoaded();
  bool reopened = false;
  if (marks_.reopenRaw ||
      intOf(snapshot, pref_key::OEUseLinearityLimit) != intOf(now, pref_key::OEUseLinearityLimit)) {
    port.flushRawCache();
    // With a folder reload pending the file is not reopened here, and reopened stays false, so the
    // mode check below still runs.
    if (!marks_.reloadFolder && loaded) {
      port.reopenCurrentFile();
      reopened = true;
    }
  }
  // Reopening reads the file again under the new preferences, so a second open or redisplay is
  // skipped. Otherwise a changed mode code takes precedence over a plain redisplay; names shorter
  // than two characters are not opened.
  if (!reopened) {
    if (modeCode(now) != oldModes) {
      const QString selected = port.selectedFileName();
      if (selected.size() >= 2) port.openFile(selected);
    } else if (marks_.redisplay) {
      if (loaded)
        port.redisplayImage();
      else
        port.clearStats();
    }
  }
  if (marks_.clearJpegCache) port.clearJpegCache();
  if (marks_.reloadFolder) port.reloadCurrentFolder();
  if (intOf(snapshot, pref_key::WBShowMode) != intOf(now, pref_key::WBShowMode)) port.refreshWBBar();
  // The first branch already ends in updateAll(), so refreshViews matters only without a redisplay
  // or with no image loaded, and the views are updated at most once here.
  if (marks_.redisplay && loaded) {
    port.forceImageRefresh();
    port.updateAll();
  } else if (marks_.refreshViews) {
    port.updateAll();
  }
}

void KMO_PrefsApplier::applyLabelStyleShortcuts() {
  if (intOf(snapshot, pref_key::XmpLabelStyle) != intOf(port.prefs(), pref_key::XmpLabelStyle))
    port.resetShortcuts();
}
