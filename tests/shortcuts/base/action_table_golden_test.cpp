// Every column of the action table and the menu and chapter titles against
// the file kept beside this test: a changed default trigger, flag, place or
// text shows here as the one line that moved.
// KMO_UPDATE_ACTION_TABLE_GOLDEN=1 writes the file again from the present code.
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

#include "shortcuts/base/kmo_shortcuts.h"
#include "shortcuts/base/menu_action_defaults.h"

namespace {

// Gives one fixed-width character, so rowLine can run the five switches together as one column. A
// row that is checkable and user-assignable and has no other switch set reads "10010".
QString flag(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Builds one line of ten fields joined by "|". The order of the fields is part of the stored file,
// so moving or adding one here changes the line of every row.
QString rowLine(const menuActionDefaults_t& row) {
  QStringList keys;
  // An empty slot is written as "-" instead of being skipped, so a key that moves to another slot
  // changes the line even when the set of keys stays the same.
  for (const char* key : row.defaultKeys) keys << (key ? QString::fromLatin1(key) : QStringLiteral("-"));
  return QStringList{QString::fromLatin1(row.actionId),
                     QString::number(row.menuPlace),
                     QString::number(row.helpChapter),
                     QString::fromUtf8(row.title),
                     QString::fromUtf8(row.description),
                     flag(row.checkable) + flag(row.separatorBefore) + flag(row.checked) + flag(row.userAssignable) +
                         flag(row.disabled),
                     keys.join(QLatin1Char(' ')),
                     QString::number(row.fixedKeysMask),
                     QString::number(row.flags),
                     QString::number(row.groupMask)}
      .join(QLatin1Char('|'));
}

// Rows come first in table order, then the three title lists. The prefixes "top|", "second|" and
// "chapter|" tell from a failing line which list it belongs to.
QByteArray tableDocument() {
  QStringList lines;
  for (int i = 0; i < actionTableSize; ++i) lines << rowLine(menuActionDefaults[i]);
  for (const QString& title : KMO_Shortcuts::topMenuTitles) lines << QStringLiteral("top|") + title;
  for (const QString& title : KMO_Shortcuts::secondMenuTitles) lines << QStringLiteral("second|") + title;
  for (const QString& title : KMO_Shortcuts::helpChapters) lines << QStringLiteral("chapter|") + title;
  return (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
}

}  // namespace

TEST(ActionTableGolden, EveryColumnMatchesTheFile) {
  const QString path = QStringLiteral(KMO_ACTION_TABLE_GOLDEN);
  const QByteArray made = tableDocument();
  QFile file(path);
  // Any value other than 1, or none, leads to the comparison. The writing run returns before it,
  // so it passes without having checked anything but that the file opens.
  if (qEnvironmentVariableIntValue("KMO_UPDATE_ACTION_TABLE_GOLDEN") == 1) {
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(made);
    return;
  }
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  const QList<QByteArray> expected = file.readAll().split('\n');
  const QList<QByteArray> actual = made.split('\n');
  // Stops at the shorter list so that at() stays in range. Lines added or missing at the end show
  // in the size check after the loop.
  for (int i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    // The trace counts from 1, as editors number the lines of the stored file.
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(actual.at(i).toStdString(), expected.at(i).toStdString());
  }
  EXPECT_EQ(actual.size(), expected.size());
}
