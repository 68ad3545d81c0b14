// Construction steps of the main window that create and start its timelines:
// each loops forever and calls its slots on every new frame.
#include <QDebug>
#include <QTimeLine>

#include "browse/opening/control/opening_controller.h"
#include "help/help_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_construction.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/display_controller.h"
#include "vocab/kmo_settings.h"
#include "window/kmo_window_p.h"

namespace {

std::unique_ptr<QTimeLine> loopingTimeline(int durationMs, int lastFrame) {
  auto timeline = std::make_unique<QTimeLine>(durationMs);
  timeline->setFrameRange(0, lastFrame);
  timeline->setEasingCurve(QEasingCurve::Linear);
  timeline->setLoopCount(0);
  return timeline;
}

}  // namespace

bool KMO_WindowConstruction::initTimelines() {
  d->animatedWBTimeline = loopingTimeline(10000, 51);
  q->connect(d->animatedWBTimeline.get(), &QTimeLine::frameChanged, d->controllers.displayController,
             &KMO_DisplayController::setAnimatedWB);
  d->animatedWBTimeline->start();

  d->periodicTimeline = loopingTimeline(10000, 101);
  // The thumbnail list's passes run before the file prefetch on each frame.
  if (d->controllers.thumbnailsController)
    d->controllers.thumbnailsController->connectTimeline(d->periodicTimeline.get());
  // The idle prefetch pass is the opening controller's.
  q->connect(d->periodicTimeline.get(), &QTimeLine::frameChanged, d->controllers.openingController,
             &KMO_OpeningController::runFilePrefetch);

  q->startupLog("STARTUP: Internal timers started");
  return true;
}

bool KMO_WindowConstruction::initUpdateCheck() {
  d->controllers.helpController->startUpdateCheck(
      d->lastUsed_->value(QStringLiteral("lastUpdatesCheck"), 0u).toUInt());
  q->startupLog("STARTUP: secondary timers started");
  return true;
}

bool KMO_WindowConstruction::finishConstruction() {
  d->periodicTimeline->start();
  q->readRunStats();
  q->startupLog("STARTUP: Main window created");
  return true;
}
