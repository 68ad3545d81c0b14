#include "context/kmo_context.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

#include "browse/opening/base/kmo_opening_state.h"
#include "tests/support/thumbnails/thumb_model_fixture.h"

namespace kmo::test {
namespace {

TEST(KMO_Context, TheShownFileAndFolderAreTheRoadsAndAnnouncedThroughTheContext) {
  KMO_Context context;
  QSignalSpy folders(&context, &KMO_Context::currentFolderChanged);
  QSignalSpy files(&context, &KMO_Context::currentFileChanged);
  // Before the road exists nothing is shown and nothing is announced.
  context.setCurrentFolder(QStringLiteral("/t"));
  context.setCurrentFile(QStringLiteral("/t/a.cr2"));
  EXPECT_TRUE(context.currentFolder().isEmpty());
  EXPECT_EQ(folders.count() + files.count(), 0);

  KMO_OpeningState state;
  context.setOpeningState(&state);
  context.setCurrentFile(QStringLiteral("/t/a.cr2"));
  context.setCurrentFile(QStringLiteral("/t/a.cr2"));
  EXPECT_EQ(state.currentFile, QStringLiteral("/t/a.cr2"));
  ASSERT_EQ(files.count(), 1) << "the same file again is no change";
  // The folder is announced on every setting, so the folder panel marks it
  // again; a cleared folder too. Each announcement carries the folder
  // current before it.
  for (const QString& folder : {QStringLiteral("/t"), QStringLiteral("/t"), QStringLiteral("/u"), QString()})
    context.setCurrentFolder(folder);
  ASSERT_EQ(folders.count(), 4);
  EXPECT_EQ(folders.at(1).at(0).toString(), QStringLiteral("/t"));
  const QStringList previous{folders.at(0).at(1).toString(), folders.at(1).at(1).toString(),
                             folders.at(2).at(1).toString(), folders.at(3).at(1).toString()};
  EXPECT_EQ(previous,
            QStringList({QString(), QStringLiteral("/t"), QStringLiteral("/t"), QStringLiteral("/u")}));
  EXPECT_TRUE(state.currentFolder.isEmpty());
  EXPECT_EQ(context.currentFile(), QStringLiteral("/t/a.cr2"));

  context.setOpeningState(nullptr);
  EXPECT_TRUE(context.currentFile().isEmpty()) << "the road's record is gone";
}

// Each change marks its own work for the filtering and sorting pass beside
// the work already waiting (a batch's hold-off stays); a metadata change
// asks for a re-sort only under a sort order that uses the changed data.
TEST(KMO_Context, EachChangeMarksItsWorkBesideTheWorkWaiting) {
  KMO_Context context;
  KMO_FileListState& list = context.listState();
  constexpr unsigned kByName = 0x1;
  constexpr unsigned kByRatingAndLabel = 0x180;
  constexpr unsigned kRatingChanged = 0x8;
  struct Case {
    const char* name;
    unsigned sortOrder;
    std::function<void()> mark;
    quint32 bits;
  } cases[] = {
      {"filter boxes", kByName, [&] { context.markFilterWork(0x1); }, 0x1 | LW_FILTER},
      {"sort order", kByName, [&] { context.markSortWork(7); }, LW_SORT},
      {"cancelled read", kByName, [&] { context.markReadCancelled(); }, LW_CANCEL},
      {"rating under a rating order", kByRatingAndLabel, [&] { context.markMetadataWork(kRatingChanged); },
       LW_SORT},
      {"rating under a name order", kByName, [&] { context.markMetadataWork(kRatingChanged); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    list.pendingWork.storeRelease(LW_BATCH);
    list.sortOrder = c.sortOrder;
    c.mark();
    EXPECT_EQ(list.pendingWork.loadAcquire(), quint32(LW_BATCH) | c.bits);
  }
}

TEST_F(ThumbModelTest, TheContextRelaysTheShownListsCheckMarksAndChanges) {
  KMO_Context context;
  QSignalSpy selection(&context, &KMO_Context::selectionChanged);
  QSignalSpy list(&context, &KMO_Context::listChanged);
  context.setListModel(model.get());
  EXPECT_EQ(context.listModel(), model.get());
  setList(numberedPaths(3), true);
  ASSERT_GE(list.count(), 1);
  model->setSelectionByPaths({QStringLiteral("/t/IMG_1.CR2")}, true, false);
  ASSERT_FALSE(selection.isEmpty());
  EXPECT_EQ(selection.last().at(0).toInt(), 1);

  // Re-announced by hand after a change the model does not announce.
  context.announceSelection(2, KMO_SELECTION_NEW, {QStringLiteral("/t/x")}, {});
  EXPECT_EQ(selection.last().at(0).toInt(), 2);

  // A list model handed over no longer speaks through the context.
  KMO_ThumbModel other;
  context.setListModel(&other);
  selection.clear();
  list.clear();
  setList(numberedPaths(5), true);
  model->setSelectionByPaths({QStringLiteral("/t/IMG_4.CR2")}, true, false);
  EXPECT_EQ(selection.count() + list.count(), 0);
}

// The thumbnail area drops the shared selection model when the user turns
// to the check marks (and with itself); the context then holds none
// rather than a dangling one.
TEST_F(ThumbModelTest, TheContextForgetsASelectionModelThatIsDestroyed) {
  KMO_Context context;
  EXPECT_EQ(context.selectionModel(), nullptr);
  auto* selection = new QItemSelectionModel(model.get());
  context.setSelectionModel(selection);
  EXPECT_EQ(context.selectionModel(), selection);
  delete selection;
  EXPECT_EQ(context.selectionModel(), nullptr);
}

}  // namespace
}  // namespace kmo::test
