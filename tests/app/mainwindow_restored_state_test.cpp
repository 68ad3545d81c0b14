// The choices of the last run that a new main window gives back to its
// panels, thumbnail views and dialogs, read from the stored interface state.
#include <QAction>
#include <QHeaderView>
#include <QScreen>
#include <gtest/gtest.h>

#include <optional>

#include "browse/opening/base/kmo_file_list_state.h"
#include "context/kmo_context.h"
#include "exif/widgets/kmo_exif_data_view.h"
#include "lifecycle/lifecycle_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "panels/kmo_exif_window.h"
#include "panels/kmo_gi_xmp_window.h"
#include "panels/kmo_histogram_window.h"
#include "panels/kmo_stats_window.h"
#include "shortcuts/base/kmo_keyact.h"
#include "thumbnails/control/thumbnails_controller.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "thumbnails/thumb_params.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/kmo_settings.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"
#include "window/program_state.h"
#include "window/window_actions.h"
#include "window/window_dialogs.h"

namespace {

int checkedIndex(const QVector<QAction*>& actions) {
  for (int i = 0; i < actions.size(); ++i)
    if (actions[i]->isChecked()) return i;
  return -1;
}

class RestoredState : public testing::Test {
 protected:
  void TearDown() override { KMO_Settings("LastUsed").remove(QString()); }
};

TEST_F(RestoredState, TheLastRunsPanelAndDialogChoicesComeBack) {
  struct Case {
    bool moveAfterSet;
    int moveAfterIndex;
    bool alwaysCorrection, inColor, counts;
    int titleLines, descriptionLines, lockedHeight;
    bool completer;
  } cases[] = {{true, 2, true, false, true, 2, 1, 180, true}, {false, 1, false, true, false, 0, 3, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moveAfterSet);
    {
      KMO_Settings lastUsed("LastUsed");
      lastUsed.setValue("MoveAfterSet", c.moveAfterSet);
      lastUsed.setValue("MoveAfterIndex", c.moveAfterIndex);
      lastUsed.setValue("AlwaysOEPlusCorr", c.alwaysCorrection);
      lastUsed.setValue("StatsInColor", c.inColor);
      lastUsed.setValue("StatsDisplayCount", c.counts);
      lastUsed.setValue("XMPWTitleLines", c.titleLines);
      lastUsed.setValue("XMPWDescr", c.descriptionLines);
      lastUsed.setValue("LockedHistogramHeight", c.lockedHeight);
      lastUsed.setValue("FastCopyCompleterEnabled", c.completer);
      lastUsed.setValue("RenameCompleterEnabled", c.completer);
      lastUsed.setValue("RenameUseLastUsedPattern", c.completer ? "[N]-[C]" : "");
    }
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    KMO_GI_XMPWindow* xmp = window.gui().xmpWindow;
    ASSERT_TRUE(xmp && xmp->moveAfterActions.size() == 4);
    EXPECT_EQ(checkedIndex(xmp->moveAfterActions), c.moveAfterSet ? c.moveAfterIndex + 1 : 0);
    EXPECT_EQ(checkedIndex(xmp->titleActions), c.titleLines);
    EXPECT_EQ(checkedIndex(xmp->descriptionActions), c.descriptionLines);
    KMO_StatsWindow* stats = window.gui().statsWindow;
    ASSERT_TRUE(stats);
    EXPECT_EQ(stats->alwaysCorrAction->isChecked(), c.alwaysCorrection);
    EXPECT_EQ(stats->colorAction->isChecked(), c.inColor);
    EXPECT_EQ(stats->countsAction->isChecked(), c.counts);
    ASSERT_TRUE(window.gui().histogramWindow);
    EXPECT_EQ(window.gui().histogramWindow->lockedHeight, c.lockedHeight);
    EXPECT_EQ(window.root().dialogs.unmadeSubfolderCompleter(), std::optional<bool>(c.completer));
    const std::optional<rename_dialog_state_t> rename = window.root().dialogs.unmadeRenameDialogState();
    ASSERT_TRUE(rename);
    EXPECT_EQ(rename->completer, c.completer);
    EXPECT_EQ(rename->lastPattern, c.completer ? "[N]-[C]" : "");
  }
}

// The EXIF panel starts in the stored form: values alone when the labels
// were turned off (3), label and value columns otherwise.
TEST_F(RestoredState, TheExifPanelStartsWithOrWithoutItsLabelColumn) {
  for (const int showNames : {3, 4}) {
    SCOPED_TRACE(showNames);
    {
      KMO_Settings prefs("Prefs");
      prefs.setValue("ExifDataVersion", 4);
      prefs.setValue("ExifShowNames", showNames);
    }
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    KMO_ExifWindow* exif = window.gui().exifWindow;
    ASSERT_TRUE(exif && exif->view);
    EXPECT_EQ(window.root().exifSettings.showNames, showNames);
    EXPECT_EQ(exif->model.singleColumn, showNames == 3);
    EXPECT_EQ(exif->view->horizontalHeader()->sectionResizeMode(0),
              showNames == 3 ? QHeaderView::ResizeToContents : QHeaderView::Interactive);
  }
  KMO_Settings prefs("Prefs");
  prefs.remove("ExifDataVersion");
  prefs.remove("ExifShowNames");
}

// The grid's margin is the stored one, at least 10 and at most a third of
// the thumbnail width.
TEST_F(RestoredState, TheGridMarginIsKeptWithinItsBounds) {
  struct Case {
    int stored, width, margin;
  } cases[] = {{40, 300, 40}, {200, 300, 100}, {2, 300, 10}};
  for (const Case& c : cases) {
    {
      KMO_Settings lastUsed("LastUsed");
      lastUsed.setValue("GridThumbnailWidth", c.width);
      lastUsed.setValue("GridHMargin", c.stored);
    }
    KMO_MainWindow window;
    ASSERT_FALSE(window.constructionFailed());
    const thumb_params_t& grid = window.thumbnailData()->gridParams;
    ASSERT_EQ(grid.thumbnailWidth, c.width);
    EXPECT_EQ(grid.hMargin, c.margin) << c.stored;
  }
}

// What one window stores on closing the next one starts with: the recent
// lists in their menus, the stats panel's lines, the sort order in the panel
// and the file list, the remembered filter with its recall command; with
// nothing stored the recall command stays off.
TEST_F(RestoredState, TheStoredListsSortOrderAndFilterComeBackInTheNextWindow) {
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  const QStringList files{QStringLiteral("/photos/a.cr2"), QStringLiteral("/photos/b.cr2")};
  const QStringList folders{QStringLiteral("/photos"), QStringLiteral("/archive")};
  unsigned storedOrder = 0;
  {
    KMO_MainWindow first;
    ASSERT_FALSE(first.constructionFailed());
    QAction* recall = first.keyact().action_map.value(QStringLiteral("FolderFilterRecall"));
    ASSERT_TRUE(recall);
    EXPECT_FALSE(recall->isEnabled()) << "nothing remembered yet";
    first.root().actions.recentFiles() = files;
    first.root().actions.recentFolders() = folders;
    first.gui().statsWindow->tableLines = 5;
    first.gui().sortFilterWindow->setSortOrder(0x102u);
    storedOrder = first.gui().sortFilterWindow->getSortOrder();
    ASSERT_NE(storedOrder, first.context().listState().sortOrder);
    first.thumbnailsController()->hosts().filter()->pass.rememberedFilter.addCode(513);
    first.lifecycleController()->saveProgramState();
  }
  KMO_MainWindow next;
  ASSERT_FALSE(next.constructionFailed());
  EXPECT_EQ(next.root().actions.recentFiles(), files);
  EXPECT_EQ(next.root().actions.recentFolders(), folders);
  const auto shownData = [](const QList<QAction*>& actions) {
    QStringList shown;
    for (const QAction* a : actions)
      if (a->isVisible()) shown << a->data().toString();
    return shown;
  };
  EXPECT_EQ(shownData(next.root().actions.recentFileActions()), files);
  EXPECT_EQ(shownData(next.root().actions.recentFolderActions()), folders);
  EXPECT_EQ(next.gui().statsWindow->tableLines, 5);
  EXPECT_EQ(next.gui().sortFilterWindow->getSortOrder(), storedOrder);
  EXPECT_EQ(next.context().listState().sortOrder, storedOrder);
  EXPECT_FALSE(next.filesFilter().isEmpty());
  EXPECT_TRUE(next.keyact().action_map.value(QStringLiteral("FolderFilterRecall"))->isEnabled());
  KMO_Settings top;
  top.remove(QStringLiteral("recentFileList"));
  top.remove(QStringLiteral("recentFolderList"));
}

// A first run, with nothing stored, starts with the program's own choices:
// on a screen less than 1000 points high the smaller thumbnail widths (the
// grid's 200, the filmstrip's 100), the grid with the EXIF line and locked
// marks, the filmstrip without; the grid margin at its least; the stats in
// colour on three lines without counts; no move after rating; the XMP panel
// without title and description lines.
TEST_F(RestoredState, AFirstRunStartsWithTheProgramsOwnChoices) {
  KMO_Settings().remove(QStringLiteral("LastUsed"));
  KMO_MainWindow window;
  ASSERT_FALSE(window.constructionFailed());
  ASSERT_LT(window.screen()->availableGeometry().height(), 1000);
  const struct {
    const char* view;
    const thumb_params_t& params;
    int width, exifDisplay;
    bool showLocked;
    int rating;
  } views[] = {
      {"grid", window.thumbnailData()->gridParams, 200, 1, true, 1},
      {"filmstrip", window.thumbnailData()->filmstripParams, 100, 0, false, 2},
  };
  for (const auto& v : views) {
    SCOPED_TRACE(v.view);
    EXPECT_EQ(v.params.thumbnailWidth, v.width);
    EXPECT_EQ(v.params.exifDisplay, v.exifDisplay);
    EXPECT_EQ(v.params.showLocked, v.showLocked);
    EXPECT_EQ(v.params.ratingMode, v.rating);
  }
  EXPECT_EQ(window.thumbnailData()->gridParams.hMargin, 10);
  const KMO_StatsWindow* stats = window.gui().statsWindow;
  ASSERT_TRUE(stats);
  EXPECT_TRUE(stats->colorAction->isChecked());
  EXPECT_FALSE(stats->countsAction->isChecked());
  EXPECT_FALSE(stats->alwaysCorrAction->isChecked());
  EXPECT_EQ(stats->tableLines, 3);
  const KMO_GI_XMPWindow* xmp = window.gui().xmpWindow;
  ASSERT_TRUE(xmp);
  EXPECT_EQ(checkedIndex(xmp->moveAfterActions), 0);
  EXPECT_EQ(checkedIndex(xmp->titleActions), 0);
  EXPECT_EQ(checkedIndex(xmp->descriptionActions), 0);
}

}  // namespace
