// The opening road's calls into the histogram, statistics and EXIF panels.
#include "app/kmo_mainwindow.h"
#include "app/kmo_window_road_host.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"

namespace {
// Nothing to show: an empty histogram, an empty statistics table and EXIF panel.
void emptyInformationPanels(KMO_MainWindow& w) {
  // Each panel pointer is tested on its own, so a panel that is null does not keep the other two
  // from being emptied.
  if (w.gui.histogramWindow) w.gui.histogramWindow->disableHistogram(false);
  if (w.gui.statsWindow) w.gui.statsWindow->clearStats();
  if (w.gui.exifWindow) w.gui.exifWindow->clearExif();
}
}  // namespace

void KMO_WindowRoadHost::noFile(int, bool) { emptyInformationPanels(w); }

// The texts passed in are ignored: an unsupported image leaves the panels just as the no-file case
// does.
void KMO_WindowRoadHost::unsupportedImage(const QString&, const QString&) { emptyInformationPanels(w); }

void KMO_WindowRoadHost::unsupportedImage(const QString&) { emptyInformationPanels(w); }

// Empties the EXIF panel alone; the histogram and the statistics keep what they show.
void KMO_WindowRoadHost::clearExifDisplay() {
  if (w.gui.exifWindow) w.gui.exifWindow->clearExif();
}

void KMO_WindowRoadHost::updateExif(const QString& name, const QString&) { w.updateExif(name, QString()); }

void KMO_WindowRoadHost::updateExif(const QString& path) { w.updateExif(path, QString()); }

void KMO_WindowRoadHost::dimInformationPanels() { w.dimInformationPanels(); }

bool KMO_WindowRoadHost::histogramDisabled() {
  // True needs all three: a panel, disabled, with its hint flag set. Without a histogram panel the
  // answer is false, so false does not prove that a histogram is on display.
  return w.gui.histogramWindow && w.gui.histogramWindow->disabled && w.gui.histogramWindow->showHint;
}

void KMO_WindowRoadHost::disableHistogram(bool hint) {
  if (w.gui.histogramWindow) w.gui.histogramWindow->disableHistogram(hint);
}

void KMO_WindowRoadHost::updateHistogram() { w.updateHistogram(); }

void KMO_WindowRoadHost::updateStatsWindow() { w.updateStatsWindow(); }

void KMO_WindowRoadHost::clearStats() {
  if (w.gui.statsWindow) w.gui.statsWindow->clearStats();
}
