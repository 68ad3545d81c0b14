// Display colour management of the primary window: the display profile and
// the grading maps of the processing profiles and of embedded profiles; the
// on-screen sharpener set up from the preferences; and the reaction to
// graphics driver settings that break the display's texture lookups.
#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QProgressDialog>

#include <algorithm>
#include <memory>
#include <utility>

#include "browse/opening/kmo_opening_road.h"
#include "browse/opening/main_display_adapter.h"
#include "services/layout_ports.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/prefs_dialog_service.h"
#include "processing/raw_processor.h"
#include "render/base/grading_map_file.h"
#include "render/base/local_data_folder.h"
#include "render/base/transform_buf.h"
#include "render/grading_map_saves.h"
#include "render/grading_maps.h"
#include "render/kmo_scene.h"
#include "render/kmo_scene_shared_block.h"
#include "render/kmo_texture.h"
#include "render/opengl_caps.h"
#include "render/system_display_profile.h"
#include "views/control/display_controller.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// ICC data of this size or less is no profile.
constexpr int kSmallestProfile = 9;
// An embedded profile comes from an image file: anything larger than this is
// not handed to the colour engine.
constexpr int kLargestEmbeddedProfile = 8 << 20;

// Title and body that warnAnisoFiltering passes to `colourMessage`. The body is rich text, so
// whatever shows it must render markup, and both strings go through QString::fromLatin1, so a
// character outside Latin-1 would come out garbled.
const char* const kAnisoTitle = "Incompatible graphics driver settings";
const char* const kAnisoText =
    "You have forced Texture Anisotropic Filtering and/or Texture Anti-Aliasing ON for all programs in video "
    "driver "
    "settings.<p><b>Several Kelmora features are not compatible with this mode:</b><ul><li>Color "
    "management<li>RAW "
    "GPU Processing<li>On-screen sharpening</ul><p>\tPlease switch this global override off, leaving "
    "anisotropic "
    "filtering ON only for the programs that need it;<p>alternatively, you can create a separate profile for "
    "Kelmora "
    "with:<ul><li>Anisotropic filtering: Controlled by Application<li>Antialiasing: Controlled by "
    "Application</ul>and "
    "<b>restart Kelmora after that and turn on needed features via Preferences.</b>.<p>Currently features "
    "listed "
    "above are OFF; these features can be switched ON only after Anisotropic Filtering setting is adjusted "
    "as per "
    "above and the program is restarted.";

// Moves the dialog on by one step and lets pending events run so that it repaints during long
// work. User input is excluded, so a click or key press cannot start another command in the middle
// of a build. A null `progress` makes the call do nothing, which lets callers skip the check.
void advance(QProgressDialog* progress) {
  if (!progress) return;
  if (progress->value() < progress->maximum()) progress->setValue(progress->value() + 1);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The primary view's scene, or null while there is no grid. A non-null result therefore also
// proves that `gui.viewGrid` is set, and callers rely on this when they go on to use its shared
// block.
KMO_Scene* primaryScene(const kmo_gui_t& gui) {
  return gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
}

}  // namespace

// Tries the manual file, then the system's profile, then built-in profile 0. Only the system's
// profile has a fallback: an unreadable manual file comes back as empty data with its path in
// `label`, so the caller can name that file in its message.
QByteArray KMO_DisplayController::readDisplayProfile(QString& label) const {
  label = QStringLiteral("System-wide Monitor profile");
  const QString manualPath = prefText(prefs, pref_key::CMManualProfilePath);
  // The manual path counts only with CMDefaultProfile below 1 and more than 3 characters; a bare
  // "C:\" has exactly 3 and is passed over.
  if (prefInt(prefs, pref_key::CMDefaultProfile) < 1 && manualPath.size() > 3) {
    label = manualPath;
    return loadICMFile(manualPath);
  }
  QByteArray data = getProfileForDefaultDisplay(&window);
  if (data.size() <= kSmallestProfile) {
    kmo_initIccResources();
    data = loadICMFile(KMO_RawProcessor::profileByIndex(0)->icc);
    label = QStringLiteral("sRGB assumed for display");
  }
  return data;
}

// Returns early when colour management is off or the legacy way of building is chosen, because
// only the other branch of makeDisplayProfiles takes `storedMaps_`. The label and data read here
// are local: makeDisplayProfiles reads the display profile again and sets the members itself.
void KMO_DisplayController::preloadDisplayProfiles() {
  if (prefInt(prefs, pref_key::ColorManagement) < 1 || prefInt(prefs, pref_key::LegacyColordataInit) >= 1) return;
  QString label;
  const QByteArray display = readDisplayProfile(label);
  if (display.size() <= kSmallestProfile) return;
  storedMaps_ = std::make_unique<KMO_StoredGradingMaps>(
      kmo_gradingBuildList(true, prefClamped(prefs, pref_key::RAWInternalProfile), display,
                           kmo_displayKey(display), nullptr));
}

// Releases outdated maps first, then reads the display profile, then loads or builds maps and
// installs them. The progress dialog may be null, and so may the scene, in which case nothing is
// installed.
void KMO_DisplayController::makeDisplayProfiles(bool regenerate, int changedProfile,
                                                QProgressDialog* progress) {
  KMO_Scene* scene = primaryScene(gui);
  if (progress) {
    progress->setLabelText(QStringLiteral("Initializing color transform maps"));
    advance(progress);
  }
  if (scene) {
    // Without `regenerate`, only a changed profile above 1 loses its map: 5 releases the map under
    // profile 5's key, while -1, 0 and 1 release nothing.
    if (regenerate)
      scene->clearColorGradingMap(QString(), true);
    else if (changedProfile > 1)
      scene->clearColorGradingMap(KMO_RawProcessor::profileByIndex(changedProfile)->key, true);
  }
  if (prefInt(prefs, pref_key::ColorManagement) < 1) {
    // With the data empty, checkOrCreateProfile refuses to build maps for further embedded
    // profiles while colour management is off.
    displayProfileData_.clear();
    return;
  }
  displayProfileData_ = readDisplayProfile(displayProfileLabel_);
  if (displayProfileData_.size() <= kSmallestProfile) {
    if (prefInt(prefs, pref_key::CMWarnOnBadDisplayProfiles) > 0 && colourMessage)
      colourMessage(QMessageBox::Information, QStringLiteral("Color profile problem"),
                    QStringLiteral("Cannot load color profile from %1:<br/><b>Non-existent or non-readable "
                                   "file.</b><p>Display color management turned off")
                        .arg(displayProfileLabel_));
    if (scene) scene->clearColorGradingMap(QString(), true);
    qDebug() << "Display profile data is too small, returning";
    return;
  }
  const QString displayKey = kmo_displayKey(displayProfileData_);
  const int rawProfile = prefClamped(prefs, pref_key::RAWInternalProfile);
  int errors = 0;
  // Below 1, all the maps are handled as one batch of items; otherwise makeSingleDisplayProfile
  // loads or builds them one after another.
  if (prefInt(prefs, pref_key::LegacyColordataInit) < 1) {
    QList<profiles_item_t> items = kmo_gradingBuildList(
        regenerate, rawProfile, displayProfileData_, displayKey,
        gui.viewGrid ? gui.viewGrid->sharedBlock.colorTransform.get() : nullptr);
    qDebug() << "Modern build profiles for itemcount=" << items.size() << "regenerate=" << regenerate
             << "RAW profile ID" << rawProfile;
    // The maps read ahead must reach the items before kmo_loadOrBuildAll runs. The exchange
    // empties the member, so they serve one build and are never offered to a later one.
    if (storedMaps_) std::exchange(storedMaps_, nullptr)->handTo(items);
    kmo_loadOrBuildAll(items);
    int created = 0;
    for (const profiles_item_t& item : items) {
      if (item.state & profiles_item_t::Failed) ++errors;
      if (item.state & profiles_item_t::Built) ++created;
    }
    advance(progress);
    qDebug() << "End of profiles build errcnt=" << errors << "created CNT" << created;
    // Skipped when every item failed or the list is empty. The GL context is made current once
    // around the whole batch, and failed items or those without a result are passed over.
    if (errors < items.size() && scene && scene->glWidget) {
      scene->glWidget->makeCurrent();
      for (const profiles_item_t& item : items)
        if (!(item.state & profiles_item_t::Failed) && item.result && item.profileName)
          scene->setColorGradingMap(item.result, *item.profileName, false);
      scene->glWidget->doneCurrent();
    }
    advance(progress);
    // The items hold raw pointers, so each result needs one owner after the upload. If at least
    // one map was built, the items go to the saves and must not be deleted here; if none was,
    // there is nothing to write and the results are freed at once.
    if (created > 0) {
      if (!gradingMapSaves_) gradingMapSaves_ = std::make_shared<KMO_GradingMapSaves>();
      gradingMapSaves_->start(items);
    } else {
      for (profiles_item_t& item : items) {
        delete item.result;
        item.result = nullptr;
      }
    }
  } else {
    // Profiles 0 and 1 are made only with `regenerate`, and the working profile only when it is
    // above 1, so none is made twice. With `regenerate` and working profile 3, maps 0, 1 and 3 are
    // made; without it and with working profile 1, none is.
    if (regenerate) {
      errors += makeSingleDisplayProfile(0, displayKey, displayProfileData_);
      advance(progress);
      errors += makeSingleDisplayProfile(1, displayKey, displayProfileData_);
      advance(progress);
    }
    if (rawProfile > 1) {
      errors += makeSingleDisplayProfile(rawProfile, displayKey, displayProfileData_);
      advance(progress);
    }
  }
  // A single failure is enough to drop the maps installed above. The preference governs only the
  // message, and the progress dialog is hidden before that message appears.
  if (errors > 0) {
    if (prefInt(prefs, pref_key::CMWarnOnBadDisplayProfiles) > 0) {
      if (progress) {
        progress->cancel();
        progress->hide();
      }
      if (colourMessage)
        colourMessage(
            QMessageBox::Information, QStringLiteral("Color profile problem"),
            QStringLiteral(
                "Cannot build color transform for %1 profile:<br><b>Incorrect or broken color profile.</b>")
                .arg(displayProfileLabel_));
    }
    // No image is graded through a partial set of maps.
    if (scene) scene->clearColorGradingMap(QString(), true);
  }
}

// Takes the map from its stored file if there is one, else builds it from the profile's ICC data
// and writes it to that same path for the next run. The 0 or 1 returned is added directly to the
// caller's error count.
int KMO_DisplayController::makeSingleDisplayProfile(int index, const QString& displayKey,
                                                    const QByteArray& displayProfile) {
  KMO_Scene* scene = primaryScene(gui);
  if (!scene) return 1;
  const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
  // This item serves only to form the file path, for reading and for saving alike. It points at
  // the key inside `space` and owns no copy.
  profiles_item_t item;
  item.index = index;
  item.displayKey = displayKey;
  item.profileName = &space->key;
  // The map is freed when this block ends, so the scene must have finished with the pointer by the
  // time setColorGradingMap returns.
  if (std::unique_ptr<transform_buf_t> stored{kmo_loadGradingMapFile(item.pngPath())}) {
    scene->setColorGradingMap(stored.get(), space->key, true);
    qDebug() << "Color profile for ID=" << index << "loaded from stored map";
    return 0;
  }
  kmo_initIccResources();
  const QByteArray icc = loadICMFile(space->icc);
  if (icc.size() < kSmallestProfile + 1) return 1;
  std::unique_ptr<transform_buf_t> map{makeGradingBitmap(gui.viewGrid->sharedBlock.colorTransform.get(),
                                                         displayProfile, index, icc, false)};
  if (!map) return 1;
  scene->setColorGradingMap(map.get(), space->key, true);
  // A folder that cannot be created is only logged: the map is already installed, so the call
  // still succeeds.
  if (!kmo_makeLocalDataFolder())
    qWarning().noquote() << "Cannot create program Data folder " + kmo_localDataFolder();
  else
    kmo_saveGradingMapFile(*map, item.pngPath());
  return 0;
}

// Looks for an installed map under `key` before anything else, so a known profile succeeds even
// while no display profile is loaded. A hit also renews the map's time of last use.
int KMO_DisplayController::checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono) {
  KMO_Scene* scene = primaryScene(gui);
  if (!scene) return 1;
  KMO_Scene_SharedBlock& block = gui.viewGrid->sharedBlock;
  if (block.gradingTextures.contains(key)) {
    block.gradingUseTimes.insert(key, QDateTime::currentMSecsSinceEpoch());
    return 0;
  }
  if (displayProfileData_.size() < kSmallestProfile + 1) return 1;
  // The limit is 8 << 20, or 8388608 bytes: data of exactly that size is accepted, one byte more
  // is refused.
  if (iccProfile.size() > kLargestEmbeddedProfile) return 1;
  std::unique_ptr<transform_buf_t> map{
      makeGradingBitmap(mono ? block.monochromeGrid() : block.colorTransform.get(), displayProfileData_, 1,
                        iccProfile, mono)};
  if (!map) return 1;
  scene->setColorGradingMap(map.get(), key, true);
  return 0;
}

// An empty file and an unreadable one give the same result, so callers that need a profile check
// the size rather than expect an error.
QByteArray KMO_DisplayController::loadICMFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// Asks for the system's profile even when a manual one is in use. The name is kept in the member
// whether or not the preferences dialog exists to receive it.
void KMO_DisplayController::setSystemProfileName() {
  systemProfileName_ = kmo_systemProfileLabel(getProfileForDefaultDisplay(&window));
  if (KMO_PrefsDialogService* preferences = late.prefsService())
    preferences->setDisplayProfileName(systemProfileName_);
}

// Blocks until the box is closed. The text format is set explicitly so that markup is rendered
// without relying on Qt's detection.
void KMO_DisplayController::showColourMessage(int icon, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, &window);
  box.setTextFormat(Qt::RichText);
  if (prefInt(prefs, pref_key::DialogsFont) > 0) box.setStyleSheet(style.dialogStyle);
  box.exec();
}

// Does nothing until the scene has a working GL context with frame buffer support. Amounts are
// stored as percentages, so 150 becomes 1.5.
void KMO_DisplayController::setupPrimarySharpener() {
  KMO_Scene* scene = primaryScene(gui);
  if (!scene || !scene->glInitialised || !scene->glWidget || !scene->caps || !scene->caps->frameBuffers)
    return;
  const float radius = prefs.floats.value(pref_key::OnScreenUSMRadius, 1.0f);
  const float amount = float(prefClamped(prefs, pref_key::OnScreenUSMAmount)) / 100.0f;
  const bool second = prefInt(prefs, pref_key::OnScreenUSM2Enable) >= 1;
  // A radius of -1 stands for a disabled second pass; its amount is passed all the same.
  const float radius2 = second ? prefs.floats.value(pref_key::OnScreenUSM2Radius, 1.0f) : -1.0f;
  const float amount2 = float(prefClamped(prefs, pref_key::OnScreenUSM2Amount)) / 100.0f;
  scene->glWidget->makeCurrent();
  scene->sharpener.setupSharpener(scene->caps, radius, amount, radius2, amount2, scene);
  scene->glWidget->doneCurrent();
  // The state stays within the settings that exist.
  scene->sharpener.state = std::min(scene->sharpener.state, scene->sharpener.lastSettingIndex);
}

// Shows the message first, then turns the features off in the preferences and the live objects,
// and finally redraws the image. The preferences change even when there is no scene or processor.
void KMO_DisplayController::warnAnisoFiltering() {
  qDebug() << "ANISO warn started";
  if (colourMessage)
    colourMessage(QMessageBox::Warning, QString::fromLatin1(kAnisoTitle), QString::fromLatin1(kAnisoText));
  KMO_Scene* scene = primaryScene(gui);
  if (scene) {
    gui.viewGrid->sharedBlock.gradingEnabled = false;
    scene->clearColorGradingMap(QString(), true);
  }
  // From here on makeDisplayProfiles stops at its own check of this preference and builds no maps.
  prefs.setInt(pref_key::ColorManagement, 0);
  qDebug() << "ANISO warn: color management disabled";
  if (rawProcessor) rawProcessor->outputColorSpace = 0;
  prefs.setInt(pref_key::OnScreenUSMEnable, 0);
  late.barLayout().setupProcButtons();
  prefs.setInt(pref_key::GPUProcessing2, 0);
  // The question is asked after GPUProcessing2 is set to 0, so the answer can take the new value
  // into account.
  if (setGPURendering_) setGPURendering_(gpuRenderingPossible_());

  // Everything above holds for later images too; the rest is needed only when a decoded image is
  // already there to be shown again.
  if (!rawProcessor || !scene) return;
  if (!rawProcessor->holdsDecodedImage()) return;
  if (rawProcessor->images[0].holdsData()) rawProcessor->reprocessFile();
  // The image is uploaded again, now without grading.
  for (QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
    invalidate_scene_cache_map(*map);
  // These resets have to come before displayImage, which would otherwise find textures still
  // marked as current.
  if (scene->floatTexture) scene->floatTexture->generation = 0;
  scene->texturesValid = false;
  if (late.openingRoad()) late.openingRoad()->display().displayImage(false);
  turnUE();
  turnOE();
}
