// The deferred start-up: the part of start-up that needs a running event
// loop and a shown window. It runs as the first event of the loop, step
// after step; it stops at once when the run is to end (an unsupported
// processor, shader compile errors) or the window began closing while
// events were processed.
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QDesktopWidget>
#include <QGridLayout>
#include <QMessageBox>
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
#include "app/kmo_app.h"
#include "app/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "app/settings_bytes.h"
#include "fileops/fileops_controller.h"
#include "folders/folders_data.h"
#include "folders/kmo_folders.h"
#include "mainwindow/kmo_scroll_dialog.h"
#include "mainwindow/kmo_splash.h"
#include "metadata/kmo_metadata_cache.h"
#include "metadata/kmo_metadata_decoder.h"
#include "metadata/kmo_runtime_config.h"
#include "panels/kmo_gi_xmp_window.h"
#include "prefs/kmo_prefs_dialog.h"
#include "processing/base/lab2rgb_data.h"
#include "processing/raw_processor.h"
#include "render/grading_maps.h"
#include "render/kmo_scene.h"
#include "thumbnails/thumbnail_data.h"
#include "views/base/kmo_display_controls.h"
#include "views/kmo_view_grid.h"
#include "vocab/feature_detector.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_values.h"
#include "views/display_controller.h"
#include "views/windows_controller.h"
#include "vocab/pref_keys.h"

namespace {

// QMainWindow::restoreState applies a saved layout only when this number equals the one it was
// saved with; on a mismatch it returns false and leaves the docks as they are. The completion of
// the start-up restores the same "dockWidgets" entry with its own constant, so the two must change
// together.
constexpr int kDockLayoutVersion = 4;

// The names of the graphics modes in the shader error message.
const char* const kGraphicsModeNames[] = {"DirectX 9", "DirectX 9", "OpenGL 2.1+", "DirectX 11", "DirectX 9"};

const char* yesNo(bool value) { return value ? "true" : "false"; }

// An unset variable comes back as an empty string, so the log can't tell it from one set to
// nothing.
QString envValue(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

}  // namespace

// The callers test each prompt before calling it, so either may be left empty: without askYesNo
// the answer counts as No, and without showShaderErrors the failed graphics start goes straight on
// to the exit.
KMO_MainWindow::startup_prompts_t KMO_MainWindow::defaultStartupPrompts() {
  startup_prompts_t prompts;
  prompts.askYesNo = [](const QString& title, const QString& text) {
    // Anything but Yes, closing the box included, counts as No.
    return QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
  };
  prompts.showShaderErrors = [](const QString& errors, const QString& title, const QString& message) {
    // This is null when no window of the program is active; the dialog then opens without a
    // parent.
    QWidget* parent = QApplication::activeWindow();
    KMO_ScrollDialog dialog(errors, title, message, parent, true, true, 500, 300);
    // Blocks until the dialog is closed, so the error text can be read and saved before the caller
    // ends the run.
    dialog.exec();
  };
  return prompts;
}

// Lets pending events run between two steps and tells whether start-up may go on. Clicks and key
// presses are held back, not lost: they stay queued until the normal loop takes them. A positive
// maxMs limits the time spent, while 0 handles what is pending without a limit.
bool KMO_MainWindow::startupProcessEvents(int maxMs) {
  if (maxMs > 0)
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, maxMs);
  else
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // A close delivered meanwhile has begun the shut-down: nothing more starts.
  return initialised >= 0;
}

// The order of the steps matters. The graphics step gives colour management its scene and the
// progress dialog that it deletes, and the final steps read the graphics capabilities and then
// mark the window as initialised. Each step that returns false ends the sequence, and
// afterProgramInit is then never queued from here.
void KMO_MainWindow::programInit(qint64 startTime) {
  if (initialised < 0) return;
  startupExitAsked_ = false;
  if (!startupDiagnostics()) return;
  KMO_Settings lastUsed("LastUsed");
  if (!startupInterface(lastUsed) || !startupWindowState(lastUsed)) return;
  if (!startupOpenGL()) return;
  startupColorManagement();
  if (!startupFinalSteps(lastUsed)) return;

  // True means that the path to open came from the start-up preferences and not from the user.
  // afterProgramInit needs the difference, because startupPath is filled in both cases.
  const bool startupsHistory = runStartupOptions ? execStartupOptions() : false;
  if (initialised < 0) return;
  // The raw processors' tiles become textures of the scenes' context.
  if (gui.viewGrid)
    for (KMO_RawProcessor* processor : {rawProcessor.get(), gui.viewGrid->rawProcessor.get()})
      if (processor) processor->setMaxTileSide(gui.viewGrid->caps.maxTextureSize);
  startupLog(startupsHistory ? "STARTUP: Starting afterProgramInit/Startups history= true"
                             : "STARTUP: Starting afterProgramInit/Startups history= false");
  // Queued, so the completion runs only after this function has returned to the event loop. The
  // slot is found by its name and argument types at run time: renaming it or changing a type still
  // compiles, but the call then fails.
  QMetaObject::invokeMethod(this, "afterProgramInit", Qt::QueuedConnection, Q_ARG(bool, startupsHistory),
                            Q_ARG(qint64, startTime));
}

// Logs the scaling set-up and checks the processor before any other step runs. False is returned
// only for a processor without SSE3.
bool KMO_MainWindow::startupDiagnostics() {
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
    // The two dpi numbers are the logical and the physical horizontal resolution, not a width and
    // a height.
    qDebug() << "Main Window dpr:" << devicePixelRatioF() << "x" << devicePixelRatio() << "dpi:" << logicalDpiX()
             << "x" << physicalDpiX();
  }
  startupLog("STARTUP: ProgramInit started");
  checkCPU();
  // Without SSE3 the run is over: the message was shown and exit code 1 asked.
  if (!_features.HW_SSE3) {
    // initialised is not changed here, so besides the return value this flag is what marks the run
    // as ending.
    startupExitAsked_ = true;
    return false;
  }
  qDebug() << "CPU features support" << yesNo(isAVX2()) << yesNo(isFC16());
  return true;
}

// Brings preferences and style into the interface before the window state is restored. It returns
// false only when the window began closing around the question about duplicate shortcuts.
bool KMO_MainWindow::startupInterface(KMO_Settings& lastUsed) {
  windowsController_->setMultiwindowMode(0, false);
  if (KMO_App::_instance) QApplication::setWheelScrollLines(prefClamped(prefs, pref_key::WheelScrollLines));

  if (thumbnailData && thumbnailData->decoder) {
    KMO_MetadataDecoder& decoder = *thumbnailData->decoder;
    const QString iconColor = style.styleTable.value(QStringLiteral("filmstripIconColor"));
    const QString fontColor = style.styleTable.value(QStringLiteral("filmstripIconFontColor"));
    // The icons are rebuilt only when a colour differs from what the decoder holds. Both colours
    // are stored before setIcons is called, so it never meets one new and one old colour.
    if (iconColor != decoder.signColor || fontColor != decoder.fontColor) {
      decoder.signColor = iconColor;
      decoder.fontColor = fontColor;
      decoder.setIcons();
    }
  }

  // Each key sequence is mapped to the actions that claim it. An empty map skips the question
  // altogether.
  const QMap<QString, QStringList> duplicates = keyact.shortcuts.findDuplicateKeys(featureSet);
  if (!duplicates.isEmpty()) {
    // A splash left on the screen could cover the question that start-up is about to wait for.
    if (splash && splash->isVisible()) splash->hide();
    QString text = QStringLiteral("Duplicate shortcuts assignment found:<p>");
    for (auto it = duplicates.cbegin(); it != duplicates.cend(); ++it)
      text += QStringLiteral("<b>%1</b> assigned to: %2<br>").arg(it.key(), it.value().join(QStringLiteral(", ")));
    text += QStringLiteral(
        "<p>Do you want to run keyboard shortcut editor to fix this?<p>If not, conflicting shortcut will be "
        "ignored.");
    // The editor opens only on Yes. After No the start-up goes on with the shortcuts unchanged.
    if (startupPrompts.askYesNo && startupPrompts.askYesNo(QStringLiteral("Duplicate shortcut assignments"), text))
      showKeyboardEditor();
    // The question runs an event loop of its own, in which the window can be closed, so the state
    // has to be tested again before going on.
    if (initialised < 0) return false;
  }

  gui.loadVisibility(lastUsed, QStringLiteral("dockWidgetsVisibility"), prefInt(prefs, pref_key::DisableFoldersOnStart) > 0);
  // Evaluated once directly, since the signals connected below report only later changes. With
  // this as the context object the connections end together with the window.
  evaluateScreenRetina();
  if (desktop) {
    connect(desktop, &QDesktopWidget::resized, this, [this](int) { evaluateScreenRetina(); });
    connect(desktop, &QDesktopWidget::screenCountChanged, this, [this](int) { evaluateScreenRetina(); });
    connect(desktop, &QDesktopWidget::workAreaResized, this, [this](int) { evaluateScreenRetina(); });
  }
  if (thumbnailData && thumbnailData->decoder) {
    KMO_MetadataCache& cache = thumbnailData->decoder->metadataCache();
    // The lock is held to the end of this block, so that code taking the same lock never sees the
    // new memory budget beside the old entry limit.
    QMutexLocker lock(&cache.lock);
    // The factor 1024 turns the preference into the cache's KB: a setting of 512 becomes 524288.
    cache.budgetKB = prefClamped(prefs, pref_key::ThumbnailCacheSize2) * 1024;
    cache.maxEntries = prefClamped(prefs, pref_key::MetadataCacheSize);
  }
  if (prefInt(prefs, pref_key::ExtraDebug) > 0) qDebug() << "running setStatusBarVisibility() at program init";
  setStatusBarVisibility();
  // With XMP off, hiding the panel is not enough: its action is disabled too, so that it can't be
  // used to bring the panel back.
  if (prefInt(prefs, pref_key::UseXMP) < 1) {
    if (gui.xmpWindow) gui.xmpWindow->setManualVisible(false);
    if (QAction* xmp = keyact.action_map.value(QStringLiteral("Window_XMP"))) xmp->setEnabled(false);
  }
  disableSingleFileProcessingActions();
  qDebug() << "Another geometry check" << normalGeometry();
  return true;
}

// Full screen is tested first and wins when both states are stored. A maximised start restores the
// docks after about 400 ms, the floating panels about 300 ms after that and once more 300 ms
// later, so it settles at about 1000 ms. A normal start restores the docks at once and the panels
// at about 200 and 500 ms.
bool KMO_MainWindow::startupWindowState(KMO_Settings& lastUsed) {
  if (lastUsed.value(QStringLiteral("MainWindowFullscreen")).toBool()) {
    QMetaObject::invokeMethod(this, "fullScreen_startup", Qt::QueuedConnection);
  } else if (lastUsed.value(QStringLiteral("MainWindowMaximized")).toBool()) {
    // The window may take its full size only after events have been processed. The dock layout
    // therefore waits for the timer, because docks restored into the smaller window could get the
    // wrong sizes.
    showMaximized();
    QTimer::singleShot(300, this, &KMO_MainWindow::setStatusBarVisibility_slot);
    QTimer::singleShot(400, this, &KMO_MainWindow::restoreStateSlot);
  } else {
    // If nothing was stored, the bytes are empty, restoreState refuses them and the default layout
    // stays.
    restoreState(readSettingsBytes(lastUsed, QStringLiteral("dockWidgets")), kDockLayoutVersion);
    if (gui.foldersWindow && gui.foldersWindow->splitter)
      gui.foldersWindow->splitter->restoreState(readSettingsBytes(lastUsed, QStringLiteral("foldersSplitterSettings")));
    QTimer::singleShot(200, this, &KMO_MainWindow::restorePanelsSlot);
  }
  // Gives the changed window state a first chance to take effect before the graphics start, and
  // notices a close that arrives meanwhile.
  return startupProcessEvents(1);
}

// Shows the errors, drops the progress dialog and asks the event loop to end with code 1. It
// returns false in every case, so startupOpenGL can return its result directly.
bool KMO_MainWindow::failGraphicsStart(const QStringList& errors) {
  // The clamp keeps the index inside the five names: a mode of 7 is reported as entry 4, and -1 as
  // entry 0.
  const int mode = std::clamp(graphicsMode, 0, 4);
  const QString message =
      QStringLiteral(
          "<b><font color=red>GPU shader compile error.</font></b><p>Your computer probably does not support %1, "
          "or you need to update graphics drivers<p>Please report problem with message text (below) attached, "
          "use Save/Copy buttons to save message text<p>Kelmora will exit after this window closed")
          .arg(QString::fromLatin1(kGraphicsModeNames[mode]));
  if (startupPrompts.showShaderErrors)
    startupPrompts.showShaderErrors(errors.join(QStringLiteral("\r\n")),
                                    QStringLiteral("Kelmora: OpenGL compile error"), message);
  // Deleting null does nothing, so this also serves a failure that comes before a progress dialog
  // was made. The pointer is cleared so that nothing deletes the dialog twice.
  delete startupProgress_;
  startupProgress_ = nullptr;
  // The run is over: nothing more may start on graphics that cannot draw.
  startupExitAsked_ = true;
  // exit only tells the event loop to leave and then returns here, so the steps that follow must
  // still be stopped by the false result.
  QCoreApplication::exit(1);
  return false;
}

// Compiles the shaders, records which of them failed, fits the preferences to the graphics found
// and only then judges the errors. Without a scene it returns true, and start-up goes on without
// this step.
bool KMO_MainWindow::startupOpenGL() {
  startupLog("STARTUP: OpenGL init started");
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  if (!scene) return true;
  // With the progress display off, initGL gets zero steps and no place to store a dialog, and the
  // splash stays up. With it on, the splash gives way to the dialog.
  const bool lateProgress = prefInt(prefs, pref_key::StartupProgressDisplay) < 1;
  int progressSteps = 1;
  if (lateProgress) {
    qDebug() << "Startup progress display disabled";
    progressSteps = 0;
  } else if (splash) {
    splash->hide();
  }
  QOpenGLWidget* glWidget = gui.viewGrid->glWidget(-1);
  const bool contextValid = glWidget && glWidget->context() && glWidget->context()->isValid();
  qDebug() << "OpenGL context validity:" << yesNo(contextValid);
  // Without a context nothing can be drawn, and every GL call would go
  // through functions that were never resolved.
  if (!contextValid) return failGraphicsStart({QStringLiteral("No OpenGL context could be made for the image view")});

  // The record holds the shaders marked as failing in an earlier run. Its mask goes into initGL,
  // and the mask read back afterwards shows what holds now.
  const shader_record_t record =
      decodeShaderRecord(prefInt(prefs, pref_key::ShaderDisableVer2), prefInt(prefs, pref_key::ShaderDisable2), graphicsMode);
  // Cleared first, because initGL is given the address of this pointer to fill. The dialog belongs
  // to the window from then on, until startupColorManagement or failGraphicsStart deletes it.
  startupProgress_ = nullptr;
  const QStringList errors =
      scene->initGL(true, record.mask, gui.viewGrid->funcs, true, prefInt(prefs, pref_key::SaveCompiledShaders) > 0,
                    progressSteps, lateProgress, lateProgress ? nullptr : &startupProgress_, splash, this);
  const unsigned failed = scene->getShaderMask();
  // The mask and its stamp are stored as a pair and saved at once, ahead of the error check below,
  // so the record survives even when this run ends on shader errors.
  if (shouldWriteShaderRecord(record, failed)) {
    prefs.setInt(pref_key::ShaderDisable2, encodeShaderRecord(failed, graphicsMode));
    prefs.setInt(pref_key::ShaderDisableVer2, kShaderRecordStamp);
    prefs.savePrefs();
  }
  gui.viewGrid->selectShader(prefClamped(prefs, pref_key::ResampleMode), prefClamped(prefs, pref_key::DownsampleMode),
                             displayController_->displayControls().focusPeaking(), prefClamped(prefs, pref_key::FPMode));
  // Keeps only the mode bits that the scene supports: a stored 6 (binary 110) with capabilities 3
  // (binary 011) becomes 2.
  prefs.setInt(pref_key::FPMode, prefInt(prefs, pref_key::FPMode) & scene->getShaderCaps());
  // The dialog can learn the capabilities only here, after initGL has run.
  if (prefsDialog) {
    prefsDialog->setGraphicsCaps(scene->getShaderCaps(), gui.viewGrid->caps.frameBuffers,
                                 gui.viewGrid->caps.versionString);
    const bool programBinaries = openg_load_save_funcs_t::offeredBy(glWidget ? glWidget->context() : nullptr,
                                                                    gui.viewGrid->caps.extensionFlags);
    prefsDialog->setGraphicsFeatures(programBinaries, gui.viewGrid->caps.desktopGL, gui.viewGrid->caps.floatTextures);
  }

  const bool good = KMO_Scene::goodForDefaultGPUProcessing(gui.viewGrid->caps.versionString);
  // The list may be empty, and the preferences then stay as they are.
  for (const pref_value_t& value :
       firstRunGpuDefaults(loadReport, prefInt(prefs, pref_key::ResampleAdvancedLimit), graphicsMode, isFC16(), good))
    prefs.setInt(QString::fromLatin1(value.key), value.value);
  // This must follow the first-run defaults, so that a downgrade has the last word over them. A
  // GPUCompatibilityOverride of 1 or more keeps the user's settings even on graphics known as bad.
  if ((badGPU(gui.viewGrid->caps.versionString) || badGraphicsModel()) &&
      prefInt(prefs, pref_key::GPUCompatibilityOverride) < 1) {
    prefs.GPUDowngrade();
    qDebug() << "GPU setting downgraded due to incompatibility";
  }

  // A single error ends the run.
  if (!errors.isEmpty()) return failGraphicsStart(errors);
  startupLog("OpenGL init finished");
  scene->setColorGradingMap(gui.viewGrid->sharedBlock.colorTransform.get(), QStringLiteral("zero"), true);
  return true;
}

// Sets the raw profile, the display profiles and the grading switch, then publishes the results
// for code outside the window. The publishing comes last because it reads the grading switch and
// the display profile set here.
void KMO_MainWindow::startupColorManagement() {
  KMO_Scene* scene = gui.viewGrid ? gui.viewGrid->scene(-1) : nullptr;
  const qint32 colorManagement = prefInt(prefs, pref_key::ColorManagement);
  if (colorManagement < 1) {
    qDebug() << "NO color management setup";
    setInternalRawProfile(0);
    if (gui.viewGrid) gui.viewGrid->sharedBlock.gradingEnabled = false;
  } else {
    qDebug() << "Entering color management setup";
    setInternalRawProfile(prefClamped(prefs, pref_key::RAWInternalProfile));
    // The display profiles have to exist before the thumbnail part below asks for the display's
    // profile data. The progress pointer may be null here.
    displayController_->makeDisplayProfiles(
        true, -1, prefInt(prefs, pref_key::StartupProgressDisplay) > 0 ? startupProgress_ : nullptr);
    if (gui.viewGrid) gui.viewGrid->sharedBlock.gradingEnabled = true;
    qDebug() << "Finishing color management setup with setting=" << colorManagement;
  }
  // The test is run when at least one of these three features is switched on, and skipped
  // otherwise.
  if (scene && (colorManagement > 0 || prefInt(prefs, pref_key::OnScreenUSMEnable) > 0 || prefInt(prefs, pref_key::GPUProcessing2) > 0))
    scene->executeAnisoTest();

  const qint32 thumbnailProfile = prefInt(prefs, pref_key::CMProfileForThumbnails);
  int index = 0;
  if (colorManagement > 0 && thumbnailProfile > 0) {
    // The preference counts from 1, with 0 for off, while the profile table counts from 0: a
    // setting of 3 means index 2. For a setting of 1 no profile file is loaded, and the decoder
    // gets index 0 with an empty source.
    index = thumbnailProfile - 1;
    const output_colorspace_t* space = KMO_RawProcessor::profileByIndex(index);
    const QByteArray source =
        thumbnailProfile >= 2 && space ? KMO_DisplayController::loadICMFile(space->icc) : QByteArray();
    // Without the display's profile no thumbnail transform can be made:
    // the thumbnails then stay as decoded.
    const QByteArray& display = displayController_->displayProfileData();
    if (thumbnailData && thumbnailData->decoder && !display.isEmpty())
      thumbnailData->decoder->setThumbnailColorProfile(index, source, display);
  }
  // With colour management off the index was never moved from 0, so a thumbnail setting of 3
  // publishes 2 when management is on and 0 when it is off.
  publishColorData(thumbnailProfile > 0 ? index : 0);
  startupLog("STARTUP: Color management inited");
  publishDisplayColorManagement();
  // Last use of the progress dialog. Clearing the pointer keeps later code from reaching a deleted
  // object.
  delete startupProgress_;
  startupProgress_ = nullptr;
}

// The published data depends on the thumbnail profile and on the ColorManagement preference, so it
// goes stale when either changes and has to be published again.
void KMO_MainWindow::publishColorData(int thumbnailProfile) {
  KMO_RuntimeConfig::instance().set(
      GP_CONVERSION, KMO_GlobalParamsItem(LAB2RGB_data_t::getLabAndFloatConversionData(
                         thumbnailProfile, prefInt(prefs, pref_key::ColorManagement) > 0, true)));
}

// Publishes 1 or 0 and, if there is one, the display profile with a key made from its bytes. With
// management on but no profile the number is still 1 while the bytes are empty, so a reader has to
// look at both.
void KMO_MainWindow::publishDisplayColorManagement() {
  const bool managed = gui.viewGrid ? gui.viewGrid->sharedBlock.gradingEnabled : false;
  KMO_GlobalParamsItem item(managed ? 1 : 0);
  const QByteArray& display = displayController_->displayProfileData();
  if (managed && !display.isEmpty()) {
    item.bytes = display;
    item.text = kmo_displayKey(display);
  }
  KMO_RuntimeConfig::instance().publish(GP_DISPLAY_COLOR_MANAGEMENT, item);
}

// The window and the grid each have their own raw processor, and either may be missing. Both get
// the same index, so that their output stays in one colour space.
void KMO_MainWindow::setInternalRawProfile(int index) {
  for (KMO_RawProcessor* processor : {rawProcessor.get(), gui.viewGrid ? gui.viewGrid->rawProcessor.get() : nullptr})
    if (processor) processor->outputColorSpace = index;
}

// Brings back what the last run left and marks the window as ready. False means that the window
// began closing, and initialised then keeps its negative value.
bool KMO_MainWindow::startupFinalSteps(KMO_Settings& lastUsed) {
  setupProcButtons();
  // The cast gives null when there is no splash or it is a widget of another type, and the block
  // is then skipped.
  if (auto* splashWindow = qobject_cast<KMO_splash*>(splash)) {
    if (splashWindow->isVisible()) splashWindow->hide();
    if (splashWindow->dismissButton) splashWindow->dismissButton->setVisible(true);
    // The dismiss button has just been shown, so the layout is activated first: adjustSize then
    // counts the button, and setpix draws for the final size.
    if (splashWindow->layout) splashWindow->layout->activate();
    splashWindow->adjustSize();
    splashWindow->setpix(splashWindow->palette());
  }
  // Without a recorded search date the full search is queued; otherwise at most the quicker
  // presence check is. Being queued, either can run as early as the event processing just below.
  if (prefInt(prefs, pref_key::ProgramsSearchDate) <= 0)
    QMetaObject::invokeMethod(fileOpsController_, "checkForExternalPrograms", Qt::QueuedConnection);
  else if (prefInt(prefs, pref_key::ExtProgCheckStart) > 0)
    QMetaObject::invokeMethod(fileOpsController_, "checkExternalProgramsPresence", Qt::QueuedConnection);
  if (!startupProcessEvents(0)) return false;
  startupLog("STARTUP: Final steps");

  if (prefInt(prefs, pref_key::GlobalFoldersCheckStart) > 0) {
    // This may wait in a question box while the window is closed, hence the test after it.
    checkGlobalFolders();
    if (initialised < 0) return false;
  }
  if (prefInt(prefs, pref_key::RestoreViewSettings) > 0) {
    restoreViewSettings(lastUsed);
    startupLog("STARTUP: View settings restored");
  }
  if (prefInt(prefs, pref_key::DefaultFileView) < 1 && lastUsed.contains(QStringLiteral("lastImageIndex")))
    rememberedImageIndex = lastUsed.value(QStringLiteral("lastImageIndex"), -1).toInt();
  if (lastUsed.contains(QStringLiteral("BenchmarkSettings")))
    benchmarkSettings = lastUsed.value(QStringLiteral("BenchmarkSettings")).toUInt();
  if (lastUsed.value(QStringLiteral("AllPanelsHidden")).toBool() && prefInt(prefs, pref_key::RestoreHiddenPanelsState) > 0) {
    // setChecked changes the mark but does not emit triggered, so the panels are hidden by a call
    // of their own.
    if (QAction* hideAll = keyact.action_map.value(QStringLiteral("HideAll"))) hideAll->setChecked(true);
    hideAllWindows();
  }
  if (foldersData) {
    // The filter is put in place before the root folder is set, so that the tree is first built
    // with the restriction already known.
    if (prefInt(prefs, pref_key::ResetFoldersFiltering) < 1) {
      const QString filter = lastUsed.value(QStringLiteral("FoldersPathFilter")).toString();
      if (!filter.isEmpty()) {
        foldersData->restrictFoldersTree(filter);
        foldersFilteringChanged(true, filter);
      }
    }
    foldersData->setRootFolder(true);
    // Released only now: if the signals were blocked before, neither the filter nor the new root
    // reaches the listeners as a change.
    foldersData->blockSignals(false);
  }
  // This overwrites whatever value was there, so a negative one has to be caught by the returns
  // above or the mark of closing is lost.
  initialised = 1;
  checkUSMPossible();
  // The answer depends on the graphics capabilities and on preferences that startupOpenGL may have
  // lowered, so it can't be asked earlier.
  openingController_->setGPURendering(GPURenderingPossible());
  changeMainScreenRetina();
  return true;
}
