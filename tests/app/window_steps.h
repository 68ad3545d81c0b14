#pragma once
// What a user can see of a main window, one line each, and a journal of
// what each step changed in it (with the action table's changes apart), for
// tests that hold a run of steps against committed files; and a run of
// every command of the action table through it.
#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLWidget>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/base/kmo_processing_lock.h"
#include "browse/opening/control/opening_controller.h"
#include "browse/opening/control/opening_window_side.h"
#include "browse/opening/kmo_opening_road.h"
#include "context/kmo_context.h"
#include "mainwindow/command_bindings.h"
#include "mainwindow/kmo_mainwindow.h"
#include "mainwindow/layout_controller.h"
#include "panels/kmo_dnd_label.h"
#include "panels/kmo_gi_xmp_window.h"
#include "services/layout_ports.h"
#include "tests/support/layout_snapshot.h"
#include "tests/support/wait_events.h"
#include "tests/widgets/action_table_lines.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/thumbnail_data.h"
#include "views/kmo_view_grid.h"
#include "widgets/kmo_url_opener.h"
#include "window/kmo_controllers.h"
#include "window/shown_file.h"

namespace kmo::test {

inline int checkedCount(const KMO_ThumbModel& model) {
  int count = 0;
  for (int row = 0; row < model.rowCount(); ++row)
    if (model.fileSelectedNoLock(model.index(row, 0).data(TMR_PATH).toString())) ++count;
  return count;
}

// The lines of `now` not in `before`, marked "+", and those gone, marked "-".
inline QString changedLines(const QStringList& before, const QStringList& now) {
  QString out;
  QStringList left = before;
  QStringList added;
  for (const QString& line : now) {
    const int at = left.indexOf(line);
    if (at >= 0)
      left.removeAt(at);
    else
      added << line;
  }
  for (const QString& line : left) out += QStringLiteral("- ") + line + QLatin1Char('\n');
  for (const QString& line : added) out += QStringLiteral("+ ") + line + QLatin1Char('\n');
  return out;
}

// Everything but the action table, one line each; `folder` (the listed
// files' folder) written as "<folder>", a load's time as "<time>".
inline QStringList windowSight(const KMO_MainWindow& window, const QString& folder) {
  const KMO_ThumbModel& model = *window.thumbnailData()->model;
  QStringList lines;
  lines << QStringLiteral("title \"%1\"").arg(window.windowTitle());
  lines << QStringLiteral("shown file \"%1\"").arg(window.shownFile().currentFilePath());
  lines << QStringLiteral("context file \"%1\"").arg(window.context().currentFile());
  QStringList rows;
  for (const fileInfoData& f : model.displayedList) rows << f.name;
  lines << QStringLiteral("rows %1").arg(rows.join(QLatin1Char(',')));
  lines << QStringLiteral("checked %1").arg(checkedCount(model));
  lines << QStringLiteral("grid %1").arg(window.services().fileList->gridShown() ? "shown" : "hidden");
  lines << QStringLiteral("full screen %1").arg(window.isFullScreen() ? "yes" : "no");
  QStringList steps;
  for (int step : window.layoutController()->returnSteps()) steps << QString::number(step);
  lines << QStringLiteral("return steps %1").arg(steps.join(QLatin1Char(',')));
  if (QLabel* header = window.gui().gridHeaderLabel2) lines << QStringLiteral("grid header \"%1\"").arg(header->text());
  QList<QDockWidget*> docks = window.findChildren<QDockWidget*>();
  std::sort(docks.begin(), docks.end(),
            [](const QDockWidget* a, const QDockWidget* b) { return a->objectName() < b->objectName(); });
  for (const QDockWidget* dock : docks)
    lines << QStringLiteral("panel %1 %2%3")
                 .arg(dock->objectName(), dock->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                      dock->isFloating() ? QStringLiteral(" floating") : QString());
  if (const KMO_GI_XMPWindow* xmp = window.gui().xmpWindow)
    lines << QStringLiteral("xmp panel rating %1 label %2 title \"%3\" description \"%4\"")
                 .arg(xmp->getRating())
                 .arg(xmp->getLabel())
                 .arg(xmp->titleText, xmp->descriptionText);
  if (const QStackedWidget* central = window.gui().centralStack)
    lines << QStringLiteral("central page %1").arg(central->currentIndex());
  if (const QStackedWidget* gridStack = window.gui().gridStack)
    lines << QStringLiteral("grid page %1").arg(gridStack->currentIndex());
  if (const QLabel* message = window.gui().gridMessageLabel)
    lines << QStringLiteral("grid message \"%1\"").arg(message->text());
  if (const KMO_ViewGrid* views = window.gui().viewGrid) {
    QStringList shown;
    for (int w = -1; w <= 2; ++w)
      shown << (views->glWidget(w) && views->glWidget(w)->isVisible() ? QStringLiteral("shown")
                                                                       : QStringLiteral("hidden"));
    lines << QStringLiteral("views %1 locked %2").arg(shown.join(QLatin1Char(','))).arg(views->lockedMask());
  }
  lines << QStringLiteral("window state %1").arg(int(window.windowState()));
  // The folder's entries with their sizes; a sidecar with the values it
  // holds instead (its size follows the time written in it).
  QStringList files;
  for (const QFileInfo& f :
       QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    if (f.suffix() != QLatin1String("xmp")) {
      files << QStringLiteral("%1:%2").arg(f.fileName()).arg(f.isDir() ? -1 : f.size());
      continue;
    }
    QFile sidecar(f.filePath());
    sidecar.open(QIODevice::ReadOnly);
    const QString text = QString::fromUtf8(sidecar.readAll());
    static const QRegularExpression value(
        QStringLiteral("(?<![/\\w])(xmp:Rating|xmp:Label|tiff:Orientation|crs:\\w+)(?:=\"([^\"]*)\"|>([^<]*)<)"));
    QStringList values;
    for (auto it = value.globalMatch(text); it.hasNext();) {
      const QRegularExpressionMatch m = it.next();
      values << m.captured(1) + QLatin1Char('=') + (m.captured(2) + m.captured(3)).simplified();
    }
    files << QStringLiteral("%1{%2}").arg(f.fileName(), values.join(QLatin1Char(' ')));
  }
  lines << QStringLiteral("folder %1").arg(files.join(QLatin1Char(',')));
  lines << kmo::test::layoutSnapshot(window.statusBar()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  const QString snapshotFolder = QStringLiteral("<temp>/") + QFileInfo(folder).fileName();
  for (QString& line : lines) {
    line.replace(folder, QStringLiteral("<folder>"));
    line.replace(snapshotFolder, QStringLiteral("<folder>"));
    line.replace(QRegularExpression(QStringLiteral("\"[0-9]+\\.[0-9]+s\"")), QStringLiteral("\"<time>\""));
  }
  return lines;
}

// After each step, the action table's changes in `actions` and the rest's
// in `journal`, under the step's name.
struct WindowSteps {
  const KMO_MainWindow& window;
  QString folder;
  ActionTableSteps actions;
  QStringList seen;
  QString journal;

  void record(const char* step) {
    actions.record(window.keyact(), step);
    const QStringList now = windowSight(window, folder);
    journal += QStringLiteral("== %1\n").arg(QLatin1String(step)) + changedLines(seen, now);
    seen = now;
  }
};

// Until an opening a command started has ended (its file shown or its
// failure told) and no event waits, within a generous deadline.
inline void settleOpenings(KMO_MainWindow& window) {
  QElapsedTimer clock;
  clock.start();
  int quiet = 0;
  while (quiet < 5 && clock.elapsed() < 20000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    KMO_OpeningRoad* road = window.openingRoad();
    // The thumbnail display queue too: a sidecar write waits for it and
    // gives up after a short while.
    // And the list's filter and sort work a write asks of the periodic pass.
    const bool busy =
        (road && (road->lock().isHeld() || !road->lock().pagerQueue().isEmpty())) ||
        (window.openingController() && window.openingController()->windowSide().thumbQueueHasPaths()) ||
        window.context().listState().pendingWork.loadAcquire() != 0;
    quiet = busy || QAbstractEventDispatcher::instance()->hasPendingEvents() ? 0 : quiet + 1;
    if (busy) QThread::msleep(2);
  }
}

// What a command opened (dialogs, popups and windows, each closed at once)
// and the addresses it handed to the system.
struct CommandOutcome {
  QStringList opened;
  QStringList handedOver;
};
using CommandCheck = std::function<void(const CommandOutcome&)>;

// The commands no run triggers: they start other programs, reach the
// network, delete to the system's bin, run for long, minimise or quit.
inline QSet<QString> commandsNotTriggered() {
  QSet<QString> ids = {"ExitProgram",  "OpenFileManager", "CheckUpdates",       "BenchmarkRun",
                       "SlideShowMode", "HotfolderMode",  "DeleteFiles",        "BatchDeleteFiles",
                       "UnDeleteFiles", "BatchUnDeleteFiles", "ClearRejected",  "Minimize"};
  for (int i = 1; i <= 10; ++i) {
    ids << QStringLiteral("ExternalProg%1").arg(i);
    ids << QStringLiteral("Batch_ExternalProg%1").arg(i);
  }
  return ids;
}

// Every command of the action table but `notTriggered`, in table order,
// recorded in `steps` under its id (a disabled one only marked) with what it
// opened and handed over; `checks` run after their command, after what
// `awaits` waits for has come. Before each command `restore` may bring the
// window back to the state the commands are meant for; the name it returns
// is recorded as a step of its own.
inline void runEveryCommand(KMO_MainWindow& window, WindowSteps& steps, const QSet<QString>& notTriggered,
                            const std::map<QString, CommandCheck>& checks,
                            const std::map<QString, std::function<bool(const CommandOutcome&)>>& awaits = {},
                            const std::function<const char*()>& restore = {}) {
  CommandOutcome outcome;
  kmoUrlOpener() = [&outcome](const QUrl& url) {
    outcome.handedOver << url.toString();
    return true;
  };
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [&outcome] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      outcome.opened << QStringLiteral("popup %1").arg(QLatin1String(popup->metaObject()->className()));
      popup->close();
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
      outcome.opened << QStringLiteral("dialog %1 \"%2\"")
                            .arg(QLatin1String(modal->metaObject()->className()), modal->windowTitle());
      if (auto* files = qobject_cast<QFileDialog*>(modal))
        outcome.opened.last() += QStringLiteral(" in \"%1\"").arg(files->directory().path());
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    }
  });
  // The windows of the start (the splash of the program's first window) are
  // no command's.
  auto otherWindows = [&window] {
    QList<QWidget*> tops;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != &window && top->isVisible() && !qobject_cast<QDockWidget*>(top) && !top->inherits("QMenu"))
        tops << top;
    return tops;
  };
  for (QWidget* top : otherWindows()) top->hide();
  closer.start();
  // The folder's and the help pages' paths, the same words each run.
  auto steady = [&steps](QString text) {
    text.replace(steps.folder, QStringLiteral("<folder>"));
    text.replace(QRegularExpression(QStringLiteral("/\\S*/kelmora-help-[^/]*")), QStringLiteral("<help>"));
    return text;
  };
  int checked = 0;
  for (int i = 0; i < actionCommandCount; ++i) {
    const QString id = QLatin1String(actionCommands[i].actionId);
    if (notTriggered.contains(id)) continue;
    if (restore)
      if (const char* restored = restore()) {
        settleOpenings(window);
        steps.record(restored);
      }
    QAction* a = window.keyact().action_map.value(id);
    ASSERT_NE(a, nullptr) << qPrintable(id);
    // A disabled command is out of the user's reach (its key and entry do
    // nothing); trigger() would still call its slot.
    if (!a->isEnabled()) {
      steps.record(qPrintable(id + QStringLiteral(" (disabled)")));
      continue;
    }
    a->trigger();
    settleOpenings(window);
    // An effect that lands after a thread of its own (a folder's listing)
    // is waited for.
    const auto wait = awaits.find(id);
    if (wait != awaits.end()) {
      waitFor([&] { return wait->second(outcome); }, 20000);
      settleOpenings(window);
    }
    for (QWidget* top : otherWindows()) {
      outcome.opened << QStringLiteral("window %1 \"%2\"")
                            .arg(QLatin1String(top->metaObject()->className()), top->windowTitle());
      top->hide();
    }
    steps.record(qPrintable(id));
    for (const QString& line : outcome.opened) steps.journal += QStringLiteral("  opened ") + steady(line) + '\n';
    for (const QString& url : outcome.handedOver)
      steps.journal += QStringLiteral("  handed over ") + steady(url) + '\n';
    const auto check = checks.find(id);
    if (check != checks.end()) {
      SCOPED_TRACE(qPrintable(id));
      check->second(outcome);
      ++checked;
    }
    outcome = CommandOutcome();
  }
  closer.stop();
  kmoUrlOpener() = nullptr;
  EXPECT_EQ(checked, int(checks.size()));
}

}  // namespace kmo::test
