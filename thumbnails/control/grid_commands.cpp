/*
 * Switches between the grid and the single image, and keeps the two raw reading controls in step
 * while it opens the selected file or clears the raw data. One slot serves several actions, so the
 * sender decides what is meant. The commands keep no state of their own and go by the stack, the
 * grid switch and the current file as these stand at the call.
 */
#include "thumbnails/control/grid_commands.h"

#include <QAction>
#include <QPushButton>
#include <QStackedWidget>

#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "panels/kmo_histogram_window.h"
#include "processing/raw_processor.h"
#include "services/kmo_image_service.h"
#include "thumbnails/base/grid_mode_rules.h"
#include "thumbnails/control/thumbnails_grid_switch.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_road_host.h"
#include "window/window_caches.h"

namespace {

constexpr int kSingleImagePage = 0;

QAction* gridCommand(const kmo_keyact_t& keyact, const char* id) {
  return keyact.action_map.value(QLatin1String(id));
}

}  // namespace

KMO_GridCommands::KMO_GridCommands(const kmo_thumbnails_parts_t& parts, KMO_ThumbnailsGridSwitch& grid,
                                   kmo_image_service& images, QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), grid_(grid), images_(images) {}

void KMO_GridCommands::turnGrid() {
  if (!window.isVisible()) return;
  const QObject* from = sender();
  kmo_grid_toggle_t kind = KMO_ToggleAny;
  // The test for a sender matters: on a direct call sender() is null, and so is the lookup of an
  // action that is not in the map, and the two would compare equal.
  if (from && from == gridCommand(keyact, "ToggleGridView")) kind = KMO_ToggleToGrid;
  if (from && from == gridCommand(keyact, "ToggleSingleView")) kind = KMO_ToggleToSingle;
  bool change = false;
  const QStackedWidget* stack = gui.centralStack;
  const bool stackOnImage = stack && stack->count() > 0 && stack->currentIndex() == kSingleImagePage;
  // The plain toggle judges by the page on the stack, the named ones by the grid switch. With page
  // 0 in front, the plain toggle hands over false as the grid's state.
  const bool target =
      kmo_gridToggleTarget(kind, kind == KMO_ToggleAny ? !stackOnImage : grid_.gridShown(), change);
  if (change) grid_.switchGrid(target, false);
}

void KMO_GridCommands::doubleClickOnView() {
  const QString current = context.currentFile();
  if (current.isEmpty()) {
    emit wantFileDialog();
    return;
  }
  if (prefInt(prefs, pref_key::ReturnToGridViaDoubleClick) > 0 && !grid_.gridShown())
    grid_.switchGrid(true, false);
}

void KMO_GridCommands::switchGridRawRead() {
  QAction* rawRead = gridCommand(keyact, "GridRawRead");
  QPushButton* button = gui.histogramWindow ? gui.histogramWindow->statsButton : nullptr;
  if (rawRead && button) {
    // The control that sent the signal wins; on a call from anywhere else the action takes the
    // button's state.
    if (sender() == rawRead)
      button->setChecked(rawRead->isChecked());
    else
      rawRead->setChecked(button->isChecked());
  }
  if (!grid_.gridShown() || !rawRead || !thumbnailData) return;
  const int rows = thumbnailData->model ? thumbnailData->model->rowCount() : 0;
  if (rawRead->isChecked()) {
    const QString file = thumbnailData->selectedFileName(false);
    auto current = [this] { return context.currentFile(); };
    if (file.isEmpty() || file.compare(current(), Qt::CaseInsensitive) == 0) return;
    if (!caches.waitForProcessing(1, 30, QString(), false, false)) return;
    // The current file may have changed during the wait, so it is read again. If the selected file
    // has become the current one, the locks are cleared and nothing is opened; otherwise they are
    // left for the opening requested below.
    if (file.compare(current(), Qt::CaseInsensitive) == 0) {
      if (images_.road()) images_.road()->lock().clearProcessingLocks_ex(false, false, true);
      return;
    }
    thumbnailData->setFileActivationState(file, 2, false);
    emit wantRowFileOpened(file);
  } else {
    if (late.roadHost()) late.roadHost()->noFile(rows, true);
    if (rawProcessor) rawProcessor->clearData();
    if (late.roadHost()) late.roadHost()->setXMPFromGrid();
  }
}

#include "moc_grid_commands.cpp"
