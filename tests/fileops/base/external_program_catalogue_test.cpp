// The program catalogue over a fake root: the search, the identification of
// slot values, the slot list, the merge of found programs, and the path
// placeholders.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "fileops/base/exe_path_expander.h"
#include "fileops/base/external_program_catalogue.h"

namespace {

// A catalogue root in a temporary folder where a program is a folder whose
// name ends in ".app".
class FakeCatalogue : public ::testing::Test {
 protected:
  // The catalogue environment is process-wide, so the one in force is kept for TearDown(). The two
  // empty lists at the end leave out application folders and search path, so only the temporary
  // root is searched.
  void SetUp() override {
    ASSERT_TRUE(root.isValid());
    previous = setProgramCatalogueEnv(
        {root.path(), [](const QString& path) { return path.endsWith(".app") && QFileInfo(path).isDir(); }, {}, {}});
  }
  // gtest runs this even when an ASSERT ends the test body early, so the fake root does not reach
  // later tests.
  void TearDown() override { setProgramCatalogueEnv(previous); }
  // Creates the parent folders as well, and returns the full path for comparison with the search
  // results.
  QString install(const QString& bundle) {
    const QString path = root.filePath(bundle);
    EXPECT_TRUE(QDir().mkpath(path));
    return path;
  }

  QTemporaryDir root;
  kmo_program_catalogue_env_t previous;
};

// Four bundles are installed and three are found: Elements 15 gives way to Photoshop 2024, whose
// row of the same family comes earlier. The result follows the order of the catalogue, so
// Tarnfield is first although it was installed last.
TEST_F(FakeCatalogue, SearchFindsTheFirstInstalledRowOfEachFamily) {
  EXPECT_TRUE(findPrograms().isEmpty());
  install("Adobe Photoshop Elements 15/Support Files/Adobe Photoshop Elements Editor.app");
  const QString ps = install("Adobe Photoshop 2024/Adobe Photoshop 2024.app");
  install("Raw Photo Processor.app");
  const QString tarnfield = install("Tarnfield.app");
  // A plain file under a catalogued name is no application.
  QFile plain(root.filePath("Aperture.app"));
  // Opening for writing is what creates the file; nothing needs to be written to it.
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));

  const QList<extFoundProgInfo_t> found = findPrograms();
  ASSERT_EQ(found.size(), 3);
  EXPECT_EQ(found[0].path, tarnfield);
  EXPECT_EQ(found[0].family, "Tarnfield");
  EXPECT_EQ(found[1].name, "Raw Photo Processor");
  EXPECT_EQ(found[1].version, 1);
  EXPECT_EQ(found[2].path, ps);
  EXPECT_EQ(found[2].name, "Adobe Photoshop 2024");
  EXPECT_EQ(found[2].version, 2024);
}

// The path before the first bar is compared with the catalogue without regard to case, and a match
// gives the catalogue's own spelling of the name. Without a match the name comes from the file
// name less .app, the family is empty and the version 0.
TEST_F(FakeCatalogue, SlotValuesAreIdentifiedByTheirPathAlone) {
  install("Capture One 21.app");
  // Two rows name this bundle, and the first carries version 12, so 12 is expected in spite of the
  // 11 in the file name.
  install("DXOPhotoLab11.app");
  struct Case {
    const char* what;
    QString value;
    QString name;
    QString family;
    int version;
    bool exists;
  } cases[] = {
      {"written in capitals, not installed", root.path() + "/ADOBE PHOTOSHOP CC 2019/adobe photoshop cc 2019.APP",
       "Adobe Photoshop CC 2019", "PhotoShop", 2019, false},
      {"with two fields after the path", root.path() + "/Capture One 21.app|--fast|x", "Phase One Capture One v21",
       "CaptureOne", 21, true},
      {"two rows share a bundle: the first wins", root.path() + "/DXOPhotoLab11.app", "DXO PhotoLab", "DXOOptics",
       12, true},
      {"outside the catalogue", "/home/me/bin/Other Tool.app", "Other Tool", "", 0, false},
      {"placeholders are not expanded", "%HOME%/Tarnfield.app", "Tarnfield", "", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const extExistingProgInfo_t info = getProgInfo(c.value);
    // The path keeps the spelling of the slot value, even where the name is taken from the
    // catalogue.
    EXPECT_EQ(info.path, c.value.section('|', 0, 0));
    EXPECT_EQ(info.name, c.name);
    EXPECT_EQ(info.family, c.family);
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.exists, c.exists);
    // -1 means that no replacement is offered yet; identifying a slot does not look for one.
    EXPECT_EQ(info.replacementVersion, -1);
    EXPECT_EQ(info.action, -1);
  }
}

TEST_F(FakeCatalogue, TrailingEmptySlotsAreTrimmed) {
  const QString tarnfield = install("Tarnfield.app");
  QStringList values;
  for (int i = 0; i < 10; ++i) values << QString();
  EXPECT_TRUE(programListFromValues(values).isEmpty());
  values[0] = tarnfield;
  values[2] = "/opt/tool";
  const QList<extExistingProgInfo_t> list = programListFromValues(values);
  // The last filled slot is number 2, so three rows remain. The gap at 1 is kept, because a row's
  // index is its slot number.
  ASSERT_EQ(list.size(), 3);
  EXPECT_TRUE(list[0].exists);
  // -1 marks an empty slot, in contrast to the 0 of a filled slot that the catalogue does not
  // know.
  EXPECT_EQ(list[1].version, -1);
  EXPECT_TRUE(list[1].path.isEmpty());
  EXPECT_EQ(list[2].version, 0);
}

TEST(ProgramCatalogue, WithoutARootNothingIsFoundAndAnExecutableQualifies) {
  // The members not named here stay empty, so there are no application folders to search either.
  const kmo_program_catalogue_env_t previous = setProgramCatalogueEnv({QString(), isExecutableFile});
  EXPECT_TRUE(findPrograms().isEmpty());
  QTemporaryDir dir;
  const QString tool = dir.filePath("develop-raw");
  QFile file(tool);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  EXPECT_FALSE(getProgInfo(tool).exists);
  // A folder is searchable, not a program.
  EXPECT_FALSE(getProgInfo(dir.path()).exists);
  // Adds the execute bit to the permissions the file already has; this alone turns the same path
  // into a program.
  file.setPermissions(file.permissions() | QFile::ExeOwner);
  const extExistingProgInfo_t info = getProgInfo(tool + "|-x");
  EXPECT_TRUE(info.exists);
  EXPECT_EQ(info.version, 0);
  EXPECT_EQ(info.name, "develop-raw");
  setProgramCatalogueEnv(previous);
}

extExistingProgInfo_t slotRow(const QString& path, const QString& family, int version) {
  extExistingProgInfo_t r;
  r.path = path;
  r.family = family;
  r.version = version;
  return r;
}

// In the second case PhotoShop 2024 goes to the slot of its own family, which holds version 6.
// Tarnfield takes the free slot 1, /x/y is passed over since its family is empty, and CaptureOne
// finds no slot left and is appended.
TEST(ProgramCatalogue, MergeOffersOwnFamilyAndFillsFreeSlots) {
  const QList<extFoundProgInfo_t> found = {
      {"/A/Tarnfield.app", "Tarnfield", "Tarnfield", 1},
      {"/A/PS.app", "Adobe Photoshop 2024", "PhotoShop", 2024},
      {"/A/C1.app", "Phase One Capture One v22", "CaptureOne", 22},
  };
  struct Case {
    const char* what;
    QList<extExistingProgInfo_t> list;
    // When false, a program without a slot of its family is dropped: free slots stay free and the
    // list does not grow.
    bool addNew;
    // per row: path, replacementPath
    QList<QPair<QString, QString>> rows;
  } cases[] = {
      {"an empty list takes every program in order", {}, true,
       {{"", "/A/Tarnfield.app"}, {"", "/A/PS.app"}, {"", "/A/C1.app"}}},
      {"own family, then free slots, then appended",
       {slotRow("/old/CS6.app", "PhotoShop", 6), extExistingProgInfo_t(), slotRow("/x/y", "", 0)},
       true,
       {{"/old/CS6.app", "/A/PS.app"}, {"", "/A/Tarnfield.app"}, {"/x/y", ""}, {"", "/A/C1.app"}}},
      {"without addNew only the own family",
       {slotRow("/old/CS6.app", "PhotoShop", 6), extExistingProgInfo_t()},
       false,
       {{"/old/CS6.app", "/A/PS.app"}, {"", ""}}},
      {"an uncatalogued slot takes nothing", {slotRow("/x/y", "", 0)}, false, {{"/x/y", ""}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Changes the list in place. The path of a row is left alone and the offer is written to the
    // replacement fields, so an appended row has an empty path.
    mergeFoundPrograms(c.list, found, c.addNew);
    ASSERT_EQ(c.list.size(), c.rows.size());
    for (int i = 0; i < c.list.size(); ++i) {
      EXPECT_EQ(c.list[i].path, c.rows[i].first) << i;
      EXPECT_EQ(c.list[i].replacementPath, c.rows[i].second) << i;
      // A replacement version above 0 and a replacement path have to come together.
      EXPECT_EQ(c.list[i].replacementVersion > 0, !c.rows[i].second.isEmpty()) << i;
      // The row names and numbers the program it offers.
      QString name;
      // Looks up the expected name and version by the offered path. A row without an offer matches
      // nothing, so its name must be empty, and its version is not compared further.
      int version = 0;
      for (const extFoundProgInfo_t& program : found)
        if (program.path == c.rows[i].second) name = program.name, version = program.version;
      EXPECT_EQ(c.list[i].replacementName, name) << i;
      if (!name.isEmpty()) EXPECT_EQ(c.list[i].replacementVersion, version) << i;
    }
  }
}

// The version of a row decides which installed program replaces an older
// one in a slot (a higher version of the same family wins); the whole column
// is held so that an edit of one number shows.
TEST(ProgramCatalogue, EveryRowKeepsItsVersion) {
  QList<int> versions;
  for (int i = 0; i < kmo_program_list_size; ++i) versions << kmo_program_list[i].version;
  // Comparing whole lists also catches a row that is added, removed or moved. The outer
  // parentheses keep the commas of the list from splitting the macro's arguments.
  EXPECT_EQ(versions, (QList<int>{1,  2,  1,  2024, 2023, 2022, 2021, 2020, 2019, 2018, 2017, 2016, 2015,
                                  2014, 2013, 6, 5, 4, 3, 2, 15, 14, 13, 12, 11, 10, 9, 8, 6, 5, 4, 3, 2,
                                  22, 21, 20, 12, 11, 10, 1, 1, 1, 40, 30, 20, 12, 11, 10, 9, 8, 7, 6}));
}

TEST(ExePathExpander, PlaceholdersInAnyCaseExpand) {
  // The expected folders are asked of Qt, so the test does not depend on the account it runs
  // under.
  const QString home = QStandardPaths::standardLocations(QStandardPaths::HomeLocation).value(0);
  const QString data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).value(0);
  ASSERT_FALSE(home.isEmpty());
  const exePathExpander_t expander;
  EXPECT_EQ(expander.expand("%HOME%/bin/tool"), home + "/bin/tool");
  EXPECT_EQ(expander.expand("%home%/bin/tool"), home + "/bin/tool");
  // Both names stand for the home folder, and each placeholder in a string is replaced; the bar
  // has no meaning to the expander.
  EXPECT_EQ(expander.expand("%UserProfile%/a|%HOME%"), home + "/a|" + home);
  EXPECT_EQ(expander.expand("%LOCALAPPDATA%/x"), data + "/x");
  // A single percent sign opens no placeholder and stays as it is.
  EXPECT_EQ(expander.expand("/opt/100%/tool"), "/opt/100%/tool");
  EXPECT_EQ(expander.expand("/opt/tool"), "/opt/tool");
}

}  // namespace
