/*
 * Restores the panels' saved opacity, visibility and floating geometry, each by walking the list
 * from persistencePanels().
 */
#include "mainwindow/kmo_gui.h"

#include "app/base/kmo_settings.h"
#include "panels/kmo_exif_window.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_panel_opacity.h"
#include "panels/kmo_stats_window.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"

// The order belongs to the saved format, because loadVisibility pairs flags with panels by
// position.
QVector<KMO_DockWidget*> kmo_gui_t::persistencePanels() const {
  return {xmpWindow, exifWindow, histogramWindow, statsWindow, filmstripWindow, foldersWindow, sortFilterWindow};
}

void kmo_gui_t::loadOpacity(KMO_Settings& settings, const QString& name) {
  loadPanelOpacity(settings, name, persistencePanels());
}

void kmo_gui_t::loadVisibility(KMO_Settings& settings, const QString& key, bool foldersHidden) {
  const QString prefixed = QStringLiteral("oxs_") + key;
  const QString text = settings.contains(prefixed) ? settings.value(prefixed).toString() : settings.value(key).toString();
  // With "1;0;1" the XMP panel is hidden, the EXIF panel is shown and the others stay as they are.
  // Empty parts are dropped, so "1;;0" hides the first panel.
  const QStringList flags = text.split(QLatin1Char(';'), Qt::SkipEmptyParts);
  const QVector<KMO_DockWidget*> panels = persistencePanels();
  // The first flag is a constant; the panels' flags follow it.
  for (int i = 0; i < panels.size() && i + 1 < flags.size(); ++i)
    if (panels[i]) panels[i]->setManualVisible(flags[i + 1].trimmed() != QLatin1String("0"));
  if (foldersHidden && foldersWindow) foldersWindow->setManualVisible(false);
}

void kmo_gui_t::restoreFloatingGeometryMap(const QMap<QString, QRect>& geometries) {
  for (KMO_DockWidget* panel : persistencePanels()) {
    if (!panel) continue;
    const auto found = geometries.constFind(panel->objectName());
    if (found == geometries.constEnd() || !found.value().isValid()) continue;
    // Floating comes first, since the dock layout decides the geometry of a docked panel.
    panel->setFloating(true);
    panel->setGeometry(found.value());
  }
}
