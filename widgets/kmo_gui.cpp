/*
 * Applies operations to the whole set of dock panels: saving and restoring opacity, visibility and
 * floating positions, and hiding panels for a cause and showing them again. It also shows and
 * clears the messages of the image and grid areas. Manual visibility, which is stored in the
 * settings, is kept apart from program visibility, which is switched per cause. Panels may be
 * null, and the loops here skip them or store a placeholder.
 */
#include "widgets/kmo_gui.h"

#include <QStackedWidget>
#include <QTextDocument>

#include <optional>

#include "app/base/interface_state.h"
#include "widgets/settings_bytes.h"
#include "folders/kmo_folders.h"
#include "panels/base/panel_state_rules.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_panel_opacity.h"
#include "panels/kmo_stats_window.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "views/kmo_view_grid.h"
#include "views/kmo_view_group_container.h"
#include "vocab/kmo_settings.h"

namespace {

constexpr int kLargestPanelSize = 32767;
constexpr int kImageArea = 0;
constexpr int kGridArea = 1;

}  // namespace

// This order is part of the stored format: opacities and visibilities are saved by position.
// Reordering or inserting panels would give saved values to the wrong ones.
QVector<KMO_DockWidget*> kmo_gui_t::persistencePanels() const {
  return {xmpWindow, exifWindow, histogramWindow, statsWindow, filmstripWindow, foldersWindow, sortFilterWindow};
}

// The same seven panels in the order in which they are hidden and shown; nothing is stored by this
// order.
QVector<KMO_DockWidget*> kmo_gui_t::programHidePanels() const {
  return {histogramWindow, exifWindow, statsWindow, xmpWindow, filmstripWindow, foldersWindow, sortFilterWindow};
}

void kmo_gui_t::loadOpacity(KMO_Settings& settings, const QString& name) {
  loadPanelOpacity(settings, name, persistencePanels());
}

void kmo_gui_t::storeOpacity(KMO_Settings& settings, const QString& name) const {
  QVector<std::optional<float>> values;
  // A missing panel still adds an empty value, so the panels after it keep their positions.
  for (const KMO_DockWidget* panel : persistencePanels())
    values << (panel ? std::optional<float>(panel->floatOpacity) : std::nullopt);
  writeSettingsPlainText(settings, name, panelOpacityText(values));
}

void kmo_gui_t::loadVisibility(KMO_Settings& settings, const QString& key, bool foldersHidden) {
  const QVector<bool> flags = readPanelVisibilities(settings, key);
  // Without stored flags the panels stay as they are, and foldersHidden is not looked at either.
  if (flags.isEmpty()) return;
  const QVector<KMO_DockWidget*> panels = persistencePanels();
  // Position 0 of the list is a placeholder; the panels' flags follow it.
  for (int i = 0; i < panels.size() && i + 1 < flags.size(); ++i)
    if (panels[i]) panels[i]->setManualVisible(flags[i + 1]);
  // Comes after the loop so that it overrides the stored flag of the folders panel.
  if (foldersHidden && foldersWindow) foldersWindow->setManualVisible(false);
}

void kmo_gui_t::storeVisibility(KMO_Settings& settings, const QString& name) const {
  QVector<std::optional<bool>> values;
  for (const KMO_DockWidget* panel : persistencePanels())
    values << (panel ? std::optional<bool>(panel->manualVisible) : std::nullopt);
  writeSettingsPlainText(settings, name, panelVisibilityText(values));
}

// Docked panels are left out. The object name is the key, so it must be unique and stay the same
// between runs.
QMap<QString, QRect> kmo_gui_t::floatingGeometryMap() const {
  QMap<QString, QRect> map;
  for (const KMO_DockWidget* panel : persistencePanels())
    if (panel && panel->isFloating()) map.insert(panel->objectName(), panel->geometry());
  return map;
}

void kmo_gui_t::restoreFloatingGeometryMap(const QMap<QString, QRect>& geometries) {
  for (KMO_DockWidget* panel : persistencePanels()) {
    if (!panel) continue;
    // The limits are lifted first because setGeometry keeps within a widget's maximum size; a
    // larger stored histogram would otherwise be cut down. This happens even when no geometry is
    // stored for it.
    if (panel == histogramWindow) {
      panel->setMaximumWidth(kLargestPanelSize);
      panel->setMaximumHeight(kLargestPanelSize);
    }
    const auto found = geometries.constFind(panel->objectName());
    if (found != geometries.constEnd() && panel->isFloating()) panel->setGeometry(found.value());
  }
}

void kmo_gui_t::hideAll(const QRect& area, int mode) {
  for (KMO_DockWidget* panel : programHidePanels())
    if (panel && hideAllHides(panel->isFloating(), panel->geometry(), area, mode))
      panel->setProgramVisible(false, KMO_DW_HideAll);
}

// Withdraws the HideAll cause from all panels, including those hideAll had passed over.
void kmo_gui_t::restoreAllVisibility() {
  for (KMO_DockWidget* panel : programHidePanels())
    if (panel) panel->setProgramVisible(true, KMO_DW_HideAll);
}

// A floating panel's geometry is in screen coordinates, so the area must be too. Showing tests the
// area again: a panel that does not meet it at that moment is passed over.
void kmo_gui_t::showHideFloating(const QRect& area, int show, int cause) {
  for (KMO_DockWidget* panel : programHidePanels())
    if (panel && panel->isFloating() && panel->geometry().intersects(area))
      panel->setProgramVisible(show != 0, KMO_DW_HideCause(cause));
}

void kmo_gui_t::hideAllGrid(const QRect& area) { showHideFloating(area, 0, KMO_DW_GridMode); }

void kmo_gui_t::restoreGridVisibility(const QRect& area) { showHideFloating(area, 1, KMO_DW_GridMode); }

void kmo_gui_t::showMessage(const QString& text, int area, int pointSize, bool force) {
  QLabel* label = nullptr;
  QStackedWidget* stack = nullptr;
  if (area == kGridArea) {
    if (!gridMessageLabel || !centralStack || centralStack->count() == 0) return;
    label = gridMessageLabel;
    stack = gridStack;
  } else if (area == kImageArea) {
    label = viewGrid ? viewGrid->messageLabel : nullptr;
    stack = viewGrid && viewGrid->container(-1) ? viewGrid->container(-1)->pages : nullptr;
  } else {
    return;
  }
  // Without a label the message page is still brought up, just without a text.
  if (!label) {
    if (stack) stack->setCurrentIndex(1);
    return;
  }
  // Lays the text out off screen to learn its width. The text is inserted last, so a "%1" inside
  // it is not taken for a marker.
  QTextDocument document;
  document.setHtml(QStringLiteral("<span style='font-family: Tahoma; font-size: %1pt;'>%2</span>")
                       .arg(pointSize)
                       .arg(text));
  const int width = int(document.idealWidth());
  const int centralWidth = centralStack ? centralStack->geometry().width() : 0;
  // With a central width of 900 the limit is 800: a text 799 wide is shown, one of 800 is not.
  // Without a central stack the limit is 0, so only forced messages appear.
  if (!force && width >= 8 * centralWidth / 9) {
    // Too wide to show: nothing is shown, not the message of a file before.
    label->clear();
    return;
  }
  label->setText(text);
  if (stack) stack->setCurrentIndex(1);
}

// The image area leaves the work to the view grid; the grid area empties its label and returns its
// stack from the message page 1 to page 0.
void kmo_gui_t::hideMessage(int area) {
  if (area == kImageArea) {
    if (viewGrid) viewGrid->hideMessage();
  } else if (area == kGridArea) {
    if (!centralStack || centralStack->count() == 0 || !gridMessageLabel) return;
    gridMessageLabel->clear();
    if (gridStack) gridStack->setCurrentIndex(0);
  }
}
