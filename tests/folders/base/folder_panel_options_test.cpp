#include "folders/base/folder_panel_options.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

TEST(FolderPanelOptions, StoredSwitchesAndTheirDefaults) {
  QSettings empty(QSettings::IniFormat, QSettings::UserScope, "kmo-test", "folder-switches-empty");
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

}  // namespace
