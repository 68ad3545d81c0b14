/*
 * Puts the changing operations of KMO_QDirModel, which are renaming through setData, mkdir, rmdir
 * and remove, to work on real folders and checks both the model and the disk. The fixture builds
 * the tree first, then confines the model, makes it writable and attaches a model tester that
 * aborts on a broken model rule. Refusals are proved by comparing the fixture's listing before and
 * after. A rename finishes in the event loop, so tests that care about the later state run
 * processEvents first.
 */
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "folders/kmo_qdirmodel.h"
#include "tests/support/folders/folder_fixture.h"
#include "tests/support/log_capture.h"

namespace {

// A writable model over a/ (holding a file), b/ and full/ (holding a
// folder), confined to the fixture and checked throughout.
class DirModelEditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fx.mkdir("a");
    fx.file("a/file.txt", 5);
    fx.mkdir("b");
    fx.mkdir("full/inner");
    model.setDisableFilters({fx.confinement()});
    model.setReadOnly(false);
    // Attached last, because the tester walks the model as soon as it is built; without the filter
    // set above it would wander through folders outside the fixture.
    tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  // Looks the path up afresh on each call, since a rename or removal can make an earlier plain
  // index stale.
  QModelIndex at(const QString& rel) { return model.index(fx.path(rel)); }

  FolderFixture fx;
  KMO_QDirModel model;
  // Declared last and so destroyed first, while the model it watches still exists; the fixture's
  // folders outlive both.
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DirModelEditTest, RenamesThatWouldLeaveTheFolderOrReplaceASiblingAreRefused) {
  const QStringList before = fx.listing();
  // Two names hold a separator, three are empty or dot names, and "b" is an existing sibling. The
  // last has a NUL inside, at which a C file call would cut it to "c".
  const QString unsafe[] = {"../b", "x/y", "", ".", "..", "b", QStringLiteral("c") + QChar(0) + "d"};
  for (const QString& name : unsafe) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_FALSE(model.setData(at("a"), name, Qt::EditRole));
    // Lets delayed work run, so a change made only in the event loop would show in the listing
    // too.
    QCoreApplication::processEvents();
    EXPECT_EQ(fx.listing(), before);
  }
  EXPECT_EQ(model.data(at("a")).toString(), "a");
}

TEST_F(DirModelEditTest, ARenameShowsAtOnceAndTheParentIsReadAgainLater) {
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  const QPersistentModelIndex a = at("a");
  // Only the edit role on the name column renames; this role and the column 1 index below are
  // refused and, as the signal count shows, emit nothing.
  EXPECT_FALSE(model.setData(a, "z", Qt::DisplayRole));
  EXPECT_FALSE(model.setData(model.index(fx.path("a"), 1), "z", Qt::EditRole));
  ASSERT_TRUE(model.setData(a, "z", Qt::EditRole));
  EXPECT_EQ(model.data(a).toString(), "z");
  ASSERT_EQ(changed.count(), 1);
  // Argument 1 is the bottom right index, so the signal reaches the last column of the row and not
  // just the name.
  EXPECT_EQ(changed.first().at(1).toModelIndex().column(), 3);
  // The row stays put for now, although z sorts last. Once events have run, the parent is listed
  // again as b, full, z, and z is found at row 2.
  EXPECT_EQ(a.row(), 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(model.data(model.index(2, 0, model.index(fx.root()))).toString(), "z");
  EXPECT_TRUE(QFileInfo(fx.path("z/file.txt")).exists());
}

TEST_F(DirModelEditTest, MkdirMakesOnlyDirectChildren) {
  const QModelIndex parent = at("b");
  for (const QString& name : {QString("x/y"), QString(".."), QString(), QString(".")})
    EXPECT_FALSE(model.mkdir(parent, name).isValid()) << name.toStdString();
  EXPECT_FALSE(QFileInfo(fx.path("b/x")).exists());

  const QModelIndex made = model.mkdir(at("b"), "new");
  ASSERT_TRUE(made.isValid());
  EXPECT_EQ(model.filePath(made), fx.path("b/new"));
  // An absolute path is accepted when it names a direct child of the parent.
  EXPECT_TRUE(model.mkdir(at("b"), fx.path("b/absolute")).isValid());
  EXPECT_TRUE(QFileInfo(fx.path("b/absolute")).isDir());

  // A folder a disable filter leaves out is appended after its siblings.
  model.setDisableFilters({fx.confinement(), QRegularExpression("/hidden$")});
  const QModelIndex hidden = model.mkdir(at("b"), "hidden");
  ASSERT_TRUE(hidden.isValid());
  // By name, hidden would come between absolute and new, so the last row shows that it was
  // appended and not sorted in.
  EXPECT_EQ(hidden.row(), model.rowCount(at("b")) - 1);
}

TEST_F(DirModelEditTest, RemovingRefusesFullFoldersFoldersAsFilesAndTheRoot) {
  const QStringList before = fx.listing();
  EXPECT_FALSE(model.rmdir(at("full")));
  {
    LogCapture log;
    EXPECT_FALSE(model.remove(at("b")));
    // Has to be checked before the rmdir on a file, which logs this very message. remove() refuses
    // a folder without reaching that branch.
    EXPECT_FALSE(LogCapture::contains("rmdir: the node is not a directory"));
    EXPECT_FALSE(model.rmdir(at("a/file.txt")));
    EXPECT_TRUE(LogCapture::contains("rmdir: the node is not a directory"));
  }
  EXPECT_FALSE(model.rmdir(model.index("/")));
  EXPECT_EQ(fx.listing(), before);

  EXPECT_TRUE(model.remove(at("a/file.txt")));
  // The same empty folder that remove() refused goes through rmdir, so the earlier refusal was
  // about its kind and not its content.
  EXPECT_TRUE(model.rmdir(at("b")));
  EXPECT_FALSE(QFileInfo::exists(fx.path("b")));
  EXPECT_FALSE(at("b").isValid());
}

// A removed folder leaves its parent's rows at once, before anything looks
// it up again.
TEST_F(DirModelEditTest, ARemovedFolderLeavesItsParentsRowsAtOnce) {
  // A plain index need not survive the removal, so the parent is held as a persistent one.
  const QPersistentModelIndex parent = at("b").parent();
  ASSERT_TRUE(parent.isValid());
  const int rows = model.rowCount(parent);
  ASSERT_GE(rows, 3);
  ASSERT_TRUE(model.rmdir(at("b")));
  EXPECT_EQ(model.rowCount(parent), rows - 1);
  QStringList names;
  for (int row = 0; row < model.rowCount(parent); ++row) names << model.index(row, 0, parent).data().toString();
  EXPECT_FALSE(names.contains("b")) << qPrintable(names.join(", "));
  EXPECT_TRUE(names.contains("a")) << qPrintable(names.join(", "));
}

// Other tests here show that a writable model accepts these same four changes, so the refusals
// come from the read-only setting alone.
TEST_F(DirModelEditTest, AReadOnlyModelTouchesNothing) {
  model.setReadOnly(true);
  const QStringList before = fx.listing();
  EXPECT_FALSE(model.setData(at("a"), "z", Qt::EditRole));
  EXPECT_FALSE(model.mkdir(at("b"), "new").isValid());
  EXPECT_FALSE(model.rmdir(at("b")));
  EXPECT_FALSE(model.remove(at("a/file.txt")));
  EXPECT_EQ(fx.listing(), before);
}

}  // namespace
