// The opening road's calls into the histogram, statistics and EXIF panels.
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_road_host.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "mainwindow/base/layout_ports.h"

void KMO_WindowRoadHost::noFile(int count, bool keepActivation) { w.noFile(count, keepActivation); }

void KMO_WindowRoadHost::unsupportedImage(const QString& text, const QString& name) { w.unsupportedImage(text, name); }

// This port has no file name to give, so the window gets an empty one.
void KMO_WindowRoadHost::unsupportedImage(const QString& text) { w.unsupportedImage(text, QString()); }

void KMO_WindowRoadHost::clearExifDisplay() { w.clearExifDisplay(); }

// Only the name is used: the second parameter is left unnamed and the window receives an empty
// text in its place.
void KMO_WindowRoadHost::updateExif(const QString& name, const QString&) { w.updateExif(name, QString()); }

void KMO_WindowRoadHost::updateExif(const QString& path) { w.updateExif(path, QString()); }

void KMO_WindowRoadHost::dimInformationPanels() { w.infoPanelsPort().dimInformationPanels(); }

bool KMO_WindowRoadHost::histogramDisabled() {
  // Both flags must be set: a panel that is disabled without its hint reports false, and so does a
  // missing panel.
  return w.gui.histogramWindow && w.gui.histogramWindow->disabled && w.gui.histogramWindow->showHint;
}

void KMO_WindowRoadHost::disableHistogram(bool hint) {
  if (w.gui.histogramWindow) w.gui.histogramWindow->disableHistogram(hint);
}

void KMO_WindowRoadHost::updateHistogram() { w.infoPanelsPort().updateHistogram(); }

void KMO_WindowRoadHost::updateStatsWindow() { w.infoPanelsPort().updateStatsWindow(); }

// Goes straight to the panel, unlike updateStatsWindow(), which runs through the information
// panels' port; hence the check for the panel here.
void KMO_WindowRoadHost::clearStats() {
  if (w.gui.statsWindow) w.gui.statsWindow->clearStats();
}
