// Placing the main window on the desktop at start: the normal geometry of
// the last run when it still lies on a present screen, else a default size
// from the available screen area.
#include <QDebug>
#include <QDesktopWidget>

#include "app/base/start_geometry.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/window_build.h"
#include "vocab/kmo_settings.h"
#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

void window_build::placeWindow(const kmo_window_build_t& b, KMO_Settings& lastUsed) {
  KMO_MainWindow* q = &b.window;
  const QDesktopWidget* desktop = q->root().desktop;
  StartGeometryInput in;
  const QVariant saved = lastUsed.value(QStringLiteral("MainWinNormalGeometry"));
  in.saved = saved.canConvert<QRect>() ? saved.toRect() : QRect();
  for (int i = 0; i < desktop->screenCount(); ++i) in.screens << desktop->availableGeometry(i);
  in.maximizedMarker = lastUsed.value(QStringLiteral("MainWindowMaximized"), 0).toInt();
  const QRect available = desktop->availableGeometry(q);
  in.availableWidth = available.width();
  in.availableHeight = available.height();
  in.startupLogging = prefInt(b.state.prefs, pref_key::StartupLogging) > 0;

  const StartGeometry chosen = chooseStartGeometry(in);
  for (const QString& line : chosen.log) qDebug().noquote() << line;
  q->setGeometry(chosen.geometry);
  if (chosen.useSaved) b.startGeometry = chosen.geometry;
  const StartGeometryFix fix = startGeometryFix(chosen, q->geometry());
  for (const QString& line : fix.log) qDebug().noquote() << line;
  if (fix.move) q->move(fix.topLeft);
  if (fix.resize) q->resize(fix.size);
}
