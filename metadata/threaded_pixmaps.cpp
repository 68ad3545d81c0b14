/*
 * Answers from the forced mode when one is set, otherwise from the platform's capability.
 */
#include "metadata/threaded_pixmaps.h"

#include <QDebug>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformintegration.h>

#include <atomic>

namespace {

// -1 the platform decides; 0 or 1 forced.
std::atomic<int> forcedMode{-1};

bool platformAnswer() {
  // The initialiser runs once even when several threads arrive together. A first call before the
  // platform integration exists fixes the answer at no for the run.
  static const bool threaded = [] {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    const bool yes = integration && integration->hasCapability(QPlatformIntegration::ThreadedPixmaps);
    qInfo().noquote() << "Threaded pixmaps:" << (yes ? "yes" : "no");
    return yes;
  }();
  return threaded;
}

}  // namespace

bool kmo_threadedPixmaps() {
  const int mode = forcedMode.load();
  if (mode == 0 || mode == 1) return mode == 1;
  return platformAnswer();
}

void kmo_setThreadedPixmapsForTest(int mode) { forcedMode = (mode == 0 || mode == 1) ? mode : -1; }
