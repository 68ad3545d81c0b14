// Construction steps of the main window that connect and start its timelines:
// each loops forever and calls its slots on every new frame.
#include <QDebug>
#include <QTimeLine>

#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/paging_commands.h"
#include "help/help_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_construction.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "views/control/display_controller.h"
#include "views/control/white_balance_commands.h"
#include "vocab/kmo_settings.h"
#include "window/creation_check.h"
#include "window/kmo_window_p.h"

// The composition root makes both looping timelines; this step connects
// them and starts the white balance's, the periodic one starting at the end
// of construction.
bool KMO_WindowConstruction::initTimelines() {
  if (!makeEngines(&kmo_composition_t::makeTimelines) ||
      !kmo_made(d->animatedWBTimeline.get(), "animated white-balance timeline") ||
      !kmo_made(d->periodicTimeline.get(), "periodic timeline"))
    return false;
  q->connect(d->animatedWBTimeline.get(), &QTimeLine::frameChanged,
             &d->controllers.displayController->whiteBalance(), &KMO_WhiteBalanceCommands::setAnimatedWB);
  d->animatedWBTimeline->start();

  // The thumbnail list's passes run before the file prefetch on each frame.
  if (d->controllers.thumbnailsController)
    d->controllers.thumbnailsController->connectTimeline(d->periodicTimeline.get());
  // The idle prefetch pass is the opening feature's paging commands'.
  q->connect(d->periodicTimeline.get(), &QTimeLine::frameChanged, &d->controllers.openingController->paging(),
             &KMO_PagingCommands::runFilePrefetch);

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
