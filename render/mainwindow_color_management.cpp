// Display colour management of the main window: the display profile and the
// grading maps of the processing profiles and of embedded profiles.
#include <QApplication>
#include <QDebug>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <memory>

#include "mainwindow/kmo_mainwindow.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_colour_management.h"
#include "prefs/prefs_controller.h"
#include "processing/raw_processor.h"
#include "render/base/grading_map_file.h"
#include "render/base/local_data_folder.h"
#include "render/base/transform_buf.h"
#include "render/grading_map_saves.h"
#include "render/grading_maps.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/system_display_profile.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// ICC data of this size or less is no profile.
constexpr int kSmallestProfile = 9;
// An embedded profile comes from an image file: anything larger than this is
// not handed to the colour engine.
constexpr int kLargestEmbeddedProfile = 8 << 20;

// Does nothing without a dialog and never steps past the maximum. User input is held back while
// events run, so the dialog can repaint without a click starting other work in the middle of the
// build.
void advance(QProgressDialog* progress) {
  if (!progress) return;
  if (progress->value() < progress->maximum()) progress->setValue(progress->value() + 1);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

// Drops outdated maps, settles on a display profile, then gets the maps either as one list or one
// at a time through makeSingleDisplayProfile(). Failures are counted, and a single one clears
// every map at the end.
void KMO_MainWindow::makeDisplayProfiles(bool regenerate, int changedProfile, QProgressDialog* progress) {
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (progress) {
    progress->setLabelText(QStringLiteral("Initializing color transform maps"));
    advance(progress);
  }
  if (scene) {
    if (regenerate)
      scene->clearColorGradingMap(QString(), true);
    else if (changedProfile > 1)
      scene->clearColorGradingMap(KMO_RawProcessor::profileByIndex(changedProfile)->key, true);
  }
  // Emptying the profile data also makes checkOrCreateProfile() refuse new maps, as it needs at
  // least 10 bytes of it.
  if (prefInt(prefs, pref_key::ColorManagement) < 1) {
    displayProfileData.clear();
    return;
  }
  displayProfileLabel = QStringLiteral("System-wide Monitor profile");
  const QString manualPath = prefText(prefs, pref_key::CMManualProfilePath);
  // A manual path counts only when the system default is not chosen and the path is longer than 3
  // characters.
  if (prefInt(prefs, pref_key::CMDefaultProfile) < 1 && manualPath.size() > 3) {
    displayProfileLabel = manualPath;
    displayProfileData = loadICMFile(manualPath);
  } else {
    displayProfileData = getProfileForDefaultDisplay(this);
    // Only the system profile has this fallback to profile 0. A manual profile that cannot be read
    // goes on to the size test below and ends in the message.
    if (displayProfileData.size() <= kSmallestProfile) {
      kmo_initIccResources();
      displayProfileData = loadICMFile(KMO_RawProcessor::profileByIndex(0)->icc);
      displayProfileLabel = QStringLiteral("sRGB assumed for display");
    }
  }
  // Nine bytes or fewer, including the empty array loadICMFile() returns on failure, leaves the
  // scene without maps. The message depends on the preference; the clearing does not.
  if (displayProfileData.size() <= kSmallestProfile) {
    if (prefInt(prefs, pref_key::CMWarnOnBadDisplayProfiles) > 0 && colourMessage)
      colourMessage(QMessageBox::Information, QStringLiteral("Color profile problem"),
                          QStringLiteral("Cannot load color profile from %1:<br/><b>Non-existent or non-readable "
                                         "file.</b><p>Display color management turned off")
                              .arg(displayProfileLabel));
    if (scene) scene->clearColorGradingMap(QString(), true);
    qDebug() << "Display profile data is too small, returning";
    return;
  }
  const QString displayKey = kmo_displayKey(displayProfileData);
  const int rawProfile = prefClamped(prefs, pref_key::RAWInternalProfile);
  int errors = 0;
  if (prefInt(prefs, pref_key::LegacyColordataInit) < 1) {
    QList<profiles_item_t> items = kmo_gradingBuildList(
        regenerate, rawProfile, displayProfileData, displayKey,
        gui.viewGrid ? gui.viewGrid->sharedBlock.colorTransform.get() : nullptr);
    qDebug() << "Modern build profiles for itemcount=" << items.size() << "regenerate=" << regenerate
             << "RAW profile ID" << rawProfile;
    kmo_loadOrBuildAll(items);
    // The state is a set of flags, so failures and newly built maps are counted by separate tests.
    // An item with neither flag adds to no count.
    int created = 0;
    for (const profiles_item_t& item : items) {
      if (item.state & profiles_item_t::Failed) ++errors;
      if (item.state & profiles_item_t::Built) ++created;
    }
    advance(progress);
    qDebug() << "End of profiles build errcnt=" << errors << "created CNT" << created;
    // Skipped when every item failed, for example 3 errors in 3 items. The context is made current
    // once around the whole batch, and setColorGradingMap() gets false here where the one-map
    // callers pass true.
    if (errors < items.size() && scene && scene->glWidget) {
      scene->glWidget->makeCurrent();
      for (const profiles_item_t& item : items)
        if (!(item.state & profiles_item_t::Failed) && item.result && item.profileName)
          scene->setColorGradingMap(item.result, *item.profileName, false);
      scene->glWidget->doneCurrent();
    }
    advance(progress);
    // With anything newly built, the items go to the saver and their results are not deleted here.
    // The saver object is created on first need and reused on later runs.
    if (created > 0) {
      if (!gradingMapSaves) gradingMapSaves = std::make_shared<KMO_GradingMapSaves>();
      gradingMapSaves->start(items);
    } else {
      // Nothing new was built, so there is nothing to save and the results are freed here. Failed
      // items may hold null, which delete accepts.
      for (profiles_item_t& item : items) {
        delete item.result;
        item.result = nullptr;
      }
    }
  } else {
    // Maps 0 and 1 are made only on regeneration, while the RAW profile's own map is made on every
    // pass when its index is above 1. Each call returns 0 or 1, so the sum is the number of
    // failures.
    if (regenerate) {
      errors += makeSingleDisplayProfile(0, displayKey, displayProfileData);
      advance(progress);
      errors += makeSingleDisplayProfile(1, displayKey, displayProfileData);
      advance(progress);
    }
    if (rawProfile > 1) {
      errors += makeSingleDisplayProfile(rawProfile, displayKey, displayProfileData);
      advance(progress);
    }
  }
  if (errors > 0) {
    if (prefInt(prefs, pref_key::CMWarnOnBadDisplayProfiles) > 0) {
      if (progress) {
        progress->cancel();
        progress->hide();
      }
      if (colourMessage)
        colourMessage(
            QMessageBox::Information, QStringLiteral("Color profile problem"),
            QStringLiteral("Cannot build color transform for %1 profile:<br><b>Incorrect or broken color profile.</b>")
                .arg(displayProfileLabel));
    }
    // No image is graded through a partial set of maps.
    if (scene) scene->clearColorGradingMap(QString(), true);
  }
}

// Returns 0 on success and 1 on failure. A stored map is tried first; only when there is none is
// the profile read and the map built, set and then saved for the next time.
int KMO_MainWindow::makeSingleDisplayProfile(int index, const QString& displayKey, const QByteArray& displayProfile) {
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return 1;
  const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
  profiles_item_t item;
  item.index = index;
  item.displayKey = displayKey;
  item.profileName = &space->key;
  // The index, display key and profile name are filled in before pngPath() is asked for the file.
  // The map stays owned by this function and is freed when the block ends, so the scene must not
  // keep the pointer.
  if (std::unique_ptr<transform_buf_t> stored{kmo_loadGradingMapFile(item.pngPath())}) {
    scene->setColorGradingMap(stored.get(), space->key, true);
    qDebug() << "Color profile for ID=" << index << "loaded from stored map";
    return 0;
  }
  kmo_initIccResources();
  const QByteArray icc = loadICMFile(space->icc);
  // Same limit as for the display profile: 9 bytes are refused, 10 go through.
  if (icc.size() < kSmallestProfile + 1) return 1;
  std::unique_ptr<transform_buf_t> map{
      makeGradingBitmap(gui.viewGrid->sharedBlock.colorTransform.get(), displayProfile, index, icc, false)};
  if (!map) return 1;
  // Set before saving, so a data folder that cannot be created costs only the stored copy; the
  // call still returns 0.
  scene->setColorGradingMap(map.get(), space->key, true);
  if (!kmo_makeLocalDataFolder())
    qWarning().noquote() << "Cannot create program Data folder " + kmo_localDataFolder();
  else
    kmo_saveGradingMapFile(*map, item.pngPath());
  return 0;
}

// Makes the map for a profile under the caller's key, or finds it already there. Returns 0 when
// the map is in place and 1 when it is not.
int KMO_MainWindow::checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono) {
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return 1;
  KMO_Scene_SharedBlock& block = gui.viewGrid->sharedBlock;
  if (block.gradingTextures.contains(key)) {
    // A hit renews the time of last use, in milliseconds, so the entry does not look older than it
    // is.
    block.gradingUseTimes.insert(key, QDateTime::currentMSecsSinceEpoch());
    return 0;
  }
  if (displayProfileData.size() < kSmallestProfile + 1) return 1;
  // Exactly 8,388,608 bytes still pass; one more is refused before the colour engine sees the
  // data.
  if (iccProfile.size() > kLargestEmbeddedProfile) return 1;
  std::unique_ptr<transform_buf_t> map{makeGradingBitmap(
      mono ? block.monoTransform.get() : block.colorTransform.get(), displayProfileData, 1, iccProfile, mono)};
  if (!map) return 1;
  scene->setColorGradingMap(map.get(), key, true);
  return 0;
}

// Failure to open gives an empty array, not an error, so callers judge the result by its size.
QByteArray KMO_MainWindow::loadICMFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The name is stored even when the preferences dialog or its page does not exist; the label is
// updated only when every step to it is there.
void KMO_MainWindow::setSystemProfileName() {
  systemProfileName = kmo_systemProfileLabel(getProfileForDefaultDisplay(this));
  KMO_Prefs_Dialog* prefsDialog = prefsController_ ? prefsController_->dialog() : nullptr;
  auto* page = prefsDialog ? prefsDialog->page<KMO_PrefsPageColourManagement>() : nullptr;
  if (page && page->cmDisplayProfileLabel) page->cmDisplayProfileLabel->setText(systemProfileName);
}
