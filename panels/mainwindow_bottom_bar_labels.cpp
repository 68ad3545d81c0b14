// The bottom bar's label indicator and label buttons. The indicator
// remembers the label it shows; the colours come with the label styles.
#include <QVariant>

#include "app/kmo_mainwindow.h"
#include "panels/kmo_bb_button.h"

void KMO_MainWindow::setBottomBarLabel(int label, bool force) {
  KMO_BB_Button* indicator = gui.bottomBar.labelIndicator;
  if (!indicator || (!force && indicator->property("label").toInt() == label))
    return;
  indicator->setProperty("label", label);
}

void KMO_MainWindow::setBottomLabelEditorColorAndTooltip() {}
