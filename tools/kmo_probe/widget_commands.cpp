/*
 * Gives the widget subcommands their surroundings: temporary program folders, a QApplication and a
 * way to save a widget as PNG. The folders have to be set up before the main window is built, and
 * the QTemporaryDir must outlive that window, because its destructor deletes the folder.
 */
#include "tools/kmo_probe/widget_commands.h"
#include "app/base/documents_folder.h"

#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include "mainwindow/kmo_mainwindow.h"
#include "lifecycle/lifecycle_controller.h"

namespace kmo_probe {

namespace {
int argc = 1;
char programName[] = "kmo_probe";
char* argv[] = {programName, nullptr};
}  // namespace

OffscreenApplication::OffscreenApplication() {
  // Qt picks its platform while QApplication is constructed, so the variable is set first. A value
  // already there is kept, as with the "xcb" that runWindow sets.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  app_ = std::make_unique<QApplication>(argc, argv);
}

// Defaulted here because destroying the unique_ptr needs the complete QApplication, which the
// header only declares.
OffscreenApplication::~OffscreenApplication() = default;

// Accepts the arguments in either order. A second file, an unknown option or an "--out" with
// nothing after it ends in false.
bool parseOutArgs(const Args& args, bool withFile, QString& file, QString& out) {
  for (size_t i = 0; i < args.size(); i++) {
    if (args[i] == "--out" && i + 1 < args.size())
      out = QString::fromStdString(args[++i]);
    else if (withFile && file.isEmpty() && args[i].rfind("--", 0) != 0)
      file = QString::fromStdString(args[i]);
    else
      return false;
  }
  return !out.isEmpty() && (!withFile || !file.isEmpty());
}

int saveGrab(QWidget& widget, const QString& out, const char* command) {
  widget.show();
  QApplication::processEvents();
  if (!widget.grab().save(out, "PNG")) {
    fprintf(stderr, "kmo_probe %s: cannot write %s\n", command, qPrintable(out));
    return 1;
  }
  printf("%s\n", qPrintable(out));
  return 0;
}

void useTemporaryProgramFolders(const QTemporaryDir& folder) {
  qputenv("XDG_CONFIG_HOME", folder.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DATA_HOME", folder.filePath(QStringLiteral("data")).toLocal8Bit());
  qputenv("XDG_CACHE_HOME", folder.filePath(QStringLiteral("cache")).toLocal8Bit());
  QDir(folder.path()).mkdir(QStringLiteral("documents"));
  setPDFsAndScriptsDirOverride(folder.filePath(QStringLiteral("documents")));
  // The search for the machine's image programs counts as done, so no
  // first-start dialog waits for an answer in a probe's window.
  QSettings prefs(folder.filePath(QStringLiteral("config/corvid-llc/Kelmora.conf")), QSettings::IniFormat);
  prefs.setValue(QStringLiteral("Prefs/ProgramsSearchDate"), 1);
  prefs.setValue(QStringLiteral("Prefs/ExtProgCheckStart"), 0);
}

}  // namespace kmo_probe
