// The desktop's application entries: reading an entry, splitting its command
// line, the XDG folders and PATH, and the installed image programs that the
// external-program list is offered, over temporary application folders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "fileops/base/desktop_entries.h"
#include "fileops/base/external_program_catalogue.h"

// Compiled together with the folder's other tests: names of its own.
namespace desktop_entries_test {

// Checks the parser of desktop entries, the splitter of their command lines and the folder lists
// as plain functions on literal text, then the program search on real files. The search tests
// share a fixture whose program() puts scripts into a bin folder and whose entry() writes entries
// into two application folders; find() scans them afresh at each call, so the files have to be
// written first. Two tests swap process-wide state, the catalogue environment and the environment
// variables, and put the earlier values back before they end.
TEST(DesktopEntry, ReadsItsOwnGroupAndSkipsTranslationsCommentsAndOtherGroups) {
  const QByteArray text =
      "# an editor\n"
      "[Desktop Entry]\n"
      "Type=Application\n"
      "Name=Photo Editor\n"
      "Name[de]=Fotoeditor\n"
      "Exec=pedit --new-window %U\n"
      "TryExec=pedit\n"
      "MimeType=image/jpeg;image/x-canon-cr2;\n"
      "Categories=Graphics;Photography\\;Raw;\n"
      "NoDisplay=false\n"
      "Hidden=true\n"
      "\n"
      "[Desktop Action open]\n"
      "Name=Other\n"
      "Exec=other\n";
  kmo_desktop_entry_t e;
  ASSERT_TRUE(kmo_parseDesktopEntry(text, e));
  EXPECT_EQ(e.type, "Application");
  // Name[de] and the Name of the later action group both come after this value, and neither may
  // replace it.
  EXPECT_EQ(e.name, "Photo Editor");
  EXPECT_EQ(e.exec, "pedit --new-window %U");
  EXPECT_EQ(e.tryExec, "pedit");
  // The semicolon that closes the list adds no empty item after the last one.
  EXPECT_EQ(e.mimeTypes, QStringList({"image/jpeg", "image/x-canon-cr2"}));
  // The file holds Photography\;Raw: an escaped semicolon belongs to its item, so the list has two
  // parts and not three.
  EXPECT_EQ(e.categories, QStringList({"Graphics", "Photography;Raw"}));
  EXPECT_FALSE(e.noDisplay);
  // A hidden entry still parses with success, which lets the search use it to hide another entry
  // of the same id.
  EXPECT_TRUE(e.hidden);

  kmo_desktop_entry_t none;
  // Success depends on the [Desktop Entry] group being there: text with only another group fails,
  // and so does empty text.
  EXPECT_FALSE(kmo_parseDesktopEntry("[Desktop Action x]\nName=A\n", none));
  EXPECT_FALSE(kmo_parseDesktopEntry(QByteArray(), none));
}

// The escapes of a value are undone in plain values and in list parts;
// unknown ones and a backslash at the end keep their characters.
TEST(DesktopEntry, ValueEscapesAreUndone) {
  struct Case {
    const char* raw;
    const char* value;
  } cases[] = {
      {"My\\sEditor", "My Editor"},   {"two\\nlines", "two\nlines"}, {"a\\tb", "a\tb"},
      {"a\\rb", "a\rb"},              {"back\\\\slash", "back\\slash"}, {"odd\\q", "odd\\q"},
      {"end\\", "end\\"},             {"\\s\\s", "  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.raw);
    kmo_desktop_entry_t e;
    // The raw text goes in twice, as a plain value and, behind "x;", as a list part. For the case
    // that ends in a backslash the line break follows at once and must still end the line, or
    // Categories would be lost.
    ASSERT_TRUE(kmo_parseDesktopEntry(QByteArray("[Desktop Entry]\nName=") + c.raw + "\nCategories=x;" + c.raw + "\n",
                                      e));
    // The last case expects two blanks, so blanks may be trimmed only before the escapes are
    // undone.
    EXPECT_EQ(e.name, QString::fromUtf8(c.value));
    EXPECT_EQ(e.categories, (QStringList{"x", QString::fromUtf8(c.value)}));
  }
}

// Quotes hold blanks together and \" inside them is a plain quote, so the fourth case gives three
// arguments, the last one empty. Field codes such as %F or %i vanish without leaving an empty
// argument, while %% becomes one percent sign.
TEST(DesktopEntry, CommandLinesSplitAtBlanksOutsideQuotesWithoutFieldCodes) {
  struct Case {
    const char* exec;
    // An empty list means no usable command: an unclosed quote rejects the whole line instead of
    // giving the words before it.
    QStringList args;
  } cases[] = {
      {"pedit %F", {"pedit"}},
      {"pedit --flag %u", {"pedit", "--flag"}},
      {"\"/opt/My Editor/bin/edit\" -x %f", {"/opt/My Editor/bin/edit", "-x"}},
      {"edit \"a \\\"quoted\\\" word\" \"\"", {"edit", "a \"quoted\" word", ""}},
      {"edit 100%%", {"edit", "100%"}},
      {"edit --icon %i %c %k", {"edit", "--icon"}},
      {"  edit   two  ", {"edit", "two"}},
      {"edit \"unbalanced", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exec);
    EXPECT_EQ(kmo_desktopExecArguments(QString::fromUtf8(c.exec)), c.args);
  }
}

TEST(DesktopEntry, FoldersFollowTheXdgVariablesAndTheirDefaults) {
  // Empty strings count as unset variables, so the defaults apply: .local/share under the home
  // folder, then the two system folders.
  EXPECT_EQ(kmo_applicationFolders("", "", "/home/u"),
            QStringList({"/home/u/.local/share/applications", "/usr/local/share/applications",
                         "/usr/share/applications"}));
  // Of the four parts of the second value one folder is left: the empty and the relative part are
  // dropped, and /opt/share/ repeats the first once its last slash is gone.
  EXPECT_EQ(kmo_applicationFolders("/data/me", "/opt/share::relative:/opt/share/", "/home/u"),
            QStringList({"/data/me/applications", "/opt/share/applications"}));
  // An empty part of PATH is dropped, not taken as the current folder.
  EXPECT_EQ(kmo_searchPathFolders("/usr/bin::/bin"), QStringList({"/usr/bin", "/bin"}));
}

// Two temporary application folders (the user's first) and a bin folder of
// scripts standing for installed programs.
class ImagePrograms : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    for (const char* sub : {"home/applications/vendor", "system/applications", "bin"})
      ASSERT_TRUE(QDir(dir.path()).mkpath(sub));
    // The order is the precedence: for entries of the same id the earlier folder wins.
    folders = QStringList{dir.filePath("home/applications"), dir.filePath("system/applications")};
    bin = dir.filePath("bin");
  }
  QString program(const QString& name) {
    const QString path = QDir(bin).filePath(name);
    QFile f(path);
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this method
    // has to return a path.
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    // setPermissions() replaces the whole set, so read and write are named again beside the
    // execute bit that isExecutableFile asks for.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
  }
  // Opening for writing truncates, so a second call with the same path replaces the entry. The
  // body follows a Type line that is already written, and the file is closed on return, before a
  // search can read it.
  void entry(const QString& relative, const QString& body) {
    QFile f(dir.filePath(relative));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(("[Desktop Entry]\nType=Application\n" + body).toUtf8());
  }
  QList<kmo_image_program_t> find() { return kmo_findImagePrograms(folders, {bin}, isExecutableFile); }

  QTemporaryDir dir;
  QStringList folders;
  QString bin;
};

// Two of the nine entries pass. The others each fail on one point, such as a type that is no
// image, NoDisplay, a program not in the bin folder, or a TryExec that is not found although Exec
// is.
TEST_F(ImagePrograms, ShownImageEntriesWithAFoundProgramAreListedByName) {
  const QString zed = program("zed");
  const QString alpha = program("alpha");
  program("texter");
  program("hidden");
  entry("system/applications/zed.desktop", "Name=Zed Raw\nExec=zed %F\nMimeType=image/x-nikon-nef;\n");
  entry("home/applications/vendor/alpha.desktop",
        "Name=alpha paint\nExec=" + alpha + " %U\nMimeType=image/png;\n");
  entry("system/applications/texter.desktop", "Name=Texter\nExec=texter %F\nMimeType=text/plain;\n");
  entry("system/applications/hidden.desktop", "Name=Hid\nExec=hidden\nMimeType=image/png;\nNoDisplay=true\n");
  entry("system/applications/gone.desktop", "Name=Gone\nExec=notinstalled %F\nMimeType=image/png;\n");
  entry("system/applications/tried.desktop", "Name=Tried\nExec=zed\nTryExec=missing\nMimeType=image/png;\n");
  // This file now has two Type lines, and the later one must count. Were it accepted, it would
  // claim the program zed before zed.desktop is read, and the name check below would fail.
  entry("system/applications/link.desktop", "Type=Link\nName=Web\nExec=zed\nMimeType=image/png;\n");
  // Entries whose command line holds no program name are passed over.
  entry("system/applications/blank.desktop", "Name=Blank\nExec=\nMimeType=image/png;\n");
  entry("system/applications/codes.desktop", "Name=Codes\nExec=%F %U\nMimeType=image/png;\n");

  const QList<kmo_image_program_t> found = find();
  ASSERT_EQ(found.size(), 2);
  // The sort ignores case: by character code "Z" (90) would come before "a" (97).
  EXPECT_EQ(found[0].name, "alpha paint");
  EXPECT_EQ(found[0].program, alpha);
  // The id is the path below the application folder without its suffix, with the slash turned into
  // a dash: vendor/alpha.desktop gives vendor-alpha.
  EXPECT_EQ(found[0].id, "vendor-alpha");
  EXPECT_EQ(found[1].name, "Zed Raw");
  EXPECT_EQ(found[1].program, zed);
}

TEST_F(ImagePrograms, TheUsersEntryHidesTheSystemsOfTheSameId) {
  program("viewer");
  // The system's entry is written first, so it is the order of the folders and not of the writing
  // that decides.
  entry("system/applications/viewer.desktop", "Name=System Viewer\nExec=viewer\nMimeType=image/jpeg;\n");
  entry("home/applications/viewer.desktop", "Name=My Viewer\nExec=viewer\nMimeType=image/jpeg;\n");
  ASSERT_EQ(find().size(), 1);
  EXPECT_EQ(find()[0].name, "My Viewer");

  // The user hides it: the system's entry does not come back.
  entry("home/applications/viewer.desktop",
        "Name=My Viewer\nExec=viewer\nMimeType=image/jpeg;\nHidden=true\n");
  // The hidden entry has to claim its id before it is dropped; if it were skipped earlier, "System
  // Viewer" would be listed.
  EXPECT_TRUE(find().isEmpty());
}

// The catalogue on Linux: the entries' programs are found and identified,
// each a family of its own; nothing is looked for under a bundle root.
TEST_F(ImagePrograms, CatalogueFindsAndIdentifiesEntryPrograms) {
  const QString editor = program("editor");
  entry("system/applications/editor.desktop", "Name=Editor\nExec=editor %F\nMimeType=image/tiff;\n");
  kmo_program_catalogue_env_t env;
  env.isApplication = isExecutableFile;
  env.applicationFolders = folders;
  env.searchPath = QStringList{bin};
  // The setter hands back the environment it replaces, which is kept for the last line of the
  // test.
  const kmo_program_catalogue_env_t previous = setProgramCatalogueEnv(env);

  const QList<extFoundProgInfo_t> found = findPrograms();
  ASSERT_EQ(found.size(), 1);
  EXPECT_EQ(found[0].path, editor);
  EXPECT_EQ(found[0].name, "Editor");
  EXPECT_EQ(found[0].family, "editor");

  const extExistingProgInfo_t slot = getProgInfo(editor + "|--batch");
  EXPECT_TRUE(slot.exists);
  EXPECT_EQ(slot.name, "Editor");
  EXPECT_EQ(slot.family, "editor");
  // Version 1 marks a program known from an entry; the executable without one, below, gets 0 and
  // takes its file name as its name.
  EXPECT_EQ(slot.version, 1);
  const extExistingProgInfo_t other = getProgInfo(program("plain"));
  EXPECT_TRUE(other.exists);
  EXPECT_EQ(other.name, "plain");
  EXPECT_EQ(other.version, 0);
  setProgramCatalogueEnv(previous);
}

TEST(SystemCatalogue, ReadsTheXdgFoldersAndPathOfTheEnvironment) {
  const char* names[] = {"XDG_DATA_HOME", "XDG_DATA_DIRS", "PATH"};
  const char* values[] = {"/tmp/kmo-home", "/tmp/kmo-a:/tmp/kmo-b", "/tmp/kmo-bin:/usr/bin"};
  // The flag tells an unset variable from an empty one, since qgetenv() returns an empty array for
  // both.
  QList<QPair<bool, QByteArray>> saved;
  for (int i = 0; i < 3; ++i) {
    saved.append({qEnvironmentVariableIsSet(names[i]), qgetenv(names[i])});
    qputenv(names[i], values[i]);
  }
  // The result is taken while the changed variables are in force; they are restored before the
  // checks. The kmo folders are not created here, so the lists are built without asking whether a
  // folder exists.
  const kmo_program_catalogue_env_t env = systemProgramCatalogueEnv();
  for (int i = 0; i < 3; ++i) {
    if (saved[i].first)
      qputenv(names[i], saved[i].second);
    else
      qunsetenv(names[i]);
  }
  EXPECT_TRUE(env.root.isEmpty());
  EXPECT_EQ(env.applicationFolders, QStringList({"/tmp/kmo-home/applications", "/tmp/kmo-a/applications",
                                                 "/tmp/kmo-b/applications"}));
  EXPECT_EQ(env.searchPath, QStringList({"/tmp/kmo-bin", "/usr/bin"}));
}

// Programs whose names differ only in case keep the order their entries
// were read in: the user's folder first, each folder's files by name; the
// same program named twice is listed once, under its first entry.
TEST_F(ImagePrograms, ProgramsOfTheSameNameKeepTheOrderTheirEntriesWereRead) {
  for (const char* name : {"one", "two", "three", "four"}) program(name);
  // The entries are read as b, a, c, d, e. The last two both start the program two, so e is
  // dropped; if it were kept, "Another" would sort to the front.
  entry("home/applications/b.desktop", "Name=photos\nExec=three\nMimeType=image/png;\n");
  entry("system/applications/a.desktop", "Name=Photos\nExec=four\nMimeType=image/png;\n");
  entry("system/applications/c.desktop", "Name=PHOTOS\nExec=one\nMimeType=image/png;\n");
  entry("system/applications/d.desktop", "Name=Photos\nExec=two\nMimeType=image/png;\n");
  entry("system/applications/e.desktop", "Name=Another\nExec=two\nMimeType=image/png;\n");
  QStringList ids;
  for (const kmo_image_program_t& p : find()) ids << p.id + ":" + QFileInfo(p.program).fileName();
  // Neither the ids nor the program names are in alphabetical order here, so a sort that falls
  // back on either of them would fail.
  EXPECT_EQ(ids, QStringList({"b:three", "a:four", "c:one", "d:two"}));
}

}  // namespace desktop_entries_test
