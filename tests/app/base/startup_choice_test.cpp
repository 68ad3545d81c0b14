// What the program opens at start when nothing was named.
#include "app/base/startup_choice.h"

#include <gtest/gtest.h>

#include "folders/base/kmo_volumeinfo.h"

namespace {

// Option 1 takes the recent file, 2 the recent folder and 3 the fixed folder. Option 4 takes the
// file when its own folder is the recent folder, ignoring letter case, or when no recent folder is
// known, and otherwise the folder. A parent folder does not count as a match. Any number outside 1
// to 4 tested here, 0 and 5, gives an empty path.
TEST(StartupChoice, OptionsChooseTheirPath) {
  const QString file = QStringLiteral("/home/ann/Pictures/Trip/IMG_1.CR3");
  const QString fixed = QStringLiteral("/srv/photos");
  const struct {
    int option;
    QString recentFile, recentFolder, expected;
  } cases[] = {
      {1, file, "/elsewhere", file},
      {2, file, "/elsewhere", "/elsewhere"},
      {3, file, "/elsewhere", fixed},
      {4, file, "/home/ann/pictures/trip", file},  // differs in letter case only
      {4, file, "/home/ann/Pictures", "/home/ann/Pictures"},  // a parent of the file's folder
      {4, file, "", file},
      {4, "", "/home/ann", "/home/ann"},
      {4, "", "", ""},
      {0, file, "/elsewhere", ""},
      {5, file, "/elsewhere", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.option << " " << c.recentFile.toStdString() << " | "
                                    << c.recentFolder.toStdString());
    // driveType stays unset and the paths hold no scheme, so the default refusal of slow media
    // cannot affect these rows.
    StartupChoiceInput in;
    in.option = c.option;
    in.startupFolder = fixed;
    in.recentFile = c.recentFile;
    in.recentFolder = c.recentFolder;
    EXPECT_EQ(chooseStartupPath(in), c.expected);
  }
}

// A record as first built: the recent file when it lies in the recent
// folder, and slow media refused.
TEST(StartupChoice, StartValues) {
  StartupChoiceInput in;
  EXPECT_EQ(in.option, 4);
  EXPECT_TRUE(in.refuseSlowMedia);
  EXPECT_FALSE(in.driveType);
  EXPECT_TRUE(in.startupFolder.isEmpty() && in.recentFile.isEmpty() && in.recentFolder.isEmpty());
  in.startupFolder = QStringLiteral("/srv/photos");
  in.recentFile = QStringLiteral("/home/ann/a.nef");
  in.recentFolder = QStringLiteral("/home/ann");
  // No drive lookup is set yet, so the refusal has nothing to act on and the file passes. Setting
  // the lookup below turns the same input into an empty result.
  EXPECT_EQ(chooseStartupPath(in), in.recentFile);
  in.driveType = [](const QString&) { return int(KMO_DriveRemovable); };
  EXPECT_TRUE(chooseStartupPath(in).isEmpty());
}

TEST(StartupChoice, SlowMediaIsRefusedExceptForTheFixedFolder) {
  const QString card = QStringLiteral("/media/ann/CARD/DCIM");
  const auto driveOf = [&](const QString& path) {
    return path.startsWith(QStringLiteral("/media/")) ? int(KMO_DriveRemovable) : int(KMO_DriveLocal);
  };
  const struct {
    const char* what;
    int option;
    QString path;
    bool refuse;
    bool withTree;
    QString expected;
  } cases[] = {
      {"removable recent folder", 2, card, true, true, ""},
      {"same folder as the fixed folder", 3, card, true, true, card},
      {"refusal off", 2, card, false, true, card},
      {"no folder tree", 2, card, true, false, card},
      {"local folder", 2, "/home/ann", true, true, "/home/ann"},
      {"scheme within 8 letters", 2, "smb://nas/photos", true, false, ""},
      {"scheme ending at position 8", 2, "/abcd://x", true, false, ""},
      {"scheme at position 9", 2, "/abcdefg://x", true, false, "/abcdefg://x"},
      {"scheme with refusal off", 2, "smb://nas/photos", false, false, "smb://nas/photos"},
      {"scheme in the fixed folder", 3, "smb://nas/photos", true, false, "smb://nas/photos"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartupChoiceInput in;
    in.option = c.option;
    // Both folders get the same path, so the option alone decides whether it counts as the fixed
    // folder or the recent one.
    in.startupFolder = c.path;
    in.recentFolder = c.path;
    in.refuseSlowMedia = c.refuse;
    // An empty driveType stands for a window without a folder tree; the card is then accepted
    // because its drive type cannot be asked for.
    if (c.withTree) in.driveType = driveOf;
    EXPECT_EQ(chooseStartupPath(in), c.expected);
  }
}

// Uses option 1, so this also shows that the drive check covers the recent file and not just the
// recent folder.
TEST(StartupChoice, NetworkAndOpticalDrivesAreSlowToo) {
  for (int type : {int(KMO_DriveNetwork), int(KMO_DriveOptical)}) {
    StartupChoiceInput in;
    in.option = 1;
    in.recentFile = QStringLiteral("/mnt/x/a.nef");
    in.driveType = [type](const QString&) { return type; };
    EXPECT_TRUE(chooseStartupPath(in).isEmpty()) << type;
  }
}

}  // namespace
