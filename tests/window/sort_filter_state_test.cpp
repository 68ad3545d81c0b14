// The sort and filter state between runs: what is written at exit and
// what comes back at start.
#include "window/sort_filter_state.h"

#include <QAction>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "widgets/settings_bytes.h"
#include "tests/support/log_capture.h"
#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/base/files_filter_port.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_sort_filter_panel.h"

namespace {

// The pass is only read and written here, never run.
class IdleWindow : public KMO_FilesFilterPort {
 public:
  bool startupComplete() const override { return false; }
  // The caller's own fallback comes back for each key, so code that asks this window for a
  // preference behaves as if none were set.
  int preference(const pref_key_t&, int fallback) const override { return fallback; }
  int browsingMode() const override { return 0; }
  unsigned panelSortOrder() const override { return 0; }
  void setRememberEnabled(bool) override {}
  void setToggleAction(bool, const QString&) override {}
  void setRecallEnabled(bool) override {}
  void blockSelectionSignals() override {}
  void unlockSelectionSignals() override {}
  void setControllerSignalsBlocked(bool) override {}
  bool isStandardSelectionMode() const override { return false; }
  int activeRow() const override { return -1; }
  void clearActiveFile() override {}
  void markActiveFile(const QString&) override {}
  QString currentFile() const override { return QString(); }
  bool gridVisible() const override { return false; }
  bool gridWithoutRawRead() const override { return false; }
  QString gridSelectedFile() const override { return QString(); }
  unsigned rememberPosition() override { return 0; }
  unsigned rememberPositionAround(int, const QString&, const QString&) override { return 0; }
  void restorePosition(bool) override {}
  void positionChanged(int, int) override {}
  void dropUndoSelection() override {}
  void setMessageText(const QString&) override {}
  void disableMessage() override {}
  void selectionCountChanged(int, KMO_SELECTION_CHANGED_FLAGS, const QSet<QString>&, const QSet<QString>&) override {}
  void recalculateStats() override {}
  void checkMultiwindowFiles() override {}
  void requestMetadata(const QList<DualFileInfo>&) override {}
  void clearMetadataQueue() override {}
  void scheduleViewRefresh() override {}
  void setFeedbackText(const QString&) override {}
  void runVisualFeedback(int) override {}
};

// One run's panel and pass.
struct OneRun {
  // Members are built from top to bottom and destroyed in reverse. The panel takes the toggle's
  // address and the pass is built on the model, the stats and the window, so those have to stay
  // above their users.
  QAction toggle;
  KMO_SortFilterPanel panel{{}, kmo_fontinfo_t(), &toggle, nullptr};
  KMO_ThumbModel model;
  KMO_FolderStatsModel stats{nullptr, QDate(2026, 3, 18)};
  IdleWindow window;
  KMO_FilesFilterPass pass{model, stats, window};
  // The panel is built before the stats model, so it can be handed the model only here, once both
  // exist.
  OneRun() { panel.setDataModel(&stats); }
};

// The directory is declared first so that it outlives the store: QSettings writes pending values
// in its destructor, and the directory deletes itself in its own.
class SortFilterStateTest : public ::testing::Test {
 protected:
  // The group stays open for the whole test, so the save, the restore and the direct reads all use
  // short keys under LastUsed.
  void SetUp() override { store.beginGroup(QStringLiteral("LastUsed")); }
  QTemporaryDir dir;
  QSettings store{dir.path() + QStringLiteral("/s.conf"), QSettings::IniFormat};
};

TEST_F(SortFilterStateTest, WhatIsSavedAtExitComesBackAtStart) {
  {
    // The block ends this run before the second one is built, so the values can travel only
    // through the store.
    OneRun first;
    // The order 0x20020 and the options 0x5 differ from the initial 0x1 and 0x3 that the next test
    // checks, so a value that was not restored would show.
    first.panel.setSortOrder(0x20 | 0x20000);
    first.panel.setSortPanelOptions(0x5);
    first.panel.loadExpanded({QStringLiteral("2")});
    first.pass.currentFilter.addCode(0x203);
    first.pass.currentFilter.pattern = QStringLiteral("img");
    // The two codes belong to different criteria: 0x201 and 0x302 come back under the keys 2 and
    // 3, which equal code >> 8.
    first.pass.rememberedFilter.addCode(0x201);
    first.pass.rememberedFilter.addCode(0x302);
    saveSortFilterState(store, first.panel, first.pass);
    EXPECT_EQ(store.value(QStringLiteral("folderFilterActive")).toStringList(),
              filterSettingsToStringList(first.pass.currentFilter));
    // No disabled filter is set in this run, yet its key is written with four entries rather than
    // left out.
    EXPECT_EQ(store.value(QStringLiteral("folderFilterDisabled")).toStringList(),
              (QStringList{"1", "", "", "0"}));
    EXPECT_EQ(store.value(QStringLiteral("FilesFilter")).toString(),
              filterSettingsIdsToString(first.pass.rememberedFilter));
  }
  OneRun second;
  // The capture has to exist before the restore, whose log line gives the order in decimal:
  // 0x20000 + 0x20 = 131072 + 32 = 131104.
  LogCapture log;
  EXPECT_TRUE(restoreSortFilterState(store, second.panel, second.pass));
  EXPECT_EQ(second.panel.getSortOrder(), 0x20020u);
  EXPECT_EQ(second.pass.lastSortOrder, 0x20020u);
  EXPECT_TRUE(LogCapture::contains("Sort order set to 131104"));
  EXPECT_EQ(second.panel.getSortPanelOptions(), 0x5u);
  EXPECT_EQ(second.panel.expandedList(), QStringList{"2"});
  EXPECT_EQ(second.pass.rememberedFilter.criteria.value(2), QSet<quint32>{0x201});
  EXPECT_EQ(second.pass.rememberedFilter.criteria.value(3), QSet<quint32>{0x302});
  // The filter in force at exit is not brought back.
  EXPECT_TRUE(second.pass.currentFilter.isEmpty());
}

TEST_F(SortFilterStateTest, NothingStoredKeepsTheInitialOrderAndOptions) {
  OneRun run;
  // With no keys in the group the restore returns false, and panel and pass still agree on the
  // order 0x1.
  EXPECT_FALSE(restoreSortFilterState(store, run.panel, run.pass));
  EXPECT_EQ(run.panel.getSortOrder(), 0x1u);
  EXPECT_EQ(run.pass.lastSortOrder, 0x1u);
  EXPECT_EQ(run.panel.getSortPanelOptions(), 0x3u);
  EXPECT_TRUE(run.panel.expandedList().isEmpty());
}

}  // namespace
