// The window's interface as the opening road makes it follow an opened
// file: the views and panels, the EXIF and histogram panels, the status bar
// and the actions. The file menu and the display controls are told by
// signals, which the composition root connects to their features.
#include "browse/opening/control/opened_file_interface.h"

#include <QAction>
#include <QStatusBar>

#include "browse/opening/control/opening_controller.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "services/kmo_file_list_service.h"
#include "services/kmo_image_service.h"
#include "services/layout_ports.h"
#include "shortcuts/base/kmo_keyact.h"
#include "widgets/kmo_gui.h"
#include "window/image_controls.h"
#include "window/kmo_window_filmstrip.h"
#include "window/selection_states.h"
#include "window/shown_file.h"
#include "window/status_texts.h"

// The parts are copied, but their reference and pointer members still lead to the window's own
// objects. The list service stays null until setFileList, since it is made later than this object.
KMO_OpenedFileInterface::KMO_OpenedFileInterface(const kmo_opening_parts_t& parts, kmo_image_service& images,
                                                 QObject* parent)
    : QObject(parent), parts_(parts), images_(images) {}

void KMO_OpenedFileInterface::setCurrentFolder(const QString& folder) {
  parts_.shownFile.setCurrentFolder(folder);
}

void KMO_OpenedFileInterface::setActionEnabled(const QString& name, bool on) {
  // A name missing from the map gives a null action and is ignored. The state is compared first,
  // so an action already in the wanted state is left untouched.
  QAction* action = parts_.keyact.action_map.value(name);
  if (action && action->isEnabled() != on) action->setEnabled(on);
}

bool KMO_OpenedFileInterface::gridViewVisible() {
  // Before setFileList has been called the answer is false, as if the grid were hidden.
  return fileList_ && fileList_->gridShown();
}

bool KMO_OpenedFileInterface::isGridWithoutRawRead() {
  return parts_.imageControls.isGridWithoutRawRead();
}

bool KMO_OpenedFileInterface::filmstripOnScreen() {
  // The filmstrip parts are asked for at each call because they are null until the window has made
  // them; until then the strip counts as not on screen.
  return parts_.late.filmstripParts() && parts_.late.filmstripParts()->filmstripShown();
}

void KMO_OpenedFileInterface::showFoldersPanel() {
  if (parts_.gui.foldersWindow) parts_.gui.foldersWindow->setManualVisible(true);
}

bool KMO_OpenedFileInterface::isRaw(const QString& path, int tiffMode) {
  return parts_.shownFile.isRaw(path, tiffMode);
}

bool KMO_OpenedFileInterface::fileSelected(const QString& path) const {
  return parts_.selectionStates.fileSelected(path);
}

void KMO_OpenedFileInterface::setCurrentFile(const QString& path, unsigned flags) {
  parts_.shownFile.setCurrentFile(path, flags);
}

void KMO_OpenedFileInterface::fileMenuSetupOps(int opts, const QString& path, bool noFiles, int count,
                                               unsigned flags) {
  // Nothing is done here beyond the signal: with no receiver connected the file menu stays as it
  // is.
  emit fileMenuFollows(opts, path, noFiles, count, flags);
}

void KMO_OpenedFileInterface::setXMPFromGrid() {
  parts_.shownFile.setXMPFromGrid();
}

void KMO_OpenedFileInterface::noFile(int count, bool keepActivation) {
  parts_.shownFile.noFile(count, keepActivation);
}

void KMO_OpenedFileInterface::clearMainProcessorData() {
  // Clears the main view's processor, the one given in the parts, whichever road makes the call.
  if (parts_.rawProcessor) parts_.rawProcessor->clearData();
}

void KMO_OpenedFileInterface::unsupportedImage(const QString& text, const QString& name) {
  parts_.shownFile.unsupportedImage(text, name);
}

void KMO_OpenedFileInterface::clearExifDisplay() {
  parts_.shownFile.clearExifDisplay();
}

void KMO_OpenedFileInterface::updateExif(const QString& name, const QString&) {
  parts_.shownFile.updateExif(name, QString());
}

void KMO_OpenedFileInterface::dimInformationPanels() {
  parts_.late.infoPanels().dimInformationPanels();
}

bool KMO_OpenedFileInterface::histogramDisabled() {
  // All three must hold: the window exists, it is disabled and it shows its hint. A histogram
  // disabled with disabled = true but showHint = false therefore answers false, as does a missing
  // window.
  return parts_.gui.histogramWindow && parts_.gui.histogramWindow->disabled &&
         parts_.gui.histogramWindow->showHint;
}

void KMO_OpenedFileInterface::disableHistogram(bool hint) {
  if (parts_.gui.histogramWindow) parts_.gui.histogramWindow->disableHistogram(hint);
}

// The display controls follow the newly shown file.
void KMO_OpenedFileInterface::setWBSB(bool keep) {
  // The flag is passed on unchanged; what it keeps is up to the connected receiver.
  emit displayControlsFollow(keep);
}

void KMO_OpenedFileInterface::updateStatusBar(float ms, int orientation) {
  parts_.statusTexts.updateStatusBar(ms, orientation);
}

void KMO_OpenedFileInterface::updateStatusBarSelectionStatus(bool selected) {
  parts_.statusTexts.updateStatusBarSelectionStatus(selected);
}

void KMO_OpenedFileInterface::updateStatusBarFilename(bool clear, const QString& name) {
  parts_.statusTexts.updateStatusBarFilename(clear, name);
}

// Paging with "WindowRefreshMode" below 1 holds the bar's repaints back
// while the interface follows the new file.
void KMO_OpenedFileInterface::setStatusBarUpdatesEnabled(bool on) {
  // Qt does not count these calls: a single true ends the hold however many times false was given.
  // A false must be followed by a true, or the bar stays unpainted; Qt requests a repaint itself
  // when updates come back on.
  if (QStatusBar* bar = parts_.late.statusBar()) bar->setUpdatesEnabled(on);
}

void KMO_OpenedFileInterface::scheduleFilmstripViewTimer(int ms) {
  // The second argument asks for a prefetch together with the look at the rows. The call goes
  // through the image service, which the opening controller implements, so this class needs no
  // link to the paging commands.
  images_.refreshFilmstripViewLater(ms, true);
}
