// The panels and dialogs as the main window builds them: each with the
// arguments its construction passes, docked in its area, with the signals
// the window connects present under the exact signatures it uses.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QLabel>
#include <QHBoxLayout>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <gtest/gtest.h>

#include "panels/kmo_date_range_edit.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_set_manual_wb.h"
#include "panels/kmo_stats_window.h"
#include "panels/kmo_xmp_feedback.h"
#include "tests/panels/panel_test_fixture.h"

namespace {

// Normalizing drops spacing differences, so the text compares as Qt stores it. The lookup includes
// base classes and gives -1 when nothing matches.
bool hasSignal(const QObject& object, const char* signature) {
  return object.metaObject()->indexOfSignal(QMetaObject::normalizedSignature(signature)) >= 0;
}

// Finds slots only, inherited ones included; a signal of the same signature doesn't count.
bool hasSlot(const QObject& object, const char* signature) {
  return object.metaObject()->indexOfSlot(QMetaObject::normalizedSignature(signature)) >= 0;
}

class PanelConstructionTest : public PanelTest {
 protected:
  // The panel's toggle action, named as the panel.
  QAction* panelAction(const char* name) {
    // The window is the action's parent and deletes it, so callers needn't keep the pointer.
    auto* made = new QAction(QString::fromLatin1(name), &window);
    made->setObjectName(QString::fromLatin1(name));
    return made;
  }
};

TEST_F(PanelConstructionTest, PanelsBuildWithTheWindowsArgumentsAndSignals) {
  // The panels are created with the window as parent, which owns them, so the test deletes
  // nothing.
  auto* histogram = new KMO_HistogramWindow(style, fonts, panelAction("Window_Histogram"), colors, &window);
  auto* stats = new KMO_StatsWindow(style, fonts, panelAction("Window_Stats"), colors, &window);
  auto* xmp = new KMO_GI_XMPWindow(style, fonts, panelAction("Window_XMP"), {"Red", "Yellow", "Green", "Blue", "Purple"},
                                   true, false, 1, 3, &window);
  // Their options are reachable as soon as they are built, docked or not.
  for (KMO_DockWidget* panel : {static_cast<KMO_DockWidget*>(histogram), static_cast<KMO_DockWidget*>(stats),
                                static_cast<KMO_DockWidget*>(xmp)})
    EXPECT_FALSE(panel->optionsButton->isHidden()) << panel->windowTitle().toStdString();
  window.addDockWidget(Qt::RightDockWidgetArea, histogram);
  window.addDockWidget(Qt::RightDockWidgetArea, stats);
  window.addDockWidget(Qt::RightDockWidgetArea, xmp);
  // The casts give the braced list a single element type, without which the loop couldn't deduce
  // one.
  for (KMO_DockWidget* panel : {static_cast<KMO_DockWidget*>(histogram), static_cast<KMO_DockWidget*>(stats),
                                static_cast<KMO_DockWidget*>(xmp)}) {
    EXPECT_EQ(window.dockWidgetArea(panel), Qt::RightDockWidgetArea);
    // QDockWidget's own visibilityChanged takes a bool, so this finds only a separate signal
    // without arguments.
    EXPECT_TRUE(hasSignal(*panel, "visibilityChanged()"));
    EXPECT_TRUE(panel->alwaysShowOptions);
  }
  EXPECT_TRUE(hasSignal(*histogram, "statsReadSwitch()"));
  EXPECT_TRUE(hasSignal(*xmp, "ratingChanged(int)"));
  EXPECT_TRUE(hasSignal(*xmp, "labelChanged(int)"));
  EXPECT_TRUE(hasSignal(*xmp, "iptcEditRequestTitle()"));
  EXPECT_TRUE(hasSignal(*xmp, "iptcEditRequestDesc()"));

  EXPECT_EQ(xmp->moveAfterActions.size(), 4);
  // The 1 and 3 passed to the constructor come back as the title and description heights.
  EXPECT_EQ(xmp->titlHeight(), 1);
  EXPECT_EQ(xmp->descHeight(), 3);
  // Button numbers run one ahead of the names passed in: Green is at index 2 of the list but
  // belongs to button 3.
  EXPECT_EQ(xmp->labelButtons[3]->toolTip(), "Set label to: Green");
  EXPECT_EQ(stats->lineActions.size(), 4);
  EXPECT_NE(stats->alwaysCorrAction, nullptr);
  EXPECT_NE(stats->colorAction, nullptr);
  EXPECT_NE(stats->countsAction, nullptr);
  EXPECT_EQ(histogram->titleLabel->text(), "Histogram");

  // The spy must exist before the toggle, since it records only later emissions. One toggle has to
  // give exactly one signal, even while the button is hidden.
  QSignalSpy switched(histogram, &KMO_HistogramWindow::statsReadSwitch);
  histogram->statsButton->toggle();
  EXPECT_EQ(switched.count(), 1);

  // The histogram's statistics button waits hidden in its title bar, before
  // the title; the options end with the height lock.
  QPushButton* statsButton = histogram->statsButton;
  EXPECT_TRUE(statsButton->isCheckable());
  // isHidden() reads the button's own state, whereas isVisible() would also be false whenever the
  // window isn't shown.
  EXPECT_TRUE(statsButton->isHidden());
  EXPECT_EQ(statsButton->focusPolicy(), Qt::NoFocus);
  // Qt sets this attribute when a widget is given its own cursor instead of inheriting its
  // parent's.
  EXPECT_TRUE(statsButton->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(statsButton->toolTip(), "Enable histogram/exposure statistics in grid mode");
  // Stops the test here on null, because the next line uses the layout.
  ASSERT_NE(histogram->titleBarHLayout, nullptr);
  EXPECT_EQ(histogram->titleBarHLayout->indexOf(statsButton), 1);
  const QList<QAction*> options = histogram->optionsMenu->actions();
  // Guards last() and the index size() - 2 below, which would fall outside a shorter list.
  ASSERT_GE(options.size(), 2);
  EXPECT_EQ(options.last(), histogram->lockAction);
  EXPECT_TRUE(options[options.size() - 2]->isSeparator());
  EXPECT_EQ(histogram->lockAction->text(), "Lock histogram height");
  EXPECT_TRUE(histogram->lockAction->isCheckable());
  EXPECT_EQ(histogram->imageLabel->margin(), 0);
  EXPECT_EQ(histogram->imageLabel->styleSheet(), "QLabel {margin: 0px;}");
}

TEST_F(PanelConstructionTest, DialogsBuildWithTheWindowAsParent) {
  // These dialogs live on the stack although they have a parent. They are destroyed when the test
  // body ends, before the window, and so leave its child list without being deleted twice.
  KMO_SetManualWB manualWB(style, &window);
  // The reference is part of the signature: normalizing removes a const reference but keeps a
  // plain one, so the & has to be written here.
  EXPECT_TRUE(hasSignal(manualWB, "changed(int,int,int,QVector<float>&)"));
  EXPECT_TRUE(hasSignal(manualWB, "OKPressed()"));
  EXPECT_TRUE(hasSignal(manualWB, "CancelPressed()"));
  EXPECT_EQ(manualWB.pages->count(), 2);
  KMO_XMP_Feedback feedback(&window);
  // QWidget already declares hide() as a slot, so the lookup can succeed through the base class.
  EXPECT_TRUE(hasSlot(feedback, "hide()"));
  EXPECT_FALSE(feedback.isVisible());
  KMO_DateRangeEdit dates(&window);
  EXPECT_EQ(dates.parentWidget(), &window);

  QSignalSpy ok(&manualWB, &KMO_SetManualWB::OKPressed);
  QSignalSpy cancel(&manualWB, &KMO_SetManualWB::CancelPressed);
  // OK is clicked first and Cancel second on the same dialog. Each gives one signal, and accepted
  // is still true after the Cancel click.
  manualWB.okButton->click();
  manualWB.cancelButton->click();
  EXPECT_EQ(ok.count(), 1);
  EXPECT_EQ(cancel.count(), 1);
  EXPECT_TRUE(manualWB.accepted);
}

}  // namespace
