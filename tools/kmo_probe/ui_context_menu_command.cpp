// kmo_probe ui --context-menu FILE [--batch N] [--window W]: builds the main
// window as the program does (without a splash or a display), over settings
// in a fresh temporary folder, lists the files of FILE's folder in its
// thumbnail list with FILE and the N - 1 files after it checked (none
// without --batch), and prints the file context menu the window builds for
// FILE: a line "menu single|batch TARGET", then one line per entry as
// context_menu::describe writes them. W is the window that asks: -2 a
// thumbnail view (the default), -1 the main view, 0 to 2 a secondary window.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#include "browse/opening/base/kmo_opening_state.h"
#include "browse/opening/kmo_opening_road.h"
#include "widgets/base/context_menu_model.h"
#include "mainwindow/kmo_mainwindow.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/filter_settings.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/widget_commands.h"
#include "vocab/dual_file_info.h"
#include "window/entry_metatypes.h"
#include "window/selection_states.h"

namespace kmo_probe {
namespace {

struct context_args_t {
  QString file;
  int batch = 0;
  int window = -2;
};

bool parseContextArgs(const Args& args, context_args_t& out) {
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool ok = true;
    if (arg == "--batch" && i + 1 < args.size()) {
      out.batch = QString::fromStdString(args[++i]).toInt(&ok);
      if (!ok || out.batch < 0 || out.batch > 100000) return false;
    } else if (arg == "--window" && i + 1 < args.size()) {
      out.window = QString::fromStdString(args[++i]).toInt(&ok);
      if (!ok || out.window < -2 || out.window > 2) return false;
    } else if (arg.rfind("--", 0) != 0 && out.file.isEmpty()) {
      out.file = QString::fromStdString(arg);
    } else {
      return false;
    }
  }
  return !out.file.isEmpty();
}

// The folder's files in name order, with FILE's row.
QList<DualFileInfo> folderFiles(const QFileInfo& file) {
  QList<DualFileInfo> files;
  for (const QFileInfo& entry : QDir(file.absolutePath()).entryInfoList(QDir::Files, QDir::Name))
    files << DualFileInfo(entry);
  return files;
}

}  // namespace

int runUiContextMenu(const Args& args) {
  context_args_t options;
  if (!parseContextArgs(args, options)) {
    fprintf(stderr, "usage: kmo_probe ui --context-menu FILE [--batch N] [--window W]\n");
    return 2;
  }
  const QFileInfo file(options.file);
  if (!file.isFile()) {
    fprintf(stderr, "kmo_probe ui --context-menu: no such file %s\n", qPrintable(options.file));
    return 1;
  }
  QTemporaryDir settings;
  if (!settings.isValid()) {
    fprintf(stderr, "kmo_probe ui --context-menu: no temporary settings folder\n");
    return 1;
  }
  useTemporaryProgramFolders(settings);
  OffscreenApplication app;
  registerEntryMetaTypes();
  KMO_MainWindow window(false);
  if (window.constructionFailed() || !window.thumbnailData() || !window.openingRoad()) {
    fprintf(stderr, "kmo_probe ui --context-menu: the main window could not be built\n");
    return 1;
  }
  KMO_ThumbModel* model = window.thumbnailData()->model;
  const QList<DualFileInfo> files = folderFiles(file);
  QList<DualFileInfo> sortMissing, filterMissing;
  const dateRangeFilter ranges;
  model->setDataList(files, true, nullptr, 1, sortMissing, filterSettings(), filterMissing, ranges, false,
                     true);
  window.openingRoad()->state().currentFolder = file.absolutePath();
  const QModelIndex index = model->indexOfPath(file.absoluteFilePath());
  if (!index.isValid()) {
    fprintf(stderr, "kmo_probe ui --context-menu: %s is not listed\n", qPrintable(options.file));
    return 1;
  }
  QStringList checked;
  for (int row = index.row(); row < model->rowCount() && checked.size() < options.batch; ++row)
    checked << model->index(row).data(TMR_PATH).toString();
  model->setSelectionByPaths(checked, true, false);

  const bool fromView = options.window >= -1;
  const kmo_context_menu_t menu =
      window.root().selectionStates.contextMenuFor(index, fromView, options.window >= 0, options.window);
  printf("menu %s %s\n", menu.batch ? "batch" : "single", qPrintable(menu.target));
  for (const QString& line : context_menu::describe(menu)) printf("%s\n", qPrintable(line));
  fflush(stdout);
  return 0;
}

}  // namespace kmo_probe
