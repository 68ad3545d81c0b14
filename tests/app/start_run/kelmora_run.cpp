// The program's own run under test control: builds and runs the program as
// its entry point does, and besides
//   --close-after MS      closes the main window MS ms after start
//   --fail-creation NAME  makes the construction step that creates NAME fail
// Every other argument goes to the program.
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstring>
#include <vector>

#include "app/kmo_main.h"
#include "mainwindow/kmo_mainwindow.h"
#include "window/creation_check.h"
#include "window/entry_metatypes.h"

namespace {

int closeAfterMs = 0;

// Closes the window once it is shown and its deferred start-up has run; a
// close that lands while the window is still being built (a slow machine
// runs the event loop inside construction) would end the run before the
// event loop starts and leave it waiting for good.
void closeWhenStarted(int delayMs) {
  QTimer::singleShot(delayMs, [] {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
      auto* window = qobject_cast<KMO_MainWindow*>(widget);
      if (!window) continue;
      if (window->isVisible() && window->initialised() > 0) {
        window->close();
        return;
      }
    }
    closeWhenStarted(200);
  });
}

void scheduleClose() { closeWhenStarted(closeAfterMs); }

}  // namespace

int main(int argc, char* argv[]) {
  std::vector<char*> args{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--close-after") == 0 && i + 1 < argc) {
      closeAfterMs = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--fail-creation") == 0 && i + 1 < argc) {
      kmo_failCreationForTest(QString::fromUtf8(argv[++i]));
    } else {
      args.push_back(argv[i]);
    }
  }
  args.push_back(nullptr);
  registerEntryMetaTypes();
  if (closeAfterMs > 0) qAddPreRoutine(&scheduleClose);
  return kelmoraMain(int(args.size()) - 1, args.data());
}
