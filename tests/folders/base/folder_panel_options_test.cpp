/*
 * Checks how the folder panel's switches are read from QSettings by
 * folder_panel_options_t::fromSettings. A missing key must give the switch's default, and a stored
 * key must change its own switch and no other.
 */
#include "folders/base/folder_panel_options.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FolderPanelOptions, StoredSwitchesAndTheirDefaults) {
  QSettings empty(QSettings::IniFormat, QSettings::UserScope, "kmo-test", "folder-switches-empty");
  // This ini file is in the user's settings and outlives the run, so keys left in it would be read
  // in place of the defaults.
  empty.clear();
  const folder_panel_options_t defaults = folder_panel_options_t::fromSettings(empty);
  EXPECT_FALSE(defaults.systemFiles || defaults.enableEdit || defaults.enableExpand || defaults.reverseSort);
  EXPECT_TRUE(defaults.icons && defaults.enableDrop && defaults.cutNames && defaults.useHScrollBar &&
              defaults.mediaMonitoring && defaults.naturalSort);

  QSettings stored(QSettings::IniFormat, QSettings::UserScope, "kmo-test", "folder-switches-stored");
  stored.setValue("FoldersIcons", false);
  stored.setValue("FoldersReverseSort", true);
  const folder_panel_options_t read = folder_panel_options_t::fromSettings(stored);
  EXPECT_FALSE(read.icons);
  EXPECT_TRUE(read.reverseSort);
  EXPECT_TRUE(read.naturalSort);
}

// Each switch is read from its own key: one stored against its default
// changes that switch alone.
TEST(FolderPanelOptions, EachStoredSwitchReadsFromItsOwnKey) {
  using member_t = bool folder_panel_options_t::*;
  // Pointers to members pair each key with its field, so a single loop can set one switch and look
  // at them all. A new switch needs a row here to be covered.
  const struct {
    const char* key;
    member_t member;
  } switches[] = {
      {"FoldersSystemFiles", &folder_panel_options_t::systemFiles},
      {"FoldersIcons", &folder_panel_options_t::icons},
      {"FoldersEnableEdit", &folder_panel_options_t::enableEdit},
      {"FoldersEnableDrop", &folder_panel_options_t::enableDrop},
      {"FoldersEnableExpand", &folder_panel_options_t::enableExpand},
      {"FoldersCutNames", &folder_panel_options_t::cutNames},
      {"FoldersUseHScrollBar", &folder_panel_options_t::useHScrollBar},
      {"MediaMonitoring", &folder_panel_options_t::mediaMonitoring},
      {"FoldersNaturalSort", &folder_panel_options_t::naturalSort},
      {"FoldersReverseSort", &folder_panel_options_t::reverseSort},
  };
  // The loop measures against these values, so a default constructed object must hold the same
  // defaults as fromSettings gives for missing keys.
  const folder_panel_options_t defaults;
  QTemporaryDir dir;
  for (const auto& stored : switches) {
    SCOPED_TRACE(stored.key);
    // Each key gets an ini file of its own, so nothing stored in an earlier turn is read in this
    // one.
    QSettings settings(dir.filePath(QString::fromLatin1(stored.key) + ".ini"), QSettings::IniFormat);
    // The opposite of the default is stored because a key that was never read would otherwise go
    // unnoticed.
    settings.setValue(stored.key, !(defaults.*stored.member));
    const folder_panel_options_t read = folder_panel_options_t::fromSettings(settings);
    // The keys are compared as pointers, which works because both loops walk the same array.
    for (const auto& other : switches)
      EXPECT_EQ(read.*other.member, other.key == stored.key ? !(defaults.*other.member) : defaults.*other.member)
          << other.key;
  }
}

}  // namespace
