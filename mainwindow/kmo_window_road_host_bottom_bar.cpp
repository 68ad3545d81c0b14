// The opening road's and the zoom commands' calls into the bottom bar: the
// zoom item with its ratio text and fit mark, the status bar's repaints,
// the EXIF label's length and the fitting of the items to the bar.
#include <QDebug>
#include <QStatusBar>

#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/kmo_window_road_host.h"
#include "panels/kmo_bb_svg_icon_button.h"
#include "panels/kmo_bb_two_width_label.h"
#include "panels/kmo_bb_variable_text_button.h"
#include "mainwindow/base/layout_ports.h"

void KMO_WindowRoadHost::setZoomRatioChecked(bool on) {
  if (KMO_BB_VariableTextButton* ratio = w.gui.bottomBar.zoomRatio) ratio->setChecked(on);
}

void KMO_WindowRoadHost::setZoomRatioButtonChecked(bool on) { setZoomRatioChecked(on); }

void KMO_WindowRoadHost::setZoomRatioText(const QString& text) {
  KMO_BB_VariableTextButton* ratio = w.gui.bottomBar.zoomRatio;
  if (!ratio || ratio->text() == text) return;
  ratio->setText(text);
  qDebug().noquote() << "Zoom ratio:" << text;
}

void KMO_WindowRoadHost::enableZoomButtons() {
  const kmo_bottom_bar_t& bb = w.gui.bottomBar;
  for (QWidget* button : {static_cast<QWidget*>(bb.zoomRatio), static_cast<QWidget*>(bb.zoomIn),
                          static_cast<QWidget*>(bb.zoomOut)})
    if (button && !button->isEnabled()) button->setEnabled(true);
}

// Paging with "WindowRefreshMode" below 1 holds the bar's repaints back
// while the interface follows the new file.
void KMO_WindowRoadHost::setStatusBarUpdatesEnabled(bool on) {
  if (QStatusBar* bar = w.statusBar()) bar->setUpdatesEnabled(on);
}

void KMO_WindowRoadHost::setStatusBarUpdates(bool on) { setStatusBarUpdatesEnabled(on); }

int KMO_WindowRoadHost::infoLabelLength() const {
  return w.gui.bottomBar.exifData ? w.gui.bottomBar.exifData->text().size() : 0;
}

void KMO_WindowRoadHost::setStatusBarVisibility() { w.barLayoutPort().setStatusBarVisibility(); }

void KMO_WindowRoadHost::forceImageRefresh() { w.forceImageRefresh_ex(false); }
