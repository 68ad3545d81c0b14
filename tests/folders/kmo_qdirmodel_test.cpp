/*
 * Checks how KMO_QDirModel reads folders: path lookup, the text and roles of each column, sorting,
 * filters, refreshing, and what becomes of indexes held across a refresh. Most tests make their
 * folders on disk, then call check(), which confines the model and attaches a tester, and then
 * compare names in row order. A folder that was already read keeps its listing, so later changes
 * on disk show only after a path lookup, a refresh or a new setting. Values that depend on the
 * platform are taken from the same Qt source at run time.
 */
#include "folders/kmo_qdirmodel.h"

#include <QAbstractItemModelTester>
#include <QFileIconProvider>
#include <QIcon>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

#include "tests/support/folders/folder_fixture.h"

namespace {

// A model starts unconfined, so tests that go on to list folders call check() first, while those
// that ask only about settings can do without it.
class DirModelTest : public ::testing::Test {
 protected:
  // Confines the model to the fixture and checks it from then on.
  void check(KMO_QDirModel& model) {
    model.setDisableFilters({fx.confinement()});
    // Each call replaces the tester, so one model is watched at a time. The filter goes in first
    // because the new tester walks the model at once.
    tester = std::make_unique<QAbstractItemModelTester>(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  }
  // Keeps the model's own row order, so comparing the result checks the sorting as well as the
  // content. Asking for the row count is also what makes the tests' folders count as read.
  static QStringList rows(const KMO_QDirModel& m, const QModelIndex& parent) {
    QStringList names;
    for (int r = 0; r < m.rowCount(parent); ++r) names << m.data(m.index(r, 0, parent)).toString();
    return names;
  }

  FolderFixture fx;
  KMO_QDirModel model;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(DirModelTest, ANewModelHasTheRootAsItsOnlyRow) {
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "/");
  // A folder has no size of its own to show, so its size cell holds dashes.
  EXPECT_EQ(model.data(model.index(0, 1)).toString(), "--");
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Kind");
  EXPECT_EQ(model.roleNames().value(Qt::DecorationRole), "fileIcon");
  EXPECT_EQ(model.roleNames().value(KMO_QDirModel::FilePathRole), "filePath");
}

// A sort by a column sets the listing's order: folders first, letter case
// ignored, the column's key, reversed for a descending order.
TEST_F(DirModelTest, SortingByAColumnSetsTheListingsOrder) {
  const QDir::SortFlags base = QDir::DirsFirst | QDir::IgnoreCase;
  // Column 7 does not exist and falls back to the name key. QDir::Name is zero, so the name cases
  // come down to the base flags, with Reversed added for a descending order.
  const struct {
    int column;
    Qt::SortOrder order;
    QDir::SortFlags flags;
  } cases[] = {
      {0, Qt::AscendingOrder, base | QDir::Name},  {0, Qt::DescendingOrder, base | QDir::Name | QDir::Reversed},
      {1, Qt::AscendingOrder, base | QDir::Size},  {1, Qt::DescendingOrder, base | QDir::Size | QDir::Reversed},
      {2, Qt::AscendingOrder, base | QDir::Type},  {3, Qt::AscendingOrder, base | QDir::Time},
      {3, Qt::DescendingOrder, base | QDir::Time | QDir::Reversed}, {7, Qt::AscendingOrder, base | QDir::Name},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.column << " " << int(c.order));
    // The cases share one model, so each also shows that the earlier flags are replaced and not
    // added to: going from name descending to size ascending must drop Reversed.
    model.sort(c.column, c.order);
    EXPECT_EQ(model.sorting(), c.flags);
  }
}

// The model built with its own filters keeps them, lists every name when
// given no name filter, and names no roles of its own; the plain model
// lists all entries but "." and "..", by name, and names its roles.
TEST_F(DirModelTest, TheFilteredModelKeepsItsSettingsAndNamesNoRoles) {
  KMO_QDirModel filtered({}, QDir::Dirs | QDir::Hidden, QDir::Time);
  EXPECT_EQ(filtered.nameFilters(), QStringList{"*"});
  EXPECT_EQ(filtered.filter(), QDir::Dirs | QDir::Hidden);
  EXPECT_EQ(filtered.sorting(), QDir::Time);
  KMO_QDirModel named({"*.dng"}, QDir::Files, QDir::Name);
  EXPECT_EQ(named.nameFilters(), QStringList{"*.dng"});
  EXPECT_EQ(model.nameFilters(), QStringList{"*"});
  EXPECT_EQ(model.filter(), QDir::AllEntries | QDir::NoDotAndDotDot);
  // Folders first is not part of this default; it comes in only once sort() is called.
  EXPECT_EQ(model.sorting(), QDir::Name);
  // Which constructor built the model decides whether the roles get names, so both kinds are asked
  // for the same three.
  for (const QByteArray& role : {QByteArray("fileIcon"), QByteArray("filePath"), QByteArray("fileName")}) {
    SCOPED_TRACE(role.toStdString());
    EXPECT_FALSE(filtered.roleNames().values().contains(role));
    EXPECT_TRUE(model.roleNames().values().contains(role));
  }
  EXPECT_EQ(model.roleNames().key("filePath"), int(KMO_QDirModel::FilePathRole));
}

TEST_F(DirModelTest, PathLookup) {
  fx.mkdir("sub/deeper");
  check(model);
  EXPECT_EQ(model.index("/"), model.index(0, 0));
  // The root is found only under its plain spelling; "/." means the same folder on disk but gives
  // no index.
  EXPECT_FALSE(model.index("/.").isValid());
  EXPECT_FALSE(model.index("").isValid());
  EXPECT_FALSE(model.index("My Computer").isValid());
  EXPECT_FALSE(model.index(fx.path("missing")).isValid());
  const QModelIndex sub = model.index(fx.path("sub"));
  ASSERT_TRUE(sub.isValid());
  EXPECT_EQ(model.filePath(sub), fx.path("sub"));
  EXPECT_EQ(model.index(fx.path("sub"), 2).column(), 2);

  const QString before = QDir::currentPath();
  // Relative paths are looked up from the current directory. That setting belongs to the whole
  // process, so it is put back afterwards for the tests that follow.
  QDir::setCurrent(fx.root());
  EXPECT_EQ(model.index("sub/deeper"), model.index(fx.path("sub/deeper")));
  QDir::setCurrent(before);
}

TEST_F(DirModelTest, FileRowsSizesAndFlags) {
  fx.mkdir("folder");
  fx.file("three", 3);
  // 1536 bytes are one and a half kilobytes but show as "1 KB", without the fraction, while
  // 1048576 bytes, 1024 times 1024, show one decimal as "1.0 MB".
  fx.file("kilo", 1536);
  fx.file("mega", 1048576);
  // A default-built QLocale copies the current default, which is restored below. The C locale in
  // between fixes the decimal point that the expected "1.0 MB" relies on.
  const QLocale saved;
  QLocale::setDefault(QLocale::c());
  check(model);
  const QModelIndex three = model.index(fx.path("three"));
  EXPECT_EQ(model.rowCount(three), 0);
  EXPECT_FALSE(model.hasChildren(three));
  EXPECT_EQ(model.data(model.index(fx.path("three"), 1)).toString(), "3 byte(s)");
  EXPECT_EQ(model.data(model.index(fx.path("kilo"), 1)).toString(), "1 KB");
  EXPECT_EQ(model.data(model.index(fx.path("mega"), 1)).toString(), "1.0 MB");
  EXPECT_EQ(model.data(model.index(fx.path("mega"), 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight));
  QLocale::setDefault(saved);

  const QModelIndex folder = model.index(fx.path("folder"));
  const Qt::ItemFlags plain = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
  EXPECT_EQ(model.flags(folder), plain);
  // The second argument adds the writable flags: the name cell of a folder becomes editable and
  // takes drops, that of a file only becomes editable, and the size cell gains nothing.
  EXPECT_EQ(model.flags2(folder, true), plain | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
  EXPECT_EQ(model.flags2(three, true), plain | Qt::ItemIsEditable);
  EXPECT_EQ(model.flags2(model.index(fx.path("folder"), 1), true), plain);
}

// Each column's text and each of the name column's own roles, and the
// headers over them.
TEST_F(DirModelTest, EachColumnAndRoleGivesItsOwnValue) {
  const QString file = fx.file("shot.txt", 10);
  check(model);
  const QFileInfo info(file);
  QFileIconProvider icons;
  // Looks the file up by path and column on each call, so one short call covers any pairing of
  // column and role.
  const auto at = [&](int column, int role) { return model.data(model.index(file, column), role); };
  EXPECT_EQ(at(0, Qt::DisplayRole).toString(), "shot.txt");
  EXPECT_EQ(at(0, Qt::EditRole).toString(), "shot.txt");
  EXPECT_EQ(at(1, Qt::EditRole).toString(), model.data(model.index(file, 1)).toString());
  // The expected text comes from Qt's icon provider, because the wording for a file type differs
  // between platforms and languages.
  EXPECT_EQ(at(2, Qt::DisplayRole).toString(), icons.type(info));
  // Dates follow the system locale, not the default locale that QLocale::setDefault changes.
  EXPECT_EQ(at(3, Qt::DisplayRole).toString(), QLocale::system().toString(info.lastModified(), QLocale::ShortFormat));
  EXPECT_EQ(at(0, KMO_QDirModel::FilePathRole).toString(), file);
  EXPECT_EQ(at(0, KMO_QDirModel::FileNameRole).toString(), "shot.txt");
  EXPECT_FALSE(at(0, KMO_QDirModel::FileIconRole).value<QIcon>().isNull());
  // The path role answers on the name column only, and the alignment role on the size column only.
  EXPECT_FALSE(at(1, KMO_QDirModel::FilePathRole).isValid());
  EXPECT_FALSE(at(0, Qt::TextAlignmentRole).isValid());
  EXPECT_FALSE(at(2, Qt::TextAlignmentRole).isValid());
  EXPECT_FALSE(model.data(QModelIndex()).isValid());

  const QStringList names = {"Name", "Size", "Kind", "Date Modified"};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(), names[c]);
  EXPECT_FALSE(model.headerData(4, Qt::Horizontal).isValid());
  EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
  // Vertical headers number the rows from one, so section 0 gives 1.
  EXPECT_EQ(model.headerData(0, Qt::Vertical).toInt(), 1);
}

TEST_F(DirModelTest, AFolderMadeAfterItsParentWasReadIsAppendedUntilARefresh) {
  fx.mkdir("b");
  fx.mkdir("c");
  check(model);
  const QModelIndex parent = model.index(fx.root());
  // This call reads the folder. Without it, the new folder would simply turn up in the first
  // sorted listing and nothing would be appended.
  EXPECT_EQ(rows(model, parent), QStringList({"b", "c"}));
  fx.mkdir("a");
  QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
  // The lookup itself inserts the missing row, after b at 0 and c at 1, so it lands at 2 and is
  // announced as a single row from 2 to 2.
  EXPECT_EQ(model.index(fx.path("a")).row(), 2);
  ASSERT_EQ(inserted.count(), 1);
  EXPECT_EQ(inserted.at(0).at(0).value<QModelIndex>(), parent);
  EXPECT_EQ(inserted.at(0).at(1).toInt(), 2);
  EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);
  model.refresh(parent);
  EXPECT_EQ(model.index(fx.path("a")).row(), 0);
  EXPECT_EQ(rows(model, parent), QStringList({"a", "b", "c"}));
}

// The folder tree shows the model through a proxy whose indexes share the
// model's node pointers: after an appended folder, the proxy's persistent
// indexes of the other rows must still name live nodes when a refresh
// carries them across by path.
TEST_F(DirModelTest, ProxyIndexesOfSiblingsOutliveAnAppendedFolderAndARefresh) {
  for (const char* n : {"b", "c", "d"}) fx.mkdir(n);
  check(model);
  // QIdentityProxyModel builds its indexes with the source's internal pointers, so it keeps using
  // a node's address after the source has changed.
  QIdentityProxyModel proxy;
  proxy.setSourceModel(&model);
  const QModelIndex parent = model.index(fx.root());
  ASSERT_EQ(model.rowCount(parent), 3);
  QList<QPersistentModelIndex> held;
  for (const char* n : {"b", "c", "d"}) held << QPersistentModelIndex(proxy.mapFromSource(model.index(fx.path(n))));
  const QPersistentModelIndex heldParent(proxy.mapFromSource(parent));

  // Two folders are appended one after the other, since storage that moves its nodes as it grows
  // might do so only on a later insert.
  for (const char* n : {"a", "aa"}) {
    fx.mkdir(n);
    ASSERT_TRUE(model.index(fx.path(n)).isValid()) << n;
  }
  EXPECT_EQ(rows(model, parent), QStringList({"b", "c", "d", "a", "aa"}));
  for (int i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(held[i].row(), i);
    EXPECT_EQ(model.filePath(proxy.mapToSource(held[i])), fx.path(QStringList({"b", "c", "d"})[i]));
  }

  // First the one folder is read again, then the whole model, so the held indexes have to be
  // carried across twice.
  model.refresh(parent);
  model.refresh();
  ASSERT_TRUE(heldParent.isValid());
  EXPECT_EQ(model.filePath(proxy.mapToSource(heldParent)), fx.root());
  // The parent is looked up again here, as the plain index from before the full refresh can no
  // longer be relied on.
  EXPECT_EQ(rows(model, model.index(fx.root())), QStringList({"a", "aa", "b", "c", "d"}));
  for (int i = 0; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(held[i].isValid());
    // a and aa now sort ahead of the others, which moves b from row 0 to 2, c from 1 to 3 and d
    // from 2 to 4.
    EXPECT_EQ(held[i].row(), i + 2);
    EXPECT_EQ(model.filePath(proxy.mapToSource(held[i])), fx.path(QStringList({"b", "c", "d"})[i]));
  }
}

TEST_F(DirModelTest, PersistentIndexesFollowTheirFolderUntilItIsNoLongerListed) {
  fx.mkdir("a/inner");
  fx.mkdir("keep/inner");
  check(model);
  const QModelIndex parent = model.index(fx.root());
  const QPersistentModelIndex keep = model.index(fx.path("keep"));
  const QPersistentModelIndex inner = model.index(fx.path("keep/inner"));
  const QPersistentModelIndex size = model.index(fx.path("keep"), 1);
  // The folder is deleted behind the model's back, so keep stays at row 1 until the refresh moves
  // it up to 0.
  QDir(fx.path("a/inner")).removeRecursively();
  QDir().rmdir(fx.path("a"));
  model.refresh(parent);
  ASSERT_TRUE(keep.isValid());
  EXPECT_EQ(keep.row(), 0);
  EXPECT_EQ(model.filePath(keep), fx.path("keep"));
  EXPECT_EQ(model.filePath(inner), fx.path("keep/inner"));
  EXPECT_EQ(size.column(), 1);
  EXPECT_EQ(size.row(), 0);

  // The pattern matches the path of keep but not that of keep/inner. The inner index still becomes
  // invalid, because its parent is no longer listed.
  model.setDisableFilters({fx.confinement(), QRegularExpression("/keep$")});
  EXPECT_FALSE(keep.isValid());
  EXPECT_FALSE(inner.isValid());
}

TEST_F(DirModelTest, LinksResolveToTheirTargetAndACycleGivesAnEmptyPath) {
  fx.mkdir("target");
  QFile::link("target", fx.path("link"));
  // a and b point at each other, so following either of them never reaches a real file.
  QFile::link("b", fx.path("a"));
  QFile::link("a", fx.path("b"));
  KMO_QDirModel withBroken;
  // QDir leaves out links that lead nowhere unless System is set, and without it a would have no
  // row to find.
  withBroken.setFilter(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
  check(withBroken);
  const QModelIndex parent = withBroken.index(fx.root());
  QModelIndex a, link;
  for (int r = 0; r < withBroken.rowCount(parent); ++r) {
    const QModelIndex i = withBroken.index(r, 0, parent);
    // The row is found through its file info, since the model's own fileName() is empty for a link
    // in a cycle, as checked below.
    if (withBroken.fileInfo(i).fileName() == "a") a = i;
    if (withBroken.fileInfo(i).fileName() == "link") link = i;
  }
  ASSERT_TRUE(a.isValid());
  EXPECT_EQ(withBroken.filePath(a), QString());
  EXPECT_EQ(withBroken.fileName(a), QString());
  EXPECT_EQ(withBroken.filePath(link), fx.path("target"));
}

TEST_F(DirModelTest, SetFilterEmitsTwoLayoutPairsAndRereadsOnDemand) {
  fx.mkdir("d");
  fx.file("f");
  // The folder is read before the spies are made, so the counts below cover only what the new
  // filter causes.
  check(model);
  const QModelIndex parent = model.index(fx.root());
  EXPECT_EQ(rows(model, parent), QStringList({"d", "f"}));
  QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
  model.setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
  EXPECT_EQ(about.count(), 2);
  EXPECT_EQ(changed.count(), 2);
  // The parent is fetched again because a plain index should not be kept across a layout change.
  EXPECT_EQ(rows(model, model.index(fx.root())), QStringList({"d"}));
}

// New name filters are kept and read folders are listed again through
// them, with the same layout signals as a new filter.
TEST_F(DirModelTest, NameFiltersAreKeptAndRereadTheListings) {
  fx.mkdir("d");
  fx.file("a.dng");
  fx.file("b.jpg");
  // AllDirs lists folders whatever the name filters say, which is why d stays in the last listing
  // while b.jpg drops out.
  model.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  check(model);
  EXPECT_EQ(rows(model, model.index(fx.root())), QStringList({"a.dng", "b.jpg", "d"}));
  QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
  QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
  model.setNameFilters({"*.dng"});
  EXPECT_EQ(model.nameFilters(), QStringList{"*.dng"});
  EXPECT_EQ(about.count(), 2);
  EXPECT_EQ(changed.count(), 2);
  EXPECT_EQ(rows(model, model.index(fx.root())), QStringList({"a.dng", "d"}));
}

TEST_F(DirModelTest, ListingsComeInNaturalOrderAndAFilterOnTheRootEmptiesTheModel) {
  for (const char* n : {"img10", "img2", "IMG_9", "img_10"}) fx.mkdir(n);
  check(model);
  // Case and the underscore do not count and digits compare as numbers, so the order goes 2, 9,
  // 10, 10. img10 and img_10 tie.
  EXPECT_EQ(rows(model, model.index(fx.root())), QStringList({"img2", "IMG_9", "img10", "img_10"}));
  model.setReverseSort(true);
  model.refresh();
  // Reversing brings the two tens to the front, but the tied pair keeps its forward order, img10
  // before img_10.
  EXPECT_EQ(rows(model, model.index(fx.root())).mid(0, 2), QStringList({"img10", "img_10"}));

  // The pattern matches the root path alone, yet the model ends up empty, since every other row
  // hangs below the root.
  model.setDisableFilters({QRegularExpression("^/$")});
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_FALSE(model.index(fx.root()).isValid());
}

}  // namespace
