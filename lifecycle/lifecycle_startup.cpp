// The deferred start-up: the part of start-up that needs a running event
// loop and a shown window. It runs as the first event of the loop, step
// after step; it stops at once when the run is to end (an unsupported
// processor, shader compile errors) or the window began closing while
// events were processed.
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QFileInfo>
#include <QGridLayout>
#include <QMainWindow>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>

#include <algorithm>

#include "app/base/shader_record.h"
#include "app/base/startup_decisions.h"
#include "folders/folders_data.h"
#include "folders/kmo_folders.h"
#include "lifecycle/lifecycle_controller.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_gi_xmp_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/prefs_dialog_service.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/raw_processor.h"
#include "render/grading_maps.h"
#include "render/kmo_scene.h"
#include "services/kmo_display_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_windows_service.h"
#include "services/layout_ports.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "vocab/feature_detector.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "widgets/kmo_splash.h"
#include "widgets/settings_bytes.h"
#include "window/image_controls.h"
#include "window/shown_file.h"

namespace {

// The number goes to QMainWindow::restoreState, which refuses a saved layout stored under another
// number and leaves the docks as they are. The completion's kStartupDockLayoutVersion reads the
// same "dockWidgets" bytes, so the two constants must stay equal.
constexpr int kDockLayoutVersion = 4;

// The names of the graphics modes in the shader error message.
const char* const kGraphicsModeNames[] = {"DirectX 9", "DirectX 9", "OpenGL 2.1+", "DirectX 11", "DirectX 9"};

const char* yesNo(bool value) { return value ? "true" : "false"; }

// An unset variable and an empty one both come out as an empty string, so the log does not tell
// them apart.
QString envValue(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

}  // namespace

// Lets the window react between two steps. User input is held back and stays queued for the main
// loop, so no click or key reaches a half-built window. On false the caller must return at once
// and pass the stop on.
bool KMO_LifecycleController::startupProcessEvents(int maxMs) {
  // A positive limit handles events until none is left or the time is up; zero or less handles
  // what is pending without a time limit.
  if (maxMs > 0)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, maxMs);
  else
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // A close delivered meanwhile has begun the shut-down: nothing more starts.
  return parts_.initialised >= 0;
}

// Runs the steps in an order they depend on: the processor test, the interface, the window's
// layout, OpenGL, color management, then the final steps. A step that answers false ends the run
// of steps here, and afterProgramInit is then never queued.
void KMO_LifecycleController::programInit(qint64 startTime) {
  if (parts_.initialised < 0) return;
  startupExitAsked_ = false;
  // This test comes before the two read-ahead calls below, so a refused processor starts neither
  // of them.
  if (!startupDiagnostics()) return;
  // The file the start-up will open is decoded while the window is set up.
  decodeStartupFileAhead();
  // The display's stored maps are read while the window and GL are set up.
  parts_.display.preloadDisplayProfiles();
  // One settings object serves the interface, window and final steps. It dies with this method, so
  // the delayed restore slots open their own.
  KMO_Settings lastUsed("LastUsed");
  // The || keeps startupWindowState from running once startupInterface has answered false.
  if (!startupInterface(lastUsed) || !startupWindowState(lastUsed)) return;
  // OpenGL precedes color management because that step uses the progress dialog the scene may have
  // made and runs a test on the scene.
  if (!startupOpenGL()) return;
  startupColorManagement();
  if (!startupFinalSteps(lastUsed)) return;

  // Without start-up options the history flag is false. When the options do run, a close that
  // began meanwhile is caught by the check below.
  const bool startupsHistory = runStartupOptions_ ? execStartupOptions() : false;
  if (parts_.initialised < 0) return;
  // The raw processors' tiles become textures of the scenes' context.
  if (parts_.gui.viewGrid)
    for (KMO_RawProcessor* processor : {parts_.late.rawProcessor(), parts_.gui.viewGrid->rawProcessor.get()})
      if (processor) processor->setMaxTileSide(parts_.gui.viewGrid->caps.maxTextureSize);
  // The display's settings are made: the start-up file, when decoded by
  // now, is processed on a worker while the start-up ends and its open
  // begins.
  if (!runStartupOptions_ && !startupsHistory && !startupPath_.isEmpty())
    emit wantStartupFilePrepared(QFileInfo(startupPath_).absoluteFilePath());
  startupLog(startupsHistory ? "STARTUP: Starting afterProgramInit/Startups history= true"
                             : "STARTUP: Starting afterProgramInit/Startups history= false");
  // Queued, so the completion runs from the event loop after this method has returned. Both values
  // are captured by copy, as the locals are gone by then; with this as context object, Qt drops
  // the call if the controller is destroyed first.
  QMetaObject::invokeMethod(
      this, [this, startupsHistory, startTime] { afterProgramInit(startupsHistory, startTime); },
      Qt::QueuedConnection);
}

// Asks for the decoding of the start-up file before the window is ready. Start-up options switch
// it off, as they do the later wantStartupFilePrepared. Both signals carry the absolute path, so
// they name the file in the same form.
void KMO_LifecycleController::decodeStartupFileAhead() {
  if (runStartupOptions_ || startupPath_.isEmpty()) return;
  // A processor the program refuses decodes nothing.
  if (!cpuFeatures.HW_SSE3) return;
  const QString path = QFileInfo(startupPath_).absoluteFilePath();
  // The last path asked for is remembered, so a second call with the same file emits nothing.
  if (path == decodeAsked_) return;
  decodeAsked_ = path;
  emit wantStartupFileDecoded(path);
}

// Logs the scaling set-up and tests the processor. False means SSE3 is missing and the run is to
// end.
bool KMO_LifecycleController::startupDiagnostics() {
  // Without an application object the scaling and dpi lines are left out; the processor test below
  // runs either way.
  if (QCoreApplication::instance()) {
    qDebug() << "Application flags"
             << "AA_Use96Dpi:" << yesNo(QCoreApplication::testAttribute(Qt::AA_Use96Dpi))
             << "AA_EnableHighDpiScaling:" << yesNo(QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling))
             << "AA_DisableHighDpiScaling" << yesNo(QCoreApplication::testAttribute(Qt::AA_DisableHighDpiScaling));
    qDebug() << "Application environment"
             << "QT_AUTO_SCREEN_SCALE_FACTOR:" << envValue("QT_AUTO_SCREEN_SCALE_FACTOR")
             << "QT_SCALE_FACTOR:" << envValue("QT_SCALE_FACTOR")
             << "QT_SCREEN_SCALE_FACTORS:" << envValue("QT_SCREEN_SCALE_FACTORS")
             << "QT_ENABLE_HIGHDPI_SCALING:" << envValue("QT_ENABLE_HIGHDPI_SCALING")
             << "QT_SCALE_FACTOR_ROUNDING_POLICY:" << envValue("QT_SCALE_FACTOR_ROUNDING_POLICY");
    // The pairs joined by "x" are not width and height: the first is the pixel ratio as a fraction
    // and as a whole number, the second the logical and the physical dpi, both horizontal.
    qDebug() << "Main Window dpr:" << parts_.window.devicePixelRatioF() << "x"
             << parts_.window.devicePixelRatio() << "dpi:" << parts_.window.logicalDpiX() << "x"
             << parts_.window.physicalDpiX();
  }
  startupLog("STARTUP: ProgramInit started");
  checkCPU();
  // Without SSE3 the run is over: the message was shown and exit code 1 asked.
  if (!cpuFeatures.HW_SSE3) {
    startupExitAsked_ = true;
    return false;
  }
  qDebug() << "CPU features support" << yesNo(isAVX2()) << yesNo(isFC16());
  return true;
}

// Applies preferences and style to parts that exist before OpenGL is set up. It answers false in
// one case: the window began closing while the duplicate shortcuts were being dealt with.
bool KMO_LifecycleController::startupInterface(KMO_Settings& lastUsed) {
  parts_.windows.setMultiwindowMode(0, false);
  // Only the program's own application object (not a test's) takes it.
  if (qApp && qApp->inherits("KMO_App"))
    QApplication::setWheelScrollLines(prefClamped(parts_.prefs, pref_key::WheelScrollLines));

  if (parts_.thumbnailData && parts_.thumbnailData->decoder) {
    KMO_MetadataDecoder& decoder = *parts_.thumbnailData->decoder;
    const QString iconColor = parts_.style.styleTable.value(QStringLiteral("filmstripIconColor"));
    const QString fontColor = parts_.style.styleTable.value(QStringLiteral("filmstripIconFontColor"));
    // The icons are made anew when either color differs from the decoder's; with both equal the
    // existing icons stay. A color missing from the style table reads as an empty string.
    if (iconColor != decoder.signColor || fontColor != decoder.fontColor) {
      decoder.signColor = iconColor;
      decoder.fontColor = fontColor;
      decoder.setIcons();
    }
  }

  // The result maps a key to the names of the actions that share it; which actions count depends
  // on the feature set. An empty map skips the question.
  const QMap<QString, QStringList> duplicates =
      parts_.keyact.shortcuts.findDuplicateKeys(parts_.late.featureSet());
  if (!duplicates.isEmpty()) {
    QWidget* splash = parts_.late.splash();
    // The splash is hidden first so that it cannot cover the question.
    if (splash && splash->isVisible()) splash->hide();
    QString text = QStringLiteral("Duplicate shortcuts assignment found:<p>");
    // A key Ctrl+G shared by actions A and B gives the line "Ctrl+G assigned to: A, B". Both
    // values go into one arg call, which fills them in a single pass, so a percent sign within a
    // key is not taken for a placeholder.
    for (auto it = duplicates.cbegin(); it != duplicates.cend(); ++it)
      text += QStringLiteral("<b>%1</b> assigned to: %2<br>").arg(it.key(), it.value().join(QStringLiteral(", ")));
    text += QStringLiteral(
        "<p>Do you want to run keyboard shortcut editor to fix this?<p>If not, conflicting shortcut will be "
        "ignored.");
    // With no prompts object nothing is asked, and the start-up goes on with the duplicates in
    // place.
    if (startupPrompts && startupPrompts->askYesNo(QStringLiteral("Duplicate shortcut assignments"), text))
      parts_.prefsService->showKeyboardEditor();
    // The question and the editor can stay open for long; a close that began meanwhile ends the
    // start-up here.
    if (parts_.initialised < 0) return false;
  }

  // The last argument is true when the folders panel is to stay closed at start. This comes before
  // startupWindowState, which restores the dock layout.
  parts_.gui.loadVisibility(lastUsed, QStringLiteral("dockWidgetsVisibility"),
                            prefInt(parts_.prefs, pref_key::DisableFoldersOnStart) > 0);
  parts_.late.evaluateScreenRetina();
  // The retina state was just worked out once; from here on it is worked out again when a screen
  // is resized, added or removed, or its work area changes. The number the signals carry is not
  // needed.
  if (QDesktopWidget* desktop = parts_.late.desktop()) {
    connect(desktop, &QDesktopWidget::resized, this, [this](int) { parts_.late.evaluateScreenRetina(); });
    connect(desktop, &QDesktopWidget::screenCountChanged, this,
            [this](int) { parts_.late.evaluateScreenRetina(); });
    connect(desktop, &QDesktopWidget::workAreaResized, this,
            [this](int) { parts_.late.evaluateScreenRetina(); });
  }
  if (parts_.thumbnailData && parts_.thumbnailData->decoder) {
    KMO_MetadataCache& cache = parts_.thumbnailData->decoder->metadataCache();
    // Both limits change under the cache's own lock, so code that takes the same lock sees either
    // the old pair or the new one.
    QMutexLocker lock(&cache.lock);
    // The preference counts megabytes and the budget kilobytes: a setting of 200 becomes 204800.
    cache.budgetKB = prefClamped(parts_.prefs, pref_key::ThumbnailCacheSize2) * 1024;
    cache.maxEntries = prefClamped(parts_.prefs, pref_key::MetadataCacheSize);
  }
  if (prefInt(parts_.prefs, pref_key::ExtraDebug) > 0)
    qDebug() << "running setStatusBarVisibility() at program init";
  parts_.late.barLayout().setStatusBarVisibility();
  // With XMP switched off the window is hidden and its action disabled too, so the action cannot
  // bring the window back. An action missing from the map comes back as null and is skipped.
  if (prefInt(parts_.prefs, pref_key::UseXMP) < 1) {
    if (parts_.gui.xmpWindow) parts_.gui.xmpWindow->setManualVisible(false);
    if (QAction* xmp = parts_.keyact.action_map.value(QStringLiteral("Window_XMP"))) xmp->setEnabled(false);
  }
  parts_.imageControls.disableSingleFileProcessingActions();
  qDebug() << "Another geometry check" << parts_.window.normalGeometry();
  return true;
}

// Restores the window in one of three ways, the later parts by timer. Counted from here, the dock
// state comes at about 0 ms for full screen, at 400 for maximized and at once for a normal window.
// Floating panels follow 300 ms after the first two, or at 200 ms for a normal window, and are
// placed a second time 300 ms later.
bool KMO_LifecycleController::startupWindowState(KMO_Settings& lastUsed) {
  // Full screen is tested first, so it wins when both flags are stored.
  if (lastUsed.value(QStringLiteral("MainWindowFullscreen")).toBool()) {
    // Once the window is shown: full screen, then the remembered state.
    QTimer::singleShot(0, this, [this] {
      emit wantFullScreen();
      restoreStateSlot();
    });
  } else if (lastUsed.value(QStringLiteral("MainWindowMaximized")).toBool()) {
    // QMainWindow fits the docks into the size it has when the state is restored. The delay gives
    // the window time to reach its maximized size first.
    parts_.window.showMaximized();
    QTimer::singleShot(300, this, [this] { parts_.late.barLayout().setStatusBarVisibility(); });
    QTimer::singleShot(400, this, &KMO_LifecycleController::restoreStateSlot);
  } else {
    // The normal window needs no wait: its state is restored here directly, and just the floating
    // panels are left to a timer.
    parts_.window.restoreState(readSettingsBytes(lastUsed, QStringLiteral("dockWidgets")),
                               kDockLayoutVersion);
    if (parts_.gui.foldersWindow && parts_.gui.foldersWindow->splitter)
      parts_.gui.foldersWindow->splitter->restoreState(
          readSettingsBytes(lastUsed, QStringLiteral("foldersSplitterSettings")));
    QTimer::singleShot(200, this, &KMO_LifecycleController::restorePanelsSlot);
  }
  // The timers set above fire whenever events are processed, here or during a later step, so their
  // slots must not rely on programInit having finished.
  return startupProcessEvents(1);
}

// Shows the errors, drops the progress dialog and asks the program to end. It answers false in
// every case, so startupOpenGL can return its result directly.
bool KMO_LifecycleController::failGraphicsStart(const QStringList& errors) {
  // The clamp keeps the index within the five names: a mode of 7 reads entry 4, a mode of -1 entry
  // 0.
  const int mode = std::clamp(parts_.graphicsMode, 0, 4);
  const QString message =
      QStringLiteral(
          "<b><font color=red>GPU shader compile error.</font></b><p>Your computer probably does not support %1, "
          "or you need to update graphics drivers<p>Please report problem with message text (below) attached, "
          "use Save/Copy buttons to save message text<p>Kelmora will exit after this window closed")
          .arg(QString::fromLatin1(kGraphicsModeNames[mode]));
  // Without a prompts object the message is skipped, but the run still ends.
  if (startupPrompts)
    startupPrompts->showShaderErrors(errors.join(QStringLiteral("\r\n")),
                                     QStringLiteral("Kelmora: OpenGL compile error"), message);
  delete startupProgress_;
  startupProgress_ = nullptr;
  // The run is over: nothing more may start on graphics that cannot draw.
  startupExitAsked_ = true;
  // exit asks the event loop to stop and then returns, so the flag and the false result are what
  // keep the remaining steps from running.
  QCoreApplication::exit(1);
  return false;
}

// Sets up the scene's shaders and fits the GPU preferences to what the graphics offer. Without a
// scene it answers true, and the start-up goes on without this step.
bool KMO_LifecycleController::startupOpenGL() {
  startupLog("STARTUP: OpenGL init started");
  KMO_Scene* scene = parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return true;
  // A preference below 1 means no progress display: zero steps, and no place for initGL to leave a
  // dialog.
  const bool lateProgress = prefInt(parts_.prefs, pref_key::StartupProgressDisplay) < 1;
  int progressSteps = 1;
  if (lateProgress) {
    qDebug() << "Startup progress display disabled";
    progressSteps = 0;
  } else if (parts_.late.splash()) {
    // The splash makes way for the progress display. With the display off it stays, and
    // startupFinalSteps hides it.
    parts_.late.splash()->hide();
  }
  QOpenGLWidget* glWidget = parts_.gui.viewGrid->glWidget(-1);
  // A QOpenGLWidget has no context before it is initialised, which is why this step needs a window
  // already shown.
  const bool contextValid = glWidget && glWidget->context() && glWidget->context()->isValid();
  qDebug() << "OpenGL context validity:" << yesNo(contextValid);
  // Without a context nothing can be drawn, and every GL call would go
  // through functions that were never resolved.
  if (!contextValid) return failGraphicsStart({QStringLiteral("No OpenGL context could be made for the image view")});
  // The image windows' contexts share their textures through the program's
  // share context.
  QOpenGLContext* share = QOpenGLContext::globalShareContext();
  // This is logged for information; no later decision here depends on it.
  qDebug() << "OpenGL contexts shared:"
           << yesNo(share && share->isValid() && QOpenGLContext::areSharing(glWidget->context(), share));

  // The stored value is read together with its stamp and the graphics mode. The resulting mask
  // goes into initGL, and the mask after the set-up is compared with the record below.
  const shader_record_t record =
      decodeShaderRecord(prefInt(parts_.prefs, pref_key::ShaderDisableVer2),
                         prefInt(parts_.prefs, pref_key::ShaderDisable2), parts_.graphicsMode);
  // Cleared first because initGL may be given its address to fill. startupColorManagement makes
  // the last use of the dialog and deletes it; on an error failGraphicsStart does.
  startupProgress_ = nullptr;
  const QStringList errors =
      scene->initGL(true, record.mask, parts_.gui.viewGrid->funcs, true,
                    prefInt(parts_.prefs, pref_key::SaveCompiledShaders) > 0, progressSteps, lateProgress,
                    lateProgress ? nullptr : &startupProgress_, parts_.late.splash(), &parts_.window);
  const unsigned failed = scene->getShaderMask();
  // Value and stamp are written as a pair and saved at once. The compile errors are acted on
  // further down, so the record is kept even when this start fails.
  if (shouldWriteShaderRecord(record, failed)) {
    parts_.prefs.setInt(pref_key::ShaderDisable2, encodeShaderRecord(failed, parts_.graphicsMode));
    parts_.prefs.setInt(pref_key::ShaderDisableVer2, kShaderRecordStamp);
    parts_.prefs.savePrefs();
  }
  parts_.gui.viewGrid->selectShader(
      prefClamped(parts_.prefs, pref_key::ResampleMode), prefClamped(parts_.prefs, pref_key::DownsampleMode),
      parts_.display.displayControls().focusPeaking(), prefClamped(parts_.prefs, pref_key::FPMode));
  // The bitwise and drops the modes the shaders do not offer: a stored 3 with capability bits 5
  // becomes 1.
  parts_.prefs.setInt(pref_key::FPMode, prefInt(parts_.prefs, pref_key::FPMode) & scene->getShaderCaps());
  KMO_PrefsDialogService* preferences = parts_.prefsService;
  if (preferences) {
    preferences->setGraphicsCaps(scene->getShaderCaps(), parts_.gui.viewGrid->caps.frameBuffers,
                                 parts_.gui.viewGrid->caps.versionString);
    const bool programBinaries = opengl_load_save_funcs_t::offeredBy(
        glWidget ? glWidget->context() : nullptr, parts_.gui.viewGrid->caps.extensionFlags);
    preferences->setGraphicsFeatures(programBinaries, parts_.gui.viewGrid->caps.desktopGL,
                                     parts_.gui.viewGrid->caps.floatTextures);
  }

  const bool good = KMO_Scene::goodForDefaultGPUProcessing(parts_.gui.viewGrid->caps.versionString);
  // The list holds key and value pairs and may be empty, which changes nothing. It is applied
  // before the downgrade below, so on unsuitable graphics the downgrade has the last word.
  for (const pref_value_t& value :
       firstRunGpuDefaults(parts_.late.loadReport(), prefInt(parts_.prefs, pref_key::ResampleAdvancedLimit),
                           parts_.graphicsMode, isFC16(), good))
    parts_.prefs.setInt(pref_key_t(QString::fromLatin1(value.key)), value.value);
  // An override of 1 or more keeps the GPU settings even on graphics judged unsuitable.
  if ((badGPU(parts_.gui.viewGrid->caps.versionString) || badGraphicsModel()) &&
      prefInt(parts_.prefs, pref_key::GPUCompatibilityOverride) < 1) {
    parts_.prefs.GPUDowngrade();
    qDebug() << "GPU setting downgraded due to incompatibility";
  }

  // Tested this late so that the shader record, the preference dialog's data and the GPU settings
  // are up to date before the run ends.
  if (!errors.isEmpty()) return failGraphicsStart(errors);
  startupLog("OpenGL init finished");
  scene->setColorGradingMap(parts_.gui.viewGrid->sharedBlock.colorTransform.get(), QStringLiteral("zero"),
                            true);
  return true;
}

// Sets the profiles for raw processing, display and thumbnails, then publishes them. Switched off,
// it sets the raw profile to 0 and turns grading off, yet still publishes, so readers find a value
// in both cases.
void KMO_LifecycleController::startupColorManagement() {
  KMO_Scene* scene = parts_.gui.viewGrid ? parts_.gui.viewGrid->scene(-1) : nullptr;
  const qint32 colorManagement = prefInt(parts_.prefs, pref_key::ColorManagement);
  if (colorManagement < 1) {
    qDebug() << "NO color management setup";
    setInternalRawProfile(0);
    if (parts_.gui.viewGrid) parts_.gui.viewGrid->sharedBlock.gradingEnabled = false;
  } else {
    qDebug() << "Entering color management setup";
    setInternalRawProfile(prefClamped(parts_.prefs, pref_key::RAWInternalProfile));
    // The progress dialog is passed on when the display is enabled and may be null even then.
    parts_.display.makeDisplayProfiles(
        true, -1, prefInt(parts_.prefs, pref_key::StartupProgressDisplay) > 0 ? startupProgress_ : nullptr);
    // publishDisplayColorManagement reads this flag, so it must be set before that call.
    if (parts_.gui.viewGrid) parts_.gui.viewGrid->sharedBlock.gradingEnabled = true;
    qDebug() << "Finishing color management setup with setting=" << colorManagement;
  }
  // The test runs when at least one of color management, on-screen sharpening or GPU processing is
  // on.
  if (scene && (colorManagement > 0 || prefInt(parts_.prefs, pref_key::OnScreenUSMEnable) > 0 ||
                prefInt(parts_.prefs, pref_key::GPUProcessing2) > 0))
    scene->executeAnisoTest();

  // The preference counts from 1, with 0 for off, while the profile table counts from 0. A value
  // of 3 gives index 2 and loads that profile's file; a value of 1 gives index 0 and an empty
  // source.
  const qint32 thumbnailProfile = prefInt(parts_.prefs, pref_key::CMProfileForThumbnails);
  int index = 0;
  if (colorManagement > 0 && thumbnailProfile > 0) {
    index = thumbnailProfile - 1;
    const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
    const QByteArray source =
        thumbnailProfile >= 2 && space ? parts_.display.profileFileData(space->icc) : QByteArray();
    // Without the display's profile no thumbnail transform can be made:
    // the thumbnails then stay as decoded.
    if (parts_.thumbnailData && parts_.thumbnailData->decoder &&
        !parts_.display.displayProfileData().isEmpty())
      parts_.thumbnailData->decoder->setThumbnailColorProfile(index, source,
                                                              parts_.display.displayProfileData());
  }
  // With color management off the index is still 0 here, even when a thumbnail profile is chosen.
  publishColorData(thumbnailProfile > 0 ? index : 0);
  startupLog("STARTUP: Color management inited");
  publishDisplayColorManagement();
  // The dialog has served its last step. Deleting a null pointer does nothing, so the start
  // without a progress display needs no test.
  delete startupProgress_;
  startupProgress_ = nullptr;
}

// Builds the conversion data for the given profile index and stores it under GP_CONVERSION.
// Whether colors are managed is read from the preference here, not passed in.
void KMO_LifecycleController::publishColorData(int thumbnailProfile) {
  KMO_RuntimeConfig::instance().set(
      GP_CONVERSION, KMO_GlobalParamsItem(LAB2RGB_data_t::getLabAndFloatConversionData(
                         thumbnailProfile, prefInt(parts_.prefs, pref_key::ColorManagement) > 0, true)));
}

// Publishes 1 or 0 according to the grading flag, with the display profile's bytes and their key
// if there is a profile. Managed without a profile gives 1 with no bytes; no view grid gives 0.
void KMO_LifecycleController::publishDisplayColorManagement() {
  const bool managed = parts_.gui.viewGrid ? parts_.gui.viewGrid->sharedBlock.gradingEnabled : false;
  KMO_GlobalParamsItem item(managed ? 1 : 0);
  if (managed && !parts_.display.displayProfileData().isEmpty()) {
    item.bytes = parts_.display.displayProfileData();
    // The key is made from the same bytes that are published, so the two always match.
    item.text = kmo_displayKey(parts_.display.displayProfileData());
  }
  KMO_RuntimeConfig::instance().publish(GP_DISPLAY_COLOR_MANAGEMENT, item);
}

// Gives the main processor and the view grid's processor the same output color space; either may
// be absent.
void KMO_LifecycleController::setInternalRawProfile(int index) {
  for (KMO_RawProcessor* processor :
       {parts_.late.rawProcessor(), parts_.gui.viewGrid ? parts_.gui.viewGrid->rawProcessor.get() : nullptr})
    if (processor) processor->outputColorSpace = index;
}

// Restores what the last run left and marks the start-up as done. False means that the window
// began closing, either while events were processed or during the global folders check.
bool KMO_LifecycleController::startupFinalSteps(KMO_Settings& lastUsed) {
  parts_.late.barLayout().setupProcButtons();
  // The cast gives null for a missing splash or another kind of widget. The layout is activated
  // before adjustSize so that the new size has room for the button just shown.
  if (auto* splashWindow = qobject_cast<KMO_splash*>(parts_.late.splash())) {
    if (splashWindow->isVisible()) splashWindow->hide();
    if (splashWindow->dismissButton) splashWindow->dismissButton->setVisible(true);
    if (splashWindow->layout) splashWindow->layout->activate();
    splashWindow->adjustSize();
    splashWindow->setpix(splashWindow->palette());
  }
  // A date of 0 or less means that no search is recorded, so a full one is asked for; otherwise
  // the programs are checked if the preference wants it.
  if (prefInt(parts_.prefs, pref_key::ProgramsSearchDate) <= 0)
    emit wantExternalProgramsSearched();
  else if (prefInt(parts_.prefs, pref_key::ExtProgCheckStart) > 0)
    emit wantExternalProgramsChecked();
  // Pending events are handled now, so a close that is waiting stops the start-up before the last
  // state is restored.
  if (!startupProcessEvents(0)) return false;
  startupLog("STARTUP: Final steps");

  if (prefInt(parts_.prefs, pref_key::GlobalFoldersCheckStart) > 0) {
    checkGlobalFolders();
    if (parts_.initialised < 0) return false;
  }
  if (prefInt(parts_.prefs, pref_key::RestoreViewSettings) > 0) {
    restoreViewSettings(lastUsed);
    startupLog("STARTUP: View settings restored");
  }
  // When the preference is 1 or more, or no index is stored, the remembered index is left
  // untouched.
  if (prefInt(parts_.prefs, pref_key::DefaultFileView) < 1 &&
      lastUsed.contains(QStringLiteral("lastImageIndex")))
    parts_.shownFile.rememberedImageIndex() = lastUsed.value(QStringLiteral("lastImageIndex"), -1).toInt();
  if (lastUsed.contains(QStringLiteral("BenchmarkSettings")))
    parts_.images.restoreBenchmarkSettings(lastUsed.value(QStringLiteral("BenchmarkSettings")).toUInt());
  if (lastUsed.value(QStringLiteral("AllPanelsHidden")).toBool() &&
      prefInt(parts_.prefs, pref_key::RestoreHiddenPanelsState) > 0) {
    // setChecked emits toggled but not triggered, so the mark alone does not stand for a user's
    // choice; the hiding is asked for by the signal below.
    if (QAction* hideAll = parts_.keyact.action_map.value(QStringLiteral("HideAll")))
      hideAll->setChecked(true);
    emit wantAllWindowsHidden();
  }
  if (parts_.foldersData) {
    // A preference of 1 or more starts with the whole tree and leaves the stored filter unused.
    if (prefInt(parts_.prefs, pref_key::ResetFoldersFiltering) < 1) {
      const QString filter = lastUsed.value(QStringLiteral("FoldersPathFilter")).toString();
      // The bar shows only a limit the tree holds: a folder gone since
      // the last run gives none.
      if (!filter.isEmpty() && parts_.foldersData->restoreFoldersTreeLimit(filter))
        emit foldersFilteringRestored(true, filter);
    }
    parts_.foldersData->setRootFolder(true);
    // Signals are let through after the root is set. Qt drops what a blocked object emits and does
    // not deliver it later, whereas foldersFilteringRestored comes from this controller and is not
    // held back by that block.
    parts_.foldersData->blockSignals(false);
  }
  // Set after the last point at which this step can still stop.
  parts_.late.setStartupState(1);
  parts_.imageControls.checkUSMPossible();
  // This reads GPU preferences and capabilities that startupOpenGL may have changed or filled in,
  // so it must come after that step.
  parts_.images.setGPURendering(GPURenderingPossible());
  parts_.late.changeMainScreenRetina();
  return true;
}
