#pragma once
// A menu and its submenus as text, one line per entry: the text, then "-"
// for a separator, "off" when disabled, "[x]"/"[ ]" when checkable, "#n"
// for its data, "excl" when its group is exclusive; submenus indented.
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QStringList>

namespace kmo::test {

inline void dumpMenu(const QMenu* menu, const QString& indent, QStringList& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out << indent + "-";
      continue;
    }
    QString line = indent + a->text();
    if (!a->isEnabled()) line += " off";
    if (a->isCheckable()) line += a->isChecked() ? " [x]" : " [ ]";
    if (a->data().isValid()) line += " #" + a->data().toString();
    if (a->actionGroup() && a->actionGroup()->isExclusive()) line += " excl";
    out << line;
    if (a->menu()) dumpMenu(a->menu(), indent + "  ", out);
  }
}

inline std::string menuText(const QMenu* menu) {
  QStringList lines;
  dumpMenu(menu, QString(), lines);
  return lines.join(QLatin1Char('\n')).toStdString();
}

}  // namespace kmo::test
