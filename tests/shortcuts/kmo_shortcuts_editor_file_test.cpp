/*
 * Runs the editor's export and load against real files in a temporary folder. A test puts a path
 * in the fixture's chosenFile, calls saveToFile or loadFromFile, and then looks at the file, the
 * editor's triggers and the messages that were recorded. One test makes a full round trip with
 * edits in between, one covers how the chosen name is treated, and one covers files that cannot be
 * read or created. QTemporaryDir removes the folder when each test ends.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "shortcuts/base/shortcut_export.h"
#include "tests/shortcuts/shortcut_editor_fixture.h"

namespace {

using kmo::test::EditorFixture;

// A file that cannot be opened reads as an empty string, so a failed export shows up in the caller
// as a text mismatch.
QString readAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  return QString::fromUtf8(file.readAll());
}

void writeFile(const QString& path, const QString& text) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
  file.write(text.toUtf8());
}

}  // namespace

TEST(KMO_ShortcutsEditorFile, ExportThenLoadKeepsEveryTrigger) {
  QTemporaryDir dir;
  EditorFixture f;
  // Edits on a shown action, on one with a fixed trigger, and a key on an
  // action without a help chapter (never written to the file).
  f.press("OpenFile", 0, "Key:Volume Up");
  f.press("Preferences", 0, "Key:F9");
  f.editor.shortcuts.items["BenchmarkRun"].events = {KMO_UserEvent(QStringLiteral("Key:Ctrl+Alt+B"))};
  const KMO_Shortcuts exported(f.editor.shortcuts);
  // The name has no suffix, so the export is expected to add one: "layout" is written as
  // "layout.txt".
  f.chosenFile = dir.filePath(QStringLiteral("layout"));
  f.editor.saveToFile();
  const QString path = dir.filePath(QStringLiteral("layout.txt"));
  EXPECT_EQ(readAll(path), exportLines(exported).join('\n') + '\n');

  // Removed on the line after the export, the trigger comes back on it with the load.
  f.press("OpenFile", 2);
  ASSERT_EQ(f.buttonTexts("OpenFile"), (QStringList{"[+]", "Ctrl+O", "[x]"}));
  f.editor.shortcuts.items["NextFile"].events.clear();
  f.chosenFile = path;
  f.editor.loadFromFile();
  // An action left out of the file must keep its current triggers through the load, or it fails
  // here.
  for (const QString& id : exported.ids) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(f.editor.shortcuts.items[id].events, exported.items[id].events);
  }
  EXPECT_EQ(f.buttonTexts("OpenFile"), (QStringList{"[+]", "Volume Up", "[x]", "Ctrl+O", "[x]"}));
  EXPECT_TRUE(f.messages.isEmpty());
}

TEST(KMO_ShortcutsEditorFile, ExportNameWithASuffixIsKept) {
  QTemporaryDir dir;
  EditorFixture f;
  f.chosenFile = dir.filePath(QStringLiteral("layout.keys"));
  f.editor.saveToFile();
  EXPECT_TRUE(QFile::exists(f.chosenFile));
  EXPECT_FALSE(QFile::exists(f.chosenFile + QStringLiteral(".txt")));
  // No name chosen: nothing is written or said.
  f.chosenFile.clear();
  f.editor.saveToFile();
  f.editor.loadFromFile();
  EXPECT_TRUE(f.messages.isEmpty());
}

TEST(KMO_ShortcutsEditorFile, FilesThatCannotBeUsedAreReportedAndChangeNothing) {
  QTemporaryDir dir;
  const QString unsigned_ = dir.filePath(QStringLiteral("plain.txt"));
  // If the load went on past the missing signature, Key:F2 would turn up on OpenFile and fail the
  // last check below.
  writeFile(unsigned_, QStringLiteral("# Kelmora_Shortcuts Begin\nOpenFile\tKey:F2\n"));
  const QString missing = dir.filePath(QStringLiteral("missing.txt"));
  const QString noFolder = dir.filePath(QStringLiteral("no/such/folder/layout.txt"));
  struct file_case_t {
    const char* name;
    bool save;
    QString path;
    QStringList message;
  };
  const file_case_t cases[] = {
      {"no signature", false, unsigned_,
       {"Wrong file contents", QStringLiteral("Cannot find signature in first line of file %1").arg(unsigned_)}},
      {"missing file", false, missing, {"File open error", QStringLiteral("Cannot open file %1: ").arg(missing)}},
      {"folder missing", true, noFolder, {"File open error", QStringLiteral("Cannot create file %1: ").arg(noFolder)}},
  };
  for (const file_case_t& c : cases) {
    SCOPED_TRACE(c.name);
    EditorFixture f;
    f.chosenFile = c.path;
    c.save ? f.editor.saveToFile() : f.editor.loadFromFile();
    // One report makes two entries, title and then text. Only the start of the text is compared,
    // so whatever follows the colon is left open.
    ASSERT_EQ(f.messages.size(), 2);
    EXPECT_EQ(f.messages.at(0), c.message.at(0));
    EXPECT_TRUE(f.messages.at(1).startsWith(c.message.at(1))) << f.messages.at(1).toStdString();
    EXPECT_EQ(f.triggers("OpenFile"), QStringList{"Key:Ctrl+O"});
  }
}
