// Construction steps of the main window that create and start its timelines:
// each loops forever and calls its slots on every new frame.
#include <QDebug>
#include <QTimeLine>

#include "app/base/timeline_settings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "help/help_controller.h"
#include "views/display_controller.h"
#include "thumbnails/thumbnails_controller.h"
#include "vocab/kmo_settings.h"

namespace {

std::unique_ptr<QTimeLine> loopingTimeline(int durationMs, int lastFrame) {
  auto timeline = std::make_unique<QTimeLine>(durationMs);
  timeline->setFrameRange(0, lastFrame);
  timeline->setEasingCurve(QEasingCurve::Linear);
  timeline->setLoopCount(0);
  return timeline;
}

}  // namespace

bool KMO_MainWindow::initTimelines() {
  animatedWBTimeline = loopingTimeline(10000, 51);
  connectByName(animatedWBTimeline.get(), SIGNAL(frameChanged(int)), displayController_, SLOT(setAnimatedWB()));
  animatedWBTimeline->start();

  periodicTimeline = loopingTimeline(10000, 101);
  // The thumbnail list's passes run before the file prefetch on each frame.
  if (thumbnailsController_) thumbnailsController_->connectTimeline(periodicTimeline.get());
  // The idle prefetch pass and the thumbnail views' delayed open are the
  // opening controller's.
  QObject* opening = commandTarget(kmo_controller_t::Opening);
  connectByName(periodicTimeline.get(), SIGNAL(frameChanged(int)), opening, SLOT(runFilePrefetch(int)));

  filmstripOpenTimeline = loopingTimeline(250, filmstripFrames(prefs));
  connectByName(filmstripOpenTimeline.get(), SIGNAL(frameChanged(int)), opening, SLOT(openFileQueuedByThumbView()));
  filmstripOpenTimeline->start();

  startupLog("STARTUP: Internal timers started");
  return true;
}

bool KMO_MainWindow::initUpdateCheck() {
  helpController_->startUpdateCheck(lastUsed_->value(QStringLiteral("lastUpdatesCheck"), 0u).toUInt());
  startupLog("STARTUP: secondary timers started");
  return true;
}

bool KMO_MainWindow::finishConstruction() {
  periodicTimeline->start();
  readRunStats();
  startupLog("STARTUP: Main window created");
  return true;
}
