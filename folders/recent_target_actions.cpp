/*
 * Keeps a list of folders in menu actions: showRecentTargets() writes each folder into an action's
 * data, and recentTargetsOf() reads them back in row order.
 */
#include "folders/recent_target_actions.h"

#include <QAction>
#include <QDir>

QList<QAction*> recentTargetActions(const QMap<QString, QAction*>& actions, const char* const* names, int count) {
  QList<QAction*> row;
  for (int i = 0; i < count; ++i)
    if (QAction* a = actions.value(QLatin1String(names[i]))) row << a;
  return row;
}

QStringList recentTargetsOf(const QList<QAction*>& row) {
  QStringList list;
  for (QAction* a : row) {
    const QString folder = a->data().toString();
    if (!folder.isEmpty()) list << folder;
  }
  return list;
}

void showRecentTargets(const QList<QAction*>& row, const QStringList& list) {
  for (int i = 0; i < row.size(); ++i) {
    QAction* a = row.at(i);
    // With 3 folders and 5 actions, actions 0 to 2 are shown and 3 and 4 blanked; folders beyond
    // the row's length are not shown.
    if (i < list.size()) {
      a->setVisible(true);
      a->setData(list.at(i));
      a->setText(QDir::toNativeSeparators(list.at(i)));
    } else {
      // Hiding alone is not enough, as recentTargetsOf() reads the data without looking at
      // visibility.
      a->setData(QVariant());
      a->setText(QString());
      a->setVisible(false);
    }
  }
}
