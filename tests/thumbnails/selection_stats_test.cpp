/*
 * Checks how ratings, labels, titles and descriptions are counted over a set of files and then
 * reduced to the values those files have in common. Most tests fill the cache of a fake port, pass
 * path sets to calculateSelectionStats and read the result through selectionSameBits. The
 * KMO_SelectionStat carries the counts from one call to the next: mode 2 starts them afresh, while
 * mode 1 changes the counts already there, so it needs an earlier full count. Other tests write
 * common values straight into the counts, or leave the port out and use change and sameBits
 * directly.
 */
#include "thumbnails/base/selection_stats.h"

#include <gtest/gtest.h>

#include "metadata/kmo_exifxmp_item.h"
#include "vocab/pref_keys.h"
#include "xmp/xmp_data.h"

namespace {

// The description is left empty, and an empty text shared by all files counts as common. That is
// why SSS_DESCRIPTION turns up in expected flags of tests that never set a description.
QSharedPointer<KMO_EXIFXMPItem> item(int rating, int label, const QString& title = QString()) {
  auto out = QSharedPointer<KMO_EXIFXMPItem>::create();
  out->xmp.rating = rating;
  out->xmp.label = label;
  out->xmp.title = title;
  return out;
}

class FakePort : public KMO_SelectionStatsPort {
 public:
  // A path that is not in the cache gives a null pointer, which is how a file with missing
  // metadata looks to the statistics. The lookup lowers the case of the path, so keys put into the
  // cache must be lower case.
  QSharedPointer<KMO_EXIFXMPItem> cachedMetadata(const QString& path) const override {
    return cache.value(path.toLower());
  }
  int preference(const pref_key_t& name, int fallback) const override { return prefs.value(name, fallback); }
  // Requests are only recorded. Nothing is loaded into the cache, so a test must insert the
  // metadata itself before a file stops being missing.
  void requestMetadata(const QList<DualFileInfo>& files) override { requests << files; }
  int checkedCount() const override { return checked.size(); }
  bool isChecked(const QString& path) const override { return checked.contains(path); }
  QString currentFile() const override { return current; }

  QHash<QString, QSharedPointer<KMO_EXIFXMPItem>> cache;
  QHash<QString, int> prefs;
  QList<QList<DualFileInfo>> requests;
  QSet<QString> checked;
  QString current;
};

// The upper bound is excluded: paths(0, 49) gives 49 files.
QSet<QString> paths(int from, int to) {
  QSet<QString> out;
  for (int i = from; i < to; ++i) out.insert(QStringLiteral("/p/img_%1.cr2").arg(i));
  return out;
}

TEST(SelectionStats, NoneCheckedGivesFifteen) {
  KMO_SelectionStat stats;
  FakePort port;
  calculateSelectionStats(stats, port, 2, {}, {}, true);
  // With no file counted, all four value bits are set although there is no value to show. The
  // rating of -2 and label of -1 lie outside the 0 to 5 range of counted values, so code that
  // reads only the flags would take them for real ones.
  const selectionStatsSame same = selectionSameBits(stats, port);
  EXPECT_EQ(same.flags, 15);
  EXPECT_EQ(same.rating, -2);
  EXPECT_EQ(same.label, -1);
  EXPECT_TRUE(same.title.isEmpty());
  EXPECT_TRUE(port.requests.isEmpty());
}

TEST(SelectionStats, TooManyMissingFilesAskForNothingAndGiveSixteen) {
  KMO_SelectionStat stats;
  FakePort port;
  // 49 of the 150 files are cached, so 101 are missing. No preference is set, so the fallback
  // limit applies, and 101 is over it.
  for (const QString& p : paths(0, 49)) port.cache.insert(p, item(2, 1));
  calculateSelectionStats(stats, port, 2, paths(0, 150), {}, true);
  EXPECT_EQ(stats.state, SELSTAT_INCOMPLETE);
  EXPECT_EQ(selectionSameBits(stats, port).flags, 16);
  EXPECT_TRUE(port.requests.isEmpty());

  // Within the limit the missing files are requested, and only when asked.
  port.prefs.insert(pref_key::SelectionStatsMaxFetch, 101);
  calculateSelectionStats(stats, port, 2, paths(0, 150), {}, false);
  EXPECT_TRUE(port.requests.isEmpty());
  // The limit is inclusive: 101 missing files with a limit of 101 are still requested, all in a
  // single call. The call before differs only in its last argument, which is what allows requests.
  calculateSelectionStats(stats, port, 2, paths(0, 150), {}, true);
  ASSERT_EQ(port.requests.size(), 1);
  EXPECT_EQ(port.requests[0].size(), 101);
  EXPECT_FALSE(port.requests[0][0].hasPair());
}

TEST(SelectionStats, OnlyAFullRecountCompletesIncompleteStatistics) {
  KMO_SelectionStat stats;
  FakePort port;
  port.cache.insert(QStringLiteral("/a"), item(2, 1));
  calculateSelectionStats(stats, port, 2, {QStringLiteral("/a"), QStringLiteral("/b")}, {}, false);
  EXPECT_EQ(stats.state, SELSTAT_INCOMPLETE);
  port.cache.insert(QStringLiteral("/b"), item(2, 1));
  calculateSelectionStats(stats, port, 1, {QStringLiteral("/c")}, {}, false);
  EXPECT_EQ(stats.state, SELSTAT_INCOMPLETE);
  // Both files are cached by now, so a count from scratch can complete. The count of 2 shows that
  // nothing from the two earlier calls is carried over.
  calculateSelectionStats(stats, port, 2, {QStringLiteral("/a"), QStringLiteral("/b")}, {}, false);
  EXPECT_EQ(stats.state, SELSTAT_COMPLETE);
  EXPECT_EQ(stats.count, 2);
}

TEST(SelectionStats, CommonValues) {
  KMO_SelectionStat stats;
  FakePort port;
  port.cache = {{"/1", item(2, 1, "t")}, {"/2", item(2, 3, "t")}, {"/3", item(2, 1, "t")},
                {"/4", item(4, 1, "t")}};
  calculateSelectionStats(stats, port, 2, {"/1", "/2", "/3", "/4"}, {}, false);
  // Ratings 2, 2, 2, 4 and labels 1, 3, 1, 1 are mixed, so only the title "t" and the empty
  // description are common.
  EXPECT_EQ(selectionSameBits(stats, port).flags, SSS_TITLE | SSS_DESCRIPTION);
  // The only differently rated file leaves: its rating count drops to 0.
  calculateSelectionStats(stats, port, 1, {}, {"/4"}, false);
  selectionStatsSame same = selectionSameBits(stats, port);
  EXPECT_EQ(same.flags, SSS_RATING | SSS_TITLE | SSS_DESCRIPTION);
  EXPECT_EQ(same.rating, 2);
  EXPECT_EQ(same.title, QStringLiteral("t"));

  // A batch command that set a rating and a label on every counted file.
  EXPECT_FALSE(stats.setRatingLabel(5, 0x6, 3, 2));
  // The first argument must match the number of counted files. Three remain after "/4" left, so 5
  // is refused and 3 accepted. The label, mixed until now, becomes common because the write
  // replaces all earlier labels.
  EXPECT_TRUE(stats.setRatingLabel(3, 0x6, 3, 2));
  same = selectionSameBits(stats, port);
  EXPECT_EQ(same.flags, 0xF);
  EXPECT_EQ(same.rating, 3);
  EXPECT_EQ(same.label, 2);
  EXPECT_TRUE(stats.setTitleDescr(3, 0x80, QStringLiteral("new"), QString()));
  EXPECT_EQ(selectionSameBits(stats, port).title, QStringLiteral("new"));
}

// After a write the statistics take the written values in place only when
// every checked file holds them; otherwise they count the cache again (here
// left as it was, so that the two can be told apart).
TEST(SelectionStats, AfterAWriteTheValuesAreTakenInPlaceOrCountedAgain) {
  const QSet<QString> checked{"/1", "/2", "/3"};
  struct Case {
    const char* what;
    // The number of files that took the write. It has to equal the three checked files for the
    // values to be taken in place; -1 forces a recount.
    int settled;
    bool complete;
    unsigned fields;
    int rating, label;  // the common values afterwards; -9: none
    QString title;
  };
  // The cache keeps rating 2, labels 1, 3, 1 and title "t", so a recount gives 2, no common label
  // and "t". Any other result can only come from the written values.
  const Case cases[] = {
      {"every checked file", 3, true, XMPF_RATING, 4, -9, "t"},
      {"a label on every file", 3, true, XMPF_LABEL, 2, 5, "t"},
      {"a title on every file", 3, true, XMPF_TITLE, 2, -9, "new"},
      {"two of three", 2, true, XMPF_RATING, 2, -9, "t"},
      {"a recount asked for", -1, true, XMPF_RATING, 2, -9, "t"},
      {"statistics that missed a file", 3, false, XMPF_RATING, 2, -9, "t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePort port;
    port.cache = {{"/1", item(2, 1, "t")}, {"/2", item(2, 3, "t")}, {"/3", item(2, 1, "t")}};
    KMO_SelectionStat stats;
    calculateSelectionStats(stats, port, 2, checked, {}, false);
    // Marks the counts as having missed a file. Even with all three files settled they may not be
    // overwritten in place, and the recount then brings the state back to complete.
    if (!c.complete) stats.state = SELSTAT_INCOMPLETE;
    // All three values are filled in for each case, so a field that is not named in c.fields would
    // show up in the result if it were applied by mistake.
    XMPData values;
    values.rating = 4;
    values.label = 5;
    values.title = QStringLiteral("new");
    selectionStatsAfterWrite(stats, port, checked, c.settled, c.fields, values);
    EXPECT_EQ(stats.state, SELSTAT_COMPLETE);
    const selectionStatsSame same = selectionSameBits(stats, port);
    EXPECT_EQ(same.flags & SSS_RATING ? same.rating : -9, c.rating);
    EXPECT_EQ(same.flags & SSS_LABEL ? same.label : -9, c.label);
    EXPECT_EQ(same.title, c.title);
    EXPECT_TRUE(port.requests.isEmpty());
  }
}

// Every value counted once is a value: one checked file has everything in
// common, and a title held by one file of three keeps the title apart.
TEST(SelectionStats, ValuesHeldByOneFileCount) {
  FakePort port;
  auto described = item(3, 2, QStringLiteral("x"));
  described->xmp.description = QStringLiteral("d");
  port.cache = {{"/1", described}, {"/2", item(3, 2, "a")}, {"/3", item(3, 2, "a")}, {"/4", item(3, 2, "b")}};
  KMO_SelectionStat one;
  calculateSelectionStats(one, port, 2, {"/1"}, {}, false);
  const selectionStatsSame same = selectionSameBits(one, port);
  EXPECT_EQ(same.flags, SSS_RATING | SSS_LABEL | SSS_TITLE | SSS_DESCRIPTION);
  EXPECT_EQ(same.rating, 3);
  EXPECT_EQ(same.label, 2);
  EXPECT_EQ(same.title, QStringLiteral("x"));
  EXPECT_EQ(same.description, QStringLiteral("d"));

  KMO_SelectionStat three;
  // Title "a" is held by two files of three, which is not enough to be common. Rating, label and
  // the empty description are held by all three.
  calculateSelectionStats(three, port, 2, {"/2", "/3", "/4"}, {}, false);
  EXPECT_EQ(selectionSameBits(three, port).flags, SSS_RATING | SSS_LABEL | SSS_DESCRIPTION);
}

TEST(SelectionStats, ValuesAreClamped) {
  KMO_SelectionStat stats;
  // Ratings and labels are both held within 0 to 5 before they are counted: 7 becomes 5 and -3
  // becomes 0, then -5 becomes 0 and 9 becomes 5.
  stats.change(item(7, -3), 1);
  stats.change(item(-5, 9), 1);
  EXPECT_EQ(stats.ratings, (QHash<int, int>{{5, 1}, {0, 1}}));
  EXPECT_EQ(stats.labels, (QHash<int, int>{{0, 1}, {5, 1}}));
  // A null item, as the cache gives for an unknown file, is skipped and does not raise the count.
  stats.change(QSharedPointer<KMO_EXIFXMPItem>(), 1);
  EXPECT_EQ(stats.count, 2);
}

TEST(SelectionStats, CurrentFileJoinsInSingleFileBatchMode) {
  KMO_SelectionStat stats;
  FakePort port;
  port.cache = {{"/1", item(2, 1)}, {"/2", item(2, 1)}, {"/cur", item(4, 1)}};
  port.checked = {"/1", "/2"};
  port.current = QStringLiteral("/cur");
  calculateSelectionStats(stats, port, 2, port.checked, {}, false);
  EXPECT_TRUE(selectionSameBits(stats, port).flags & SSS_RATING);
  port.prefs.insert(pref_key::SingleFileBatchMode, 2);
  // The preference is read when the bits are asked for, so no recount is needed in between. The
  // current file is not among the checked ones; its rating 4 differs from their 2, while label 1
  // is shared.
  const selectionStatsSame same = selectionSameBits(stats, port);
  EXPECT_FALSE(same.flags & SSS_RATING);
  EXPECT_TRUE(same.flags & SSS_LABEL);
}

}  // namespace

#include "thumbnails/base/kmo_selection_stat.h"

namespace {

QSharedPointer<KMO_EXIFXMPItem> ratedItem(int rating, int label, const QString& title) {
  auto item = QSharedPointer<KMO_EXIFXMPItem>::create();
  item->xmp.rating = rating;
  item->xmp.label = label;
  item->xmp.title = title;
  return item;
}

// The current file joins the checked files' common values only when it
// shares them: each value is compared on its own.
TEST(SelectionStatSame, TheCurrentFileKeepsOnlyTheValuesItShares) {
  KMO_SelectionStat stat;
  stat.change(ratedItem(3, 2, QStringLiteral("dunes")), 1);
  stat.change(ratedItem(3, 2, QStringLiteral("dunes")), 1);
  // No calculateSelectionStats call runs here, so the state is set to complete by hand.
  stat.state = SELSTAT_COMPLETE;
  // With false as the first argument the current file is ignored, even though it differs in
  // rating, label and title.
  const selectionStatsSame alone = stat.sameBits(false, ratedItem(5, 1, QStringLiteral("sea")));
  EXPECT_EQ(alone.flags & (SSS_RATING | SSS_LABEL | SSS_TITLE), unsigned(SSS_RATING | SSS_LABEL | SSS_TITLE));
  EXPECT_EQ(alone.rating, 3);
  EXPECT_EQ(alone.label, 2);
  EXPECT_EQ(stat.sameBits(true, ratedItem(3, 2, QStringLiteral("dunes"))).flags & (SSS_RATING | SSS_LABEL | SSS_TITLE),
            unsigned(SSS_RATING | SSS_LABEL | SSS_TITLE));
  // From here on one value at a time differs from the checked files, and only its own bit may drop
  // out. The masks leave out the description, which is checked further down.
  EXPECT_EQ(stat.sameBits(true, ratedItem(4, 2, QStringLiteral("dunes"))).flags & (SSS_RATING | SSS_LABEL | SSS_TITLE),
            unsigned(SSS_LABEL | SSS_TITLE));
  EXPECT_EQ(stat.sameBits(true, ratedItem(3, 1, QStringLiteral("dunes"))).flags & (SSS_RATING | SSS_LABEL | SSS_TITLE),
            unsigned(SSS_RATING | SSS_TITLE));
  EXPECT_EQ(stat.sameBits(true, ratedItem(3, 2, QStringLiteral("sea"))).flags & (SSS_RATING | SSS_LABEL | SSS_TITLE),
            unsigned(SSS_RATING | SSS_LABEL));

  // The description is compared the same way.
  auto described = [](const char* text) {
    // Rating, label and title stay the same for every text, so only the description can differ.
    auto item = ratedItem(3, 2, QStringLiteral("dunes"));
    item->xmp.description = QString::fromUtf8(text);
    return item;
  };
  KMO_SelectionStat texts;
  texts.change(described("wind"), 1);
  texts.change(described("wind"), 1);
  texts.state = SELSTAT_COMPLETE;
  const selectionStatsSame same = texts.sameBits(true, described("wind"));
  EXPECT_TRUE(same.flags & SSS_DESCRIPTION);
  EXPECT_EQ(same.description, QStringLiteral("wind"));
  // "calm" against "wind" drops the description bit, while the shared title keeps its own.
  EXPECT_EQ(texts.sameBits(true, described("calm")).flags & (SSS_TITLE | SSS_DESCRIPTION), unsigned(SSS_TITLE));
}

}  // namespace
