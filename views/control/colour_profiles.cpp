// Display colour management of the primary window: the display profile and
// the grading maps of the processing profiles and of embedded profiles, and
// the reaction to graphics driver settings that break the display's texture
// lookups.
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
#include "services/layout_ports.h"
#include "views/control/colour_profiles.h"
#include "views/control/marks_commands.h"
#include "views/kmo_view_grid.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"

namespace {

// ICC data of this size or less is no profile.
constexpr int kSmallestProfile = 9;
// An embedded profile comes from an image file: anything larger than this is
// not handed to the colour engine.
constexpr int kLargestEmbeddedProfile = 8 << 20;

const char* const kAnisoTitle = "Incompatible graphics driver settings";
// The three features listed are the ones warnAnisoFiltering() switches off through
// ColorManagement, GPUProcessing2 and OnScreenUSMEnable; change the list and that method together.
// The markup depends on showColourMessage() using rich text, and the text must stay within Latin-1
// because it is converted with fromLatin1().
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

void advance(QProgressDialog* progress) {
  if (!progress) return;
  // The value stops at the maximum, so surplus steps do no harm: at 3 of 3 a further call leaves
  // 3. Without a dialog the function returns earlier and no events are processed either.
  if (progress->value() < progress->maximum()) progress->setValue(progress->value() + 1);
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Null without a grid or without its primary scene. Other methods rely on this: once they hold a
// non-null scene, they use gui.viewGrid without testing it again.
KMO_Scene* primaryScene(const kmo_gui_t& gui) {
  return gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
}

}  // namespace

KMO_ColourProfiles::KMO_ColourProfiles(const kmo_display_parts_t& parts, KMO_MarksCommands& marks,
                                       QObject* parent)
    : QObject(parent), parts_(parts), marks_(marks) {
  // Messages go through this replaceable handler, which opens a message box by default. The places
  // that call it test it first, so an empty handler silences them.
  colourMessage = [this](int icon, const QString& title, const QString& text) {
    showColourMessage(icon, title, text);
  };
}

KMO_ColourProfiles::~KMO_ColourProfiles() = default;

QByteArray KMO_ColourProfiles::readDisplayProfile(QString& label) const {
  label = QStringLiteral("System-wide Monitor profile");
  const QString manualPath = prefText(parts_.prefs, pref_key::CMManualProfilePath);
  // A manual profile counts only when the default profile is not selected and its path is longer
  // than 3 characters. If that file cannot be read, the empty data is returned with the path as
  // label and there is no fallback to the system profile, so makeDisplayProfiles() can name the
  // file in its message.
  if (prefInt(parts_.prefs, pref_key::CMDefaultProfile) < 1 && manualPath.size() > 3) {
    label = manualPath;
    return loadICMFile(manualPath);
  }
  QByteArray data = getProfileForDefaultDisplay(&parts_.window);
  // A system profile of 9 bytes or less is replaced by built-in profile 0, and the label says so.
  // The ICC resources are initialised before the built-in file is read, as in
  // makeSingleDisplayProfile().
  if (data.size() <= kSmallestProfile) {
    kmo_initIccResources();
    data = loadICMFile(KMO_RawProcessor::profileByIndex(0)->icc);
    label = QStringLiteral("sRGB assumed for display");
  }
  return data;
}

void KMO_ColourProfiles::finishSaves() {
  // The saves object is created when makeDisplayProfiles() first has a newly built map to store;
  // before that there is nothing to wait for.
  if (gradingMapSaves_) gradingMapSaves_->waitForDone();
}

void KMO_ColourProfiles::preloadDisplayProfiles() {
  // Preloading serves only the list-based road of makeDisplayProfiles(), so it is skipped when
  // colour management is off or the legacy road is chosen.
  if (prefInt(parts_.prefs, pref_key::ColorManagement) < 1 ||
      prefInt(parts_.prefs, pref_key::LegacyColordataInit) >= 1)
    return;
  QString label;
  const QByteArray display = readDisplayProfile(label);
  if (display.size() <= kSmallestProfile) return;
  // The list is made without a transform grid, and the result waits in storedMaps_ until
  // makeDisplayProfiles() collects it. The display profile itself is not kept:
  // makeDisplayProfiles() reads it again.
  storedMaps_ = std::make_unique<KMO_StoredGradingMaps>(
      kmo_gradingBuildList(true, prefClamped(parts_.prefs, pref_key::RAWInternalProfile), display,
                           kmo_displayKey(display), nullptr));
}

void KMO_ColourProfiles::makeDisplayProfiles(bool regenerate, int changedProfile, QProgressDialog* progress) {
  KMO_Scene* scene = primaryScene(parts_.gui);
  if (progress) {
    progress->setLabelText(QStringLiteral("Initializing color transform maps"));
    advance(progress);
  }
  if (scene) {
    // Old maps are dropped before the colour management test below, so a regeneration clears them
    // even when management is off. Otherwise only a changed profile above 1 loses its own map;
    // with 0 or 1 nothing is cleared here.
    if (regenerate)
      scene->clearColorGradingMap(QString(), true);
    else if (changedProfile > 1)
      scene->clearColorGradingMap(KMO_RawProcessor::profileByIndex(changedProfile)->key, true);
  }
  if (prefInt(parts_.prefs, pref_key::ColorManagement) < 1) {
    // Empty data also makes checkOrCreateProfile() refuse to build new maps for embedded profiles
    // while colour management is off.
    displayProfileData_.clear();
    return;
  }
  displayProfileData_ = readDisplayProfile(displayProfileLabel_);
  if (displayProfileData_.size() <= kSmallestProfile) {
    if (prefInt(parts_.prefs, pref_key::CMWarnOnBadDisplayProfiles) > 0 && colourMessage)
      colourMessage(QMessageBox::Information, QStringLiteral("Color profile problem"),
                    QStringLiteral("Cannot load color profile from %1:<br/><b>Non-existent or non-readable "
                                   "file.</b><p>Display color management turned off")
                        .arg(displayProfileLabel_));
    if (scene) scene->clearColorGradingMap(QString(), true);
    qDebug() << "Display profile data is too small, returning";
    return;
  }
  const QString displayKey = kmo_displayKey(displayProfileData_);
  const int rawProfile = prefClamped(parts_.prefs, pref_key::RAWInternalProfile);
  int errors = 0;
  if (prefInt(parts_.prefs, pref_key::LegacyColordataInit) < 1) {
    QList<profiles_item_t> items = kmo_gradingBuildList(
        regenerate, rawProfile, displayProfileData_, displayKey,
        parts_.gui.viewGrid ? parts_.gui.viewGrid->sharedBlock.colorTransform.get() : nullptr);
    qDebug() << "Modern build profiles for itemcount=" << items.size() << "regenerate=" << regenerate
             << "RAW profile ID" << rawProfile;
    // The preloaded maps are handed over once: the exchange leaves the member null, so a later
    // call does not meet maps prepared for an earlier display profile.
    if (storedMaps_) std::exchange(storedMaps_, nullptr)->handTo(items);
    kmo_loadOrBuildAll(items);
    int created = 0;
    for (const profiles_item_t& item : items) {
      // The states are bit flags, counted separately. With three items, one failed and two built,
      // `errors` is 1 and `created` is 2: the two good maps are set below, then the error branch
      // at the end clears them again.
      if (item.state & profiles_item_t::Failed) ++errors;
      if (item.state & profiles_item_t::Built) ++created;
    }
    advance(progress);
    qDebug() << "End of profiles build errcnt=" << errors << "created CNT" << created;
    // True only when at least one item succeeded; an empty list fails too, as 0 is not below 0.
    // The GL context is made current once around the loop, and setColorGradingMap() gets false
    // here, while the callers that have not made it current pass true.
    if (errors < items.size() && scene && scene->glWidget) {
      scene->glWidget->makeCurrent();
      for (const profiles_item_t& item : items)
        if (!(item.state & profiles_item_t::Failed) && item.result && item.profileName)
          scene->setColorGradingMap(item.result, *item.profileName, false);
      scene->glWidget->doneCurrent();
    }
    advance(progress);
    // This decides who disposes of the map buffers, and has to follow the loop that uses them. If
    // a map was built, the items go to the saves object and their results are left alone here; if
    // all came from storage or failed, the results are deleted at once.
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
    // On the legacy road profiles 0 and 1 are made only on regeneration, while a raw profile above
    // 1 is made on each call. Regenerating with raw profile 3 handles 0, 1 and 3, and each failure
    // adds 1 to `errors`; raw profile 1 without regeneration does nothing.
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
  if (errors > 0) {
    if (prefInt(parts_.prefs, pref_key::CMWarnOnBadDisplayProfiles) > 0) {
      // The progress dialog is hidden first, because the default message box blocks until it is
      // dismissed.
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

int KMO_ColourProfiles::makeSingleDisplayProfile(int index, const QString& displayKey,
                                                 const QByteArray& displayProfile) {
  KMO_Scene* scene = primaryScene(parts_.gui);
  if (!scene) return 1;
  const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
  profiles_item_t item;
  item.index = index;
  item.displayKey = displayKey;
  item.profileName = &space->key;
  // The item serves only to form the file path, from the display key and the profile. The same
  // path is used for loading here and saving below, so a map built once is found the next time.
  // Returns 0 on success and 1 on failure, which the caller sums.
  if (std::unique_ptr<transform_buf_t> stored{kmo_loadGradingMapFile(item.pngPath())}) {
    scene->setColorGradingMap(stored.get(), space->key, true);
    qDebug() << "Color profile for ID=" << index << "loaded from stored map";
    return 0;
  }
  kmo_initIccResources();
  const QByteArray icc = loadICMFile(space->icc);
  if (icc.size() < kSmallestProfile + 1) return 1;
  std::unique_ptr<transform_buf_t> map{makeGradingBitmap(
      parts_.gui.viewGrid->sharedBlock.colorTransform.get(), displayProfile, index, icc, false)};
  if (!map) return 1;
  scene->setColorGradingMap(map.get(), space->key, true);
  // The scene has its map by now, so a folder that cannot be created costs only the stored copy,
  // and the result is still success.
  if (!kmo_makeLocalDataFolder())
    qWarning().noquote() << "Cannot create program Data folder " + kmo_localDataFolder();
  else
    kmo_saveGradingMapFile(*map, item.pngPath());
  return 0;
}

int KMO_ColourProfiles::checkOrCreateProfile(const QString& key, const QByteArray& iccProfile, bool mono) {
  KMO_Scene* scene = primaryScene(parts_.gui);
  if (!scene) return 1;
  KMO_Scene_SharedBlock& block = parts_.gui.viewGrid->sharedBlock;
  // A known key only has its time of use renewed; the profile passed in is not looked at. The key
  // must therefore identify the profile's content, or an image would be graded through another
  // profile's map. This comes before the size tests, so a known key succeeds even without display
  // data.
  if (block.gradingTextures.contains(key)) {
    block.gradingUseTimes.insert(key, QDateTime::currentMSecsSinceEpoch());
    return 0;
  }
  if (displayProfileData_.size() < kSmallestProfile + 1) return 1;
  // The limit is 8 << 20, or 8388608 bytes; a profile of exactly that size is still accepted.
  if (iccProfile.size() > kLargestEmbeddedProfile) return 1;
  // Monochrome images use their own grid. Unlike the maps of the processing profiles, this one is
  // not written to disk.
  std::unique_ptr<transform_buf_t> map{makeGradingBitmap(
      mono ? block.monochromeGrid() : block.colorTransform.get(), displayProfileData_, 1, iccProfile, mono)};
  if (!map) return 1;
  scene->setColorGradingMap(map.get(), key, true);
  return 0;
}

QByteArray KMO_ColourProfiles::loadICMFile(const QString& path) {
  QFile file(path);
  // An unreadable file gives the same empty array as an empty one; callers tell a usable profile
  // by its size.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void KMO_ColourProfiles::setSystemProfileName() {
  // This is the system's profile even while a manual one is in use. The name is kept in the member
  // because the preferences service may not exist yet.
  systemProfileName_ = kmo_systemProfileLabel(getProfileForDefaultDisplay(&parts_.window));
  if (KMO_PrefsDialogService* preferences = parts_.late.prefsService())
    preferences->setDisplayProfileName(systemProfileName_);
}

void KMO_ColourProfiles::showColourMessage(int icon, const QString& title, const QString& text) {
  QMessageBox box(QMessageBox::Icon(icon), title, text, QMessageBox::Ok, &parts_.window);
  box.setTextFormat(Qt::RichText);
  if (prefInt(parts_.prefs, pref_key::DialogsFont) > 0) box.setStyleSheet(parts_.style.dialogStyle);
  box.exec();
}

void KMO_ColourProfiles::warnAnisoFiltering() {
  qDebug() << "ANISO warn started";
  // The default handler blocks here, so the features are switched off only after the user has
  // closed the message.
  if (colourMessage)
    colourMessage(QMessageBox::Warning, QString::fromLatin1(kAnisoTitle), QString::fromLatin1(kAnisoText));
  KMO_Scene* scene = primaryScene(parts_.gui);
  if (scene) {
    parts_.gui.viewGrid->sharedBlock.gradingEnabled = false;
    scene->clearColorGradingMap(QString(), true);
  }
  // The preferences are changed whether or not a scene exists. The processor's output colour space
  // is reset as well, before any reprocessing below, so that the new result is made under the new
  // settings.
  parts_.prefs.setInt(pref_key::ColorManagement, 0);
  qDebug() << "ANISO warn: color management disabled";
  if (parts_.rawProcessor) parts_.rawProcessor->outputColorSpace = 0;
  parts_.prefs.setInt(pref_key::OnScreenUSMEnable, 0);
  parts_.late.barLayout().setupProcButtons();
  parts_.prefs.setInt(pref_key::GPUProcessing2, 0);
  emit gpuProcessingSwitchedOff();

  if (!parts_.rawProcessor || !scene) return;
  // Without a decoded image there is nothing to redraw.
  if (!parts_.rawProcessor->holdsDecodedImage()) return;
  // Only image 0 is reprocessed, and only if it holds data; for other images a fresh upload is
  // enough.
  if (parts_.rawProcessor->images[0].holdsData()) parts_.rawProcessor->reprocessFile();
  // The image is uploaded again, now without grading.
  for (QMap<int, KMO_Texture*>* map : {&scene->sharpTextures, &scene->markTextures, &scene->smoothTextures})
    invalidate_scene_cache_map(*map);
  if (scene->floatTexture) scene->floatTexture->generation = 0;
  scene->texturesValid = false;
  if (parts_.late.openingRoad()) parts_.late.openingRoad()->display().displayImage(false);
  marks_.turnUE();
  marks_.turnOE();
}

#include "moc_colour_profiles.cpp"
