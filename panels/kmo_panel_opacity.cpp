/*
 * Hands stored opacities to panels by position: values[0] is skipped, panels[i] takes values[i +
 * 1], and four values reach only panels 0 to 2.
 */
#include "panels/kmo_panel_opacity.h"

#include "panels/base/panel_opacity.h"
#include "panels/kmo_dock_widget.h"

void loadPanelOpacity(QSettings& settings, const QString& name, const QVector<KMO_DockWidget*>& panels) {
  const QVector<float> values = readPanelOpacities(settings, name);
  if (values.isEmpty())
    return;
  for (int i = 0; i < panels.size() && i + 1 < values.size(); ++i) {
    if (panels[i])
      panels[i]->setOpacity(values[i + 1]);
  }
}
