#pragma once
// Every action, submenu and top menu of a window's action table as one
// line each (text, key, enabled, shown, checked), keyed by the action's id
// or the menu's place, for tests that hold the table against a file.
#include <QAction>
#include <QMap>
#include <QMenu>
#include <QString>

#include "shortcuts/base/kmo_keyact.h"

namespace kmo::test {

inline QMap<QString, QString> actionTableLines(const kmo_keyact_t& keyact) {
  QMap<QString, QString> lines;
  auto actionLine = [](const QAction* a) {
    return QStringLiteral("\"%1\" key=%2 %3%4%5")
        .arg(a->text(), a->shortcut().toString(),
             a->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
             a->isVisible() ? QString() : QStringLiteral(" hidden"),
             a->isCheckable() ? (a->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]")) : QString());
  };
  for (auto it = keyact.action_map.cbegin(); it != keyact.action_map.cend(); ++it)
    if (it.value()) lines.insert(QStringLiteral("action ") + it.key(), actionLine(it.value()));
  for (auto it = keyact.submenus.cbegin(); it != keyact.submenus.cend(); ++it)
    if (it.value())
      lines.insert(QStringLiteral("submenu %1").arg(it.key(), 4, 10, QLatin1Char('0')),
                   QStringLiteral("\"%1\" %2").arg(it.value()->title(), actionLine(it.value()->menuAction())));
  for (int i = 0; i < keyact.top_menus.size(); ++i)
    if (keyact.top_menus.at(i))
      lines.insert(QStringLiteral("top %1").arg(i, 2, 10, QLatin1Char('0')),
                   QStringLiteral("\"%1\" %2")
                       .arg(keyact.top_menus.at(i)->title(), keyact.top_menus.at(i)->isEnabled()
                                                                 ? QStringLiteral("enabled")
                                                                 : QStringLiteral("disabled")));
  return lines;
}

// The lines of a state under a heading: all of them the first time, then
// those the state changed since the one before (kept in `before`).
struct ActionTableSteps {
  QMap<QString, QString> before;
  QString text;
  void record(const kmo_keyact_t& keyact, const char* heading) {
    const QMap<QString, QString> now = actionTableLines(keyact);
    text += QStringLiteral("== %1\n").arg(QLatin1String(heading));
    for (auto it = now.cbegin(); it != now.cend(); ++it)
      if (before.value(it.key()) != it.value()) text += it.key() + QStringLiteral(": ") + it.value() + QLatin1Char('\n');
    before = now;
  }
};

}  // namespace kmo::test
