/*
 * Checks that loadPanelOpacity hands a stored list of opacities to the dock panels by position,
 * with a temporary ini file as the store.
 */
#include "panels/kmo_panel_opacity.h"

#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "panels/kmo_dock_widget.h"

namespace {

TEST(PanelOpacity, StoredValuesReachThePanelsInPersistenceOrder) {
  QTemporaryDir dir;
  QSettings settings(dir.filePath("store.ini"), QSettings::IniFormat);
  QMainWindow window;
  auto* xmp = new KMO_DockWidget("XMP", {}, kmo_fontinfo_t(), Qt::LeftDockWidgetArea, false, nullptr, &window);
  auto* exif = new KMO_DockWidget("EXIF", {}, kmo_fontinfo_t(), Qt::LeftDockWidgetArea, false, nullptr, &window);
  loadPanelOpacity(settings, "dockWidgetsOpacity", {xmp, exif});
  EXPECT_FLOAT_EQ(xmp->floatOpacity, 1.0f);

  // The first number reaches neither panel: 500 becomes 0.5 for xmp and 700 becomes 0.7 for exif,
  // while the list's third place holds a null panel.
  settings.setValue("oxs_dockWidgetsOpacity", "1000;500;700");
  loadPanelOpacity(settings, "dockWidgetsOpacity", {xmp, exif, nullptr});
  EXPECT_FLOAT_EQ(xmp->floatOpacity, 0.5f);
  EXPECT_FLOAT_EQ(exif->floatOpacity, 0.7f);
}

}  // namespace
