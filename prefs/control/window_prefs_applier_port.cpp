/*
 * Gives the preferences applier its hold on the main window: the live preferences, the preferences
 * dialog, and the actions that follow a change, such as flushing caches, reopening a file or
 * restyling. Simple requests go straight to a service, a cache or the controller. Wider groups of
 * settings go through ports, which are made on first use and kept in shared pointers, so repeated
 * calls give the same object. Several port getters return one object under different base types.
 * All the dialog methods go through dialog(), which needs the controller's dialog to exist.
 */
#include "prefs/control/window_prefs_applier_port.h"
#include "browse/opening/base/kmo_open_by_path.h"

#include <QAction>
#include <QListWidget>
#include <QStackedWidget>
#include <QTableView>

#include "app/base/graphics_checks.h"
#include "app/base/kmo_fontinfo.h"
#include "app/base/platform_model.h"
#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "decode/kmo_corvid_multicache.h"
#include "decode/kmo_jpeg_cache.h"
#include "folders/base/kmo_prefix_list.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "prefs/base/kmo_interface_style.h"
#include "prefs/base/style_factory.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/control/window_apply_view_ports.h"
#include "prefs/control/window_files_apply_ports.h"
#include "prefs/control/window_processing_apply_ports.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_performance.h"
#include "prefs/scripted_prefs_run.h"
#include "processing/raw_processor.h"
#include "services/kmo_browse_modes_service.h"
#include "services/kmo_display_service.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_folders_service.h"
#include "services/kmo_image_service.h"
#include "services/kmo_lifecycle_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "vocab/kmo_prefs.h"
#include "widgets/debug_log_path.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_controllers.h"
#include "window/shown_file.h"
#include "window/window_caches.h"

KMO_Prefs& KMO_WindowPrefsApplierPort::prefs() {
  return p.prefs;
}

// Follows the controller's pointer without a test, so the dialog must exist before any method that
// uses it is called. The pointer is fetched anew each time and not kept.
KMO_Prefs_Dialog& KMO_WindowPrefsApplierPort::dialog() { return *controller.dialog(); }

void KMO_WindowPrefsApplierPort::turnHotfolderOff(bool onlyIfActive) {
  if (kmo_browse_modes_service* browse = p.services.browseModes) browse->turnHotfolderOff(onlyIfActive);
}

void KMO_WindowPrefsApplierPort::turnSlideshowOff(bool onlyIfActive) {
  if (kmo_browse_modes_service* browse = p.services.browseModes) browse->turnSlideshowOff(onlyIfActive);
}

void KMO_WindowPrefsApplierPort::setSystemProfileName() {
  p.services.display->setSystemProfileName();
}

// The cancel is sent only when the dialog was visible. Calling this with the dialog closed
// therefore leaves the white balance alone.
void KMO_WindowPrefsApplierPort::closeManualWB() {
  if (p.gui.manualWBDialog && p.gui.manualWBDialog->isVisible()) {
    p.gui.manualWBDialog->hide();
    p.services.display->manualWBCancel();
  }
}

void KMO_WindowPrefsApplierPort::enableHideAll() {
  // value() gives null for an unknown name and adds no entry, so a missing action is simply
  // skipped.
  if (QAction* hideAll = p.keyact.action_map.value(QStringLiteral("HideAll"))) hideAll->setEnabled(true);
}

int KMO_WindowPrefsApplierPort::graphicsMode() {
  return p.graphicsMode;
}

QList<KMO_InstalledVolumeInfo> KMO_WindowPrefsApplierPort::systemVolumes() {
  return p.services.folders->systemVolumes();
}

// These are the preferences the dialog edits; prefs() gives those of the window.
KMO_Prefs& KMO_WindowPrefsApplierPort::dialogPrefs() { return dialog().prefs; }

// The page stack and the section list share one zero-based numbering and must move together:
// section 2 shows the third page and marks the third row.
void KMO_WindowPrefsApplierPort::selectDialogSection(int section) {
  dialog().pageStack->setCurrentIndex(section);
  dialog().sectionList->setCurrentRow(section);
}

void KMO_WindowPrefsApplierPort::setDialogGraphicsMode(int mode) { dialog().graphicsMode = mode; }

KMO_Prefix_list& KMO_WindowPrefsApplierPort::dialogVolumeTable() {
  return dialog().page<KMO_PrefsPagePerformance>()->prefixList;
}

void KMO_WindowPrefsApplierPort::showVolumeTypeColumn(bool shown) {
  QTableView* view = dialog().page<KMO_PrefsPagePerformance>()->prefixView;
  // The flag is inverted because the view asks whether to hide. Columns count from 0, so this is
  // the second one.
  if (view) view->setColumnHidden(1, !shown);
}

// A non-zero answer from the scripted run replaces the dialog's result, and the dialog is not
// opened. Zero means carry on, and exec() then blocks until the user closes the dialog.
int KMO_WindowPrefsApplierPort::runDialog() {
  if (const int scripted = scriptedPreferencesRun(dialog().prefs)) return scripted;
  return dialog().exec();
}

// Either test is enough to say yes. The model of the machine is still checked when there is no
// view grid to give a description.
bool KMO_WindowPrefsApplierPort::unsuitableGraphics() {
  const QString renderer = p.gui.viewGrid ? p.gui.viewGrid->caps.versionString : QString();
  return badGPUDescription(renderer) || badGraphicsModelId(platformModelId());
}

// Makes the same three-slot test as KMO_WindowFilesApplyPorts::imageLoaded; a change to one
// belongs in the other too.
bool KMO_WindowPrefsApplierPort::imageLoaded() {
  const KMO_RawProcessor* proc = p.late.rawProcessor();
  return proc && (proc->images[0].holdsData() || proc->images[1].holdsData() || proc->images[2].holdsData());
}

void KMO_WindowPrefsApplierPort::flushRawCache() {
  if (p.caches.rawCache()) p.caches.rawCache()->flushCache();
}

// Does nothing without an opening road or a current file. Otherwise the view position and the
// reopen path are both recorded before the file is opened again, since the opening may already
// replace the state they describe.
void KMO_WindowPrefsApplierPort::reopenCurrentFile() {
  if (!p.late.openingRoad()) return;
  KMO_OpeningState& state = p.late.openingRoad()->state();
  // A copy, not a reference into the state, so the path stays the same while the reopening changes
  // that state.
  const QString current = state.currentFile;
  if (current.isEmpty()) return;
  // Reopened in place, the file comes back where the view showed it.
  p.shownFile.rememberViewPosition();
  // Only the recorded path is lowered: for /Photos/A.CR2 it is /photos/a.cr2. The open call below
  // gets the original spelling, which a case-sensitive file system needs.
  state.reopenPath = current.toLower();
  p.late.openingRoad()->opening().reopenClearingQueue(current);
}

QString KMO_WindowPrefsApplierPort::selectedFileName() {
  return p.late.thumbnailData() ? p.late.thumbnailData()->selectedFileName(true) : QString();
}

// Unlike reopenCurrentFile, this records neither the view position nor a reopen path.
void KMO_WindowPrefsApplierPort::openFile(const QString& path) {
  if (KMO_OpeningRoad* road = p.late.openingRoad()) road->opening().reopenClearingQueue(path);
}

void KMO_WindowPrefsApplierPort::redisplayImage() { controller.redisplayForPreferences(); }

void KMO_WindowPrefsApplierPort::clearStats() {
  if (p.gui.statsWindow) p.gui.statsWindow->clearStats();
}

void KMO_WindowPrefsApplierPort::clearJpegCache() {
  if (p.caches.jpegCache()) p.caches.jpegCache()->clearAll();
}

void KMO_WindowPrefsApplierPort::reloadCurrentFolder() {
  p.caches.reloadCurrentFolder_ex(true);
}

void KMO_WindowPrefsApplierPort::refreshWBBar() {
  p.services.display->setWBSB(true);
}

void KMO_WindowPrefsApplierPort::forceImageRefresh() { controller.forceImageRefreshForPreferences(); }

void KMO_WindowPrefsApplierPort::updateAll() { p.processing.updateAllViews(); }

void KMO_WindowPrefsApplierPort::resetShortcuts() { controller.resetShortcuts(); }

// The style is rebuilt from the dialog's font and stored before the controller applies the
// interface.
void KMO_WindowPrefsApplierPort::restyleInterface() {
  const QFont dialogFont = dialog().font();
  // QFontInfo reports the size of the font really in use, where QFont::pointSize would give -1 for
  // a font set in pixels.
  p.style =
      runStyleFactory(p.prefs, p.fonts, QFontMetrics(dialogFont), QFontInfo(dialogFont).pointSize());
  controller.applyInterface(1);
}

void KMO_WindowPrefsApplierPort::checkExternalProgramsPresence() {
  p.services.fileOps->checkExternalProgramsPresenceEx(true);
}

void KMO_WindowPrefsApplierPort::checkGlobalFolders() {
  p.services.lifecycle->checkGlobalFolders();
}

// ---- Logging, view, selection, menus and interface ----

KMO_ApplyLogPort& KMO_WindowPrefsApplierPort::logPort() {
  // The log path is read once, when the port is first asked for. The returned reference stays good
  // as long as this object lives, because nothing here resets the pointer.
  if (!loggerPort) loggerPort = std::make_shared<KMO_LoggerApplyPort>(debug_log_path());
  return *loggerPort;
}

KMO_WindowApplyViewPorts& KMO_WindowPrefsApplierPort::windowViewPorts() {
  // The new object takes its own copy of the parts as they stand at this first call, and refers to
  // the same controller.
  if (!viewPorts) viewPorts = std::make_shared<KMO_WindowApplyViewPorts>(p, controller);
  return *viewPorts;
}

// This getter and the next three return the same object, so what is done through one port is seen
// by the others.
KMO_ApplyMenuPort& KMO_WindowPrefsApplierPort::menuPort() { return windowViewPorts(); }

KMO_ApplyStylePort& KMO_WindowPrefsApplierPort::stylePort() { return windowViewPorts(); }

KMO_ApplyViewPort& KMO_WindowPrefsApplierPort::viewPort() { return windowViewPorts(); }

KMO_ApplyMetadataThreadPort& KMO_WindowPrefsApplierPort::metadataThreadPort() { return windowViewPorts(); }

// ---- Colour management, caches, decoding and XMP ----

KMO_WindowProcessingApplyPorts& KMO_WindowPrefsApplierPort::processingPortsOf() {
  // One object stands behind the colour, cache, browse action and XMP ports, and it needs no
  // controller.
  if (!processingPorts) processingPorts = std::make_shared<KMO_WindowProcessingApplyPorts>(p);
  return *processingPorts;
}

KMO_ColourApplyPort& KMO_WindowPrefsApplierPort::colourPort() { return processingPortsOf(); }

KMO_CacheApplyPort& KMO_WindowPrefsApplierPort::cachePort() { return processingPortsOf(); }

KMO_BrowseActionsApplyPort& KMO_WindowPrefsApplierPort::browseActionsPort() { return processingPortsOf(); }

KMO_XMPApplyPort& KMO_WindowPrefsApplierPort::xmpPort() { return processingPortsOf(); }

// ---- GPU options, file types, thumbnails, image limits, tone and exposure marks ----

KMO_WindowPrefsApplierPort::~KMO_WindowPrefsApplierPort() = default;

KMO_WindowFilesApplyPorts& KMO_WindowPrefsApplierPort::files() {
  // Tests and creates without a lock, so the first call must not be made from two threads at once.
  if (!filesPorts) filesPorts = std::make_shared<KMO_WindowFilesApplyPorts>(p);
  return *filesPorts;
}

KMO_FileTypesApplyPort& KMO_WindowPrefsApplierPort::fileTypesPort() { return files(); }
KMO_ThumbnailApplyPort& KMO_WindowPrefsApplierPort::thumbnailPort() { return files(); }
KMO_ThumbDBApplyPort& KMO_WindowPrefsApplierPort::thumbDBPort() { return files(); }
KMO_DisplayApplyPort& KMO_WindowPrefsApplierPort::displayPort() { return files(); }
KMO_RawProcessorsApplyPort& KMO_WindowPrefsApplierPort::rawProcessorsPort() { return files(); }
