// Construction steps of the main window that create and start its timelines:
// each loops forever and calls its slots on every new frame.
#include <QDateTime>
#include <QDebug>
#include <QTimeLine>
#include <QTimer>

#include "app/base/timeline_settings.h"
#include "app/kmo_mainwindow.h"
#include "mainwindow/kmo_updates.h"
#include "vocab/kmo_settings.h"

namespace {

// Returns the timeline stopped, so the caller can connect it before starting it. A frame lasts
// about durationMs / lastFrame.
std::unique_ptr<QTimeLine> loopingTimeline(int durationMs, int lastFrame) {
  auto timeline = std::make_unique<QTimeLine>(durationMs);
  timeline->setFrameRange(0, lastFrame);
  // The default curve eases in and out, which would space the frames unevenly over a round.
  timeline->setEasingCurve(QEasingCurve::Linear);
  // For QTimeLine a loop count of 0 means without end.
  timeline->setLoopCount(0);
  return timeline;
}

}  // namespace

bool KMO_MainWindow::initTimelines() {
  // 10000 ms over 51 frames calls setAnimatedWB() about every 196 ms.
  animatedWBTimeline = loopingTimeline(10000, 51);
  connectByName(animatedWBTimeline.get(), SIGNAL(frameChanged(int)), this, SLOT(setAnimatedWB()));
  animatedWBTimeline->start();

  // A new frame comes about every 99 ms (10000 / 101). The timeline is only connected here;
  // finishConstruction() starts it, so it calls none of these slots before then.
  periodicTimeline = loopingTimeline(10000, 101);
  for (const char* slot : {SLOT(displayMDFetcherProgress(int)), SLOT(recalculateStats(int)), SLOT(doFilesFilter(int)),
                           SLOT(recalculateGridSizeTimed(int))})
    connectByName(periodicTimeline.get(), SIGNAL(frameChanged(int)), this, slot);
  // The idle prefetch pass and the thumbnail views' delayed open are the
  // opening controller's.
  QObject* opening = commandTarget(kmo_controller_t::Opening);
  connectByName(periodicTimeline.get(), SIGNAL(frameChanged(int)), opening, SLOT(runFilePrefetch(int)));

  // The preferences set the frame count and so the rate of calls, but QTimeLine updates every 40
  // ms by default, which limits a 250 ms round to about six new frames.
  filmstripOpenTimeline = loopingTimeline(250, filmstripFrames(prefs));
  connectByName(filmstripOpenTimeline.get(), SIGNAL(frameChanged(int)), opening, SLOT(openFileQueuedByThumbView()));
  filmstripOpenTimeline->start();

  connectByName(&updates, SIGNAL(ev_downloaded(QByteArray, int)), this, SLOT(someDownloaded(QByteArray, int)));
  startupLog("STARTUP: Internal timers started");
  return true;
}

bool KMO_MainWindow::initUpdateCheck() {
  // 6000000 ms over 10 frames gives one call of runBgUpdateCheck() every ten minutes.
  updateCheckTimeline = loopingTimeline(6000000, 10);
  updateCheckTimeline->start();
  connectByName(updateCheckTimeline.get(), SIGNAL(frameChanged(int)), this, SLOT(runBgUpdateCheck()));
  // Seconds since the epoch, like the current time below; a missing entry is passed on as 0.
  const quint64 lastCheck = lastUsed_->value(QStringLiteral("lastUpdatesCheck"), 0u).toUInt();
  const quint64 now = quint64(QDateTime::currentSecsSinceEpoch());
  // The single shot needs a running event loop, so the check never delays the construction itself.
  if (updateCheckDue(prefs, lastCheck, now)) QTimer::singleShot(5000, this, SLOT(backgroundCheckUpdates()));
  startupLog("STARTUP: secondary timers started");
  return true;
}

bool KMO_MainWindow::finishConstruction() {
  // From here on the slots connected in initTimelines() are called, so what they use must exist by
  // now.
  periodicTimeline->start();
  readRunStats();
  startupLog("STARTUP: Main window created");
  return true;
}
