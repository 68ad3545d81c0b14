#include "mainwindow/kmo_gui.h"

#include "app/base/kmo_settings.h"
#include "exif/widgets/kmo_exif_window.h"
#include "folders/kmo_folders.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_panel_opacity.h"
#include "panels/kmo_stats_window.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_sort_filter_panel.h"

QVector<KMO_DockWidget*> kmo_gui_t::persistencePanels() const {
  return {xmpWindow, exifWindow, histogramWindow, statsWindow, filmstripWindow, foldersWindow, sortFilterWindow};
}

void kmo_gui_t::loadOpacity(KMO_Settings& settings, const QString& name) {
  loadPanelOpacity(settings, name, persistencePanels());
}
