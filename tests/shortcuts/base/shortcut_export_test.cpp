#include <gtest/gtest.h>

#include <QRegularExpression>

#include "shortcuts/base/kmo_shortcuts.h"
#include "shortcuts/base/shortcut_export.h"

namespace {

QList<KMO_UserEvent> triggers(std::initializer_list<const char*> texts) {
  QList<KMO_UserEvent> events;
  for (const char* text : texts) events.append(KMO_UserEvent(QString::fromUtf8(text)));
  return events;
}

// A file's body lines: everything after its first line.
QStringList bodyOf(const QStringList& lines) { return lines.mid(1); }

}  // namespace

TEST(ShortcutExport, FileStartsWithSignatureChapterAndTabSeparatedTriggers) {
  const KMO_Shortcuts defaults;
  const QStringList lines = exportLines(defaults);
  ASSERT_GE(lines.size(), 5);
  EXPECT_EQ(lines.at(0), QStringLiteral("#Kelmora_Shortcuts Begin"));
  EXPECT_EQ(lines.at(1), QStringLiteral("# File Handling"));
  EXPECT_EQ(lines.at(2), QStringLiteral("OpenFile\tKey:Ctrl+O"));
  EXPECT_EQ(lines.at(3), QStringLiteral("FirstFile\tKey:Ctrl+Shift+Left\tKey:Ctrl+Shift+Num+Left"));
  EXPECT_EQ(lines.last(), QStringLiteral("#Kelmora_ShortcutsEnd"));
  // Actions without a help chapter are never written; one without triggers is its id and a tab.
  EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^RecentFiles\\b"))).size());
  EXPECT_FALSE(lines.filter(QRegularExpression(QStringLiteral("^BenchmarkRun\\b"))).size());
  EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^CustomizeBottomBar\\b"))),
            QStringList{QStringLiteral("CustomizeBottomBar\t")});
}

TEST(ShortcutExport, ExportThenLoadKeepsEveryTrigger) {
  KMO_Shortcuts edited;
  // A user's layout: a key whose portable name holds a blank, a mouse and a
  // wheel trigger, an action emptied, and keys on actions the file never holds.
  edited.items["OpenFile"].events = triggers({"Key:Ctrl+O", "Key:Volume Up", "Mouse:Alt+MClick", "Wheel:Shift+WLeft"});
  edited.items["FirstFile"].events.clear();
  edited.items["BenchmarkRun"].events = triggers({"Key:Ctrl+Alt+B"});
  const QStringList file = exportLines(edited);

  // The editor the file is loaded into holds other triggers beside the
  // fixed ones for every action the file holds.
  KMO_Shortcuts loaded(edited);
  for (const QString& id : loaded.ids) {
    KMO_ShortcutItem& item = loaded.items[id];
    if (item.helpChapter < 0) continue;
    item.events = item.fixedKeysMask ? item.events.mid(0, 1) : QList<KMO_UserEvent>();
    item.events.append(KMO_UserEvent(QStringLiteral("Key:F1")));
  }
  importLines(bodyOf(file), loaded);
  for (const QString& id : edited.ids) {
    SCOPED_TRACE(id.toStdString());
    EXPECT_EQ(loaded.items[id].serialize(QKeySequence::PortableText),
              edited.items[id].serialize(QKeySequence::PortableText));
  }
  EXPECT_EQ(loaded.items["OpenFile"].events.size(), 4);
}

TEST(ShortcutExport, LoadingKeepsFixedTriggersAndUnwrittenActions) {
  KMO_Shortcuts registry;
  registry.items["BenchmarkRun"].events = triggers({"Key:Ctrl+Alt+B"});
  importLines({QStringLiteral("Preferences\tKey:F9"), QStringLiteral("OpenFile"), QStringLiteral("ExitProgram")},
              registry);
  // The fixed first trigger stays in front of what the file lists; a fixed
  // trigger the file repeats is not doubled.
  EXPECT_EQ(registry.items["Preferences"].serialize(QKeySequence::PortableText),
            (QStringList{QStringLiteral("Key:Ctrl+,"), QStringLiteral("Key:F9")}));
  EXPECT_EQ(registry.items["ExitProgram"].serialize(QKeySequence::PortableText), QStringList{QStringLiteral("Key:Ctrl+Q")});
  // Listed without triggers, or missing from the file: no triggers.
  EXPECT_TRUE(registry.items["OpenFile"].events.isEmpty());
  EXPECT_TRUE(registry.items["NextFile"].events.isEmpty());
  // Never written, so never emptied.
  EXPECT_EQ(registry.items["BenchmarkRun"].serialize(QKeySequence::PortableText),
            QStringList{QStringLiteral("Key:Ctrl+Alt+B")});
}

// Every one of the 32 positions a fixed mask can mark is kept, the last too.
TEST(ShortcutExport, FixedTriggersAreKeptAtEveryMaskPosition) {
  KMO_Shortcuts registry;
  QStringList texts;
  for (int i = 0; i < 33; ++i) texts << QStringLiteral("Key:Ctrl+Alt+F%1").arg(i + 1);
  KMO_ShortcutItem& item = registry.items["Preferences"];
  item.events.clear();
  for (const QString& text : texts) item.events.append(KMO_UserEvent(text));
  item.fixedKeysMask = 1u | (1u << 30) | (1u << 31);
  importLines({QStringLiteral("Preferences\tKey:F9")}, registry);
  EXPECT_EQ(registry.items["Preferences"].serialize(QKeySequence::PortableText),
            (QStringList{texts[0], texts[30], texts[31], QStringLiteral("Key:F9")}));
}

TEST(ShortcutExport, BodyLinesAreReadLeniently) {
  KMO_Shortcuts registry;
  importLines({QStringLiteral(""), QStringLiteral("# Comment\tOpenFile"), QStringLiteral("NoSuchAction\tKey:F2"),
               QStringLiteral("  OpenFile \t Key:F3\t\tKey:F4\r"), QStringLiteral("OpenFile\tKey:F5"),
               QStringLiteral("NextFile\tKey:F3"), QStringLiteral("#Kelmora_ShortcutsEnd"),
               QStringLiteral("PrevFile\tKey:F6\tnonsense")},
              registry);
  // Blanks and a carriage return around fields go, lines of one id add up,
  // one key may land on two actions, and lines after the end still count.
  EXPECT_EQ(registry.items["OpenFile"].serialize(QKeySequence::PortableText),
            (QStringList{QStringLiteral("Key:F3"), QStringLiteral("Key:F4"), QStringLiteral("Key:F5")}));
  EXPECT_EQ(registry.items["NextFile"].serialize(QKeySequence::PortableText), QStringList{QStringLiteral("Key:F3")});
  ASSERT_EQ(registry.items["PrevFile"].events.size(), 2);
  EXPECT_EQ(registry.items["PrevFile"].events.at(1).type, quint32(KMO_UserEvent::Key));
}

TEST(ShortcutExport, SignatureIsTheFirstWordOfTheFirstLine) {
  struct signature_case_t {
    const char* line;
    bool accepted;
  };
  const signature_case_t cases[] = {
      {"#Kelmora_Shortcuts Begin", true}, {"#Kelmora_Shortcuts", true},  {"   #Kelmora_Shortcuts\tBegin", true},
      {"# Kelmora_Shortcuts Begin", false}, {"", false},                 {"#kelmora_shortcuts Begin", false},
      {"#Kelmora_ShortcutsEnd", false},
  };
  for (const signature_case_t& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(hasShortcutsSignature(QString::fromLatin1(c.line)), c.accepted);
  }
}
