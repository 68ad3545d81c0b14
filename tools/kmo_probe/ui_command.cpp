// kmo_probe ui --menus: builds the main window as the program does at start
// (without a splash), over settings and an empty documents folder in a fresh
// temporary folder, and prints its menu bar as a tree: one line per entry,
// indented by depth, with the entry's title, its action id, and whether it
// is visible and enabled.
// Submenus are marked ">" and followed by their entries; separators print
// as "----". Characters outside printable ASCII print as \u{XXXX}.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <cstdio>

#include "mainwindow/kmo_mainwindow.h"
#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/widget_commands.h"
#include "window/entry_metatypes.h"
#include "window/window_actions.h"

namespace kmo_probe {
namespace {

QString escaped(const QString& text) {
  QString out;
  for (const QChar c : text) {
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F && c != QLatin1Char('\\'))
      out += c;
    else
      out += QStringLiteral("\\u{%1}").arg(
          QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
  }
  return out;
}

// Action to the name printed beside it: its action id, or the recent-list
// entry it is.
QHash<const QAction*, QString> actionNames(const KMO_MainWindow& window) {
  QHash<const QAction*, QString> names;
  for (auto it = window.keyact().action_map.cbegin(); it != window.keyact().action_map.cend(); ++it)
    if (it.value()) names.insert(it.value(), it.key());
  for (int i = 0; i < window.root().actions.recentFileActions().size(); ++i)
    names.insert(window.root().actions.recentFileActions().at(i), QStringLiteral("recent-file-%1").arg(i));
  for (int i = 0; i < window.root().actions.recentFolderActions().size(); ++i)
    names.insert(window.root().actions.recentFolderActions().at(i),
                 QStringLiteral("recent-folder-%1").arg(i));
  return names;
}

void printEntries(const QList<QAction*>& entries, const QHash<const QAction*, QString>& names, int depth) {
  const QByteArray indent(depth * 2, ' ');
  for (const QAction* entry : entries) {
    if (entry->isSeparator()) {
      printf("%s----\n", indent.constData());
      continue;
    }
    const char* visible = entry->isVisible() ? "visible" : "hidden";
    const char* enabled = entry->isEnabled() ? "enabled" : "disabled";
    const QString title = QLatin1Char('"') + escaped(entry->text()) + QLatin1Char('"');
    if (QMenu* menu = entry->menu()) {
      printf("%s%s > %s %s\n", indent.constData(), qPrintable(title), visible, enabled);
      printEntries(menu->actions(), names, depth + 1);
    } else {
      printf("%s%s [%s] %s %s\n", indent.constData(), qPrintable(title),
             qPrintable(names.value(entry, QStringLiteral("?"))), visible, enabled);
    }
  }
}

}  // namespace

int runUi(const Args& args) {
  if (!args.empty() && args[0] == "--bar") return runUiBar(args);
  if (!args.empty() && args[0] == "--context-menu") return runUiContextMenu(args);
  if (args.size() != 1 || args[0] != "--menus") {
    fprintf(stderr,
            "usage: kmo_probe ui --menus | --bar [--width W] [--shot OUT.png] [FILE]"
            " | --context-menu FILE [--batch N] [--window W]\n");
    return 2;
  }
  QTemporaryDir settings;
  if (!settings.isValid()) {
    fprintf(stderr, "kmo_probe ui: no temporary settings folder\n");
    return 1;
  }
  useTemporaryProgramFolders(settings);
  OffscreenApplication app;
  registerEntryMetaTypes();
  KMO_MainWindow window(false);
  if (window.constructionFailed()) {
    fprintf(stderr, "kmo_probe ui: the main window could not be built\n");
    return 1;
  }
  printEntries(window.menuBar()->actions(), actionNames(window), 0);
  return 0;
}

}  // namespace kmo_probe
