// The texts a user reads (action titles and tool tips, menus, dialogs,
// message boxes, the tips and help pages) name the parts of a Linux
// desktop: no "Finder", no "Dock", no Command-key sign.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include "shortcuts/base/menu_action_defaults.h"

// This file's helpers live in a namespace of their own: test files are
// compiled together in a unity build.
namespace widgets_desktop_words_test {

const QRegularExpression& otherSystemWords() {
  static const QRegularExpression words(QStringLiteral("\\bFinder\\b|\\bDock\\b(?! widget)|\u2318|\\bCmd\\+|\\bmacOS\\b"));
  return words;
}

TEST(DesktopWords, ActionTextsNameTheFileManager) {
  for (int i = 0; i < actionTableSize; ++i) {
    const menuActionDefaults_t& row = menuActionDefaults[i];
    SCOPED_TRACE(row.actionId);
    EXPECT_FALSE(QString::fromUtf8(row.title).contains(otherSystemWords()));
    EXPECT_FALSE(QString::fromUtf8(row.description).contains(otherSystemWords()));
  }
  const auto reveal = [](const char* id) {
    for (int i = 0; i < actionTableSize; ++i)
      if (qstrcmp(menuActionDefaults[i].actionId, id) == 0) return QString::fromUtf8(menuActionDefaults[i].title);
    return QString();
  };
  EXPECT_EQ(reveal("OpenFileManager"), QStringLiteral("Reveal file in file manager"));
  EXPECT_EQ(reveal("DebugLogFile"), QStringLiteral("Reveal Debug log in file manager"));
}

// Every quoted text of the program's sources and its help pages; the raw
// library, which shows nothing, and the tests are left out.
TEST(DesktopWords, NoTextOfTheProgramNamesAnotherSystemsParts) {
  const QString root = QStringLiteral(KMO_SOURCE_ROOT);
  static const QRegularExpression quoted(QStringLiteral("\"(?:[^\"\\\\\\n]|\\\\.)*\""));
  QStringList found;
  int files = 0;
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.txt"),
                         QStringLiteral("*.html")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(root.size() + 1);
    if (relative.startsWith(QLatin1String("build")) || relative.startsWith(QLatin1String("rawlib/")) ||
        relative.startsWith(QLatin1String("tests/")) || relative.startsWith(QLatin1String("fuzz/")) ||
        relative.endsWith(QLatin1String("CMakeLists.txt")))
      continue;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    ++files;
    const QString text = QString::fromUtf8(file.readAll());
    // Help pages are text throughout; sources only in their quoted texts.
    const bool page = path.endsWith(QLatin1String(".txt")) || path.endsWith(QLatin1String(".html"));
    if (page) {
      if (text.contains(otherSystemWords())) found << relative;
      continue;
    }
    for (auto m = quoted.globalMatch(text); m.hasNext();) {
      const QString literal = m.next().captured();
      if (literal.contains(otherSystemWords())) found << relative + QStringLiteral(": ") + literal;
    }
  }
  EXPECT_GT(files, 500);
  EXPECT_TRUE(found.isEmpty()) << qPrintable(found.join(QLatin1Char('\n')));
}

}  // namespace widgets_desktop_words_test
