// The check-mark commands over the real window: they change the marks of
// the listed files, and loading a selection file sets an active filter
// aside and says so.
#include "tests/folders/control/folders_window_fixture.h"

namespace folders_controller_test {

TEST_F(FoldersControllerTest, MarkingCommandsChangeTheMarksOfTheListedFiles) {
  deliver({touch("a.dng"), touch("b.dng"), touch("c.dng")});
  KMO_ThumbModel* model = window.context().listModel();
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->rowCount(), 3);
  KMO_FolderMarks* marks = &window.foldersController()->marks();
  const struct {
    const char* command;
    void (KMO_FolderMarks::*slot)();
    int checked;
  } steps[] = {
      {"select all", &KMO_FolderMarks::selectAllFiles, 3},
      {"invert", &KMO_FolderMarks::invertSelection, 0},
      {"invert again", &KMO_FolderMarks::invertSelection, 3},
      {"deselect all", &KMO_FolderMarks::deselectAllFiles, 0},
  };
  // In the standard selection mode the shared selection model is kept quiet
  // only while the marks change: it speaks again afterwards, or the views
  // would stop following it.
  window.thumbnailData()->setupSelectionMode(false, false);
  QItemSelectionModel* selection = window.context().selectionModel();
  ASSERT_NE(selection, nullptr);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.command);
    (marks->*step.slot)();
    EXPECT_EQ(model->checkedCount(), step.checked);
    EXPECT_FALSE(selection->signalsBlocked());
  }
  static_cast<KMO_SelectionFilesPort*>(marks)->markPaths({model->index(0, 0).data(TMR_PATH).toString()}, true,
                                                         false);
  EXPECT_EQ(model->checkedCount(), 1);
  EXPECT_FALSE(selection->signalsBlocked());
}

// Loading a selection file sets an active filter aside, so that every
// listed file can take its mark: the filter is kept to come back, the list
// and the window forget it, and the feedback says why. Without a filter
// nothing changes and nothing is said.
TEST_F(FoldersControllerTest, LoadingASelectionSetsAnActiveFilterAsideAndSaysSo) {
  const QString a = touch("a.dng"), b = touch("b.dng");
  deliver({a, b});
  KMO_SelectionFilesPort* folders = &window.foldersController()->marks();
  KMO_FileListState& list = window.openingRoad()->listState();
  KMO_XMP_Feedback* feedback = window.gui().xmpFeedback;
  ASSERT_NE(feedback, nullptr);
  feedback->hide();
  folders->suspendFilterForLoad();
  EXPECT_TRUE(list.savedFilter.isEmpty());
  EXPECT_TRUE(feedback->isHidden());

  filterSettings filter;
  filter.pattern = QStringLiteral("a");
  list.currentFilter = filter;
  window.context().listState().currentFilter = filter;
  folders->suspendFilterForLoad();
  EXPECT_EQ(list.savedFilter.pattern, QStringLiteral("a"));
  EXPECT_TRUE(list.currentFilter.isEmpty());
  EXPECT_TRUE(window.context().listState().currentFilter.isEmpty());
  EXPECT_FALSE(feedback->isHidden());
  EXPECT_EQ(feedback->textLabel->text(), QStringLiteral("File filtering disabled: selection load"));
  EXPECT_TRUE(kmo::test::waitFor([&] { return feedback->isHidden(); }, 10000))
      << "the feedback goes by itself";

  // The marks a loaded file names reach the list; a path not listed has no
  // paired file.
  folders->markPaths({b}, true, false);
  EXPECT_EQ(window.context().listModel()->checkedFilesList(), QStringList{b});
  folders->markPaths({a}, false, false);
  EXPECT_EQ(window.context().listModel()->checkedCount(), 2);
  folders->markPaths({a}, true, false);
  EXPECT_EQ(window.context().listModel()->checkedFilesList(), QStringList{a});
  EXPECT_TRUE(folders->pairedFile(root.filePath("gone.dng")).isEmpty());
  EXPECT_EQ(folders->checkedFiles(), QStringList{a});
  folders->setSelectionBusy(true);
  EXPECT_TRUE(window.context().listModel()->selectionLocked);
  folders->setSelectionBusy(false);
  EXPECT_FALSE(window.context().listModel()->selectionLocked);
}

}  // namespace folders_controller_test
