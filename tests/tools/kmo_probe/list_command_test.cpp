/*
 * Lists a temporary folder through listFolder, checks the sorted and paired entries, and then
 * checks that refreshing the unchanged folder reports nothing.
 */
#include "tools/kmo_probe/list_command.h"

#include <gtest/gtest.h>

#include "tests/support/filelist/temp_image_folder.h"
#include "tests/support/log_capture.h"

namespace {

TEST(ProbeList, ListsPairsAndLockStatesAndARefreshOfTheSameFolderIsSuppressed) {
  TempImageFolder folder;
  folder.addAll({"IMG_0001.CR2", "IMG_0001.JPG", "IMG_0002.NEF", "IMG_0010.NEF", ".hidden.CR2", "notes.txt"});
  // Without write permission this file must come out locked, the ":1" below.
  folder.add("IMG_0003.NEF", "", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  LogCapture log;
  const kmo_probe::ListRun run = kmo_probe::listFolder(folder.path(), true);
  // Each entry becomes "main+pair:locked", with nothing after the plus sign when a file has no
  // partner.
  QStringList entries;
  for (const DualFileInfo& e : run.opened.list)
    entries << QStringLiteral("%1+%2:%3").arg(e.mainFile.fileName(), e.pairedFile.fileName()).arg(e.mainFile.locked);
  EXPECT_EQ(entries, QStringList({"IMG_0001.CR2+IMG_0001.JPG:0", "IMG_0002.NEF+:0", "IMG_0003.NEF+:1",
                                  "IMG_0010.NEF+:0"}));
  EXPECT_EQ(run.opened.flags, 0x80020u);
  EXPECT_TRUE(run.refresh.isEmpty());
  EXPECT_TRUE(LogCapture::contains("Filelist not changed, suppressing refresh signal"));
}

}  // namespace
