// The thumbnail list's order predicate: keys, tie-breaks, the locked group
// and reversal, and that every order is a strict weak ordering.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

#include "thumbnails/base/kmo_file_sort_item_comparator.h"

namespace {

// Arguments left out keep neutral defaults (key 0, not locked, no camera text), so two records
// built with them tie on those fields and the case turns on what it spells out.
fileInfoData fields(const QString& name, const QString& suffix, qint64 key = 0, int locked = 0,
                    const QString& camera = QString()) {
  fileInfoData f;
  f.sortName = name;
  f.sortSuffix = suffix;
  f.sortKey = key;
  f.main.locked = locked;
  f.cameraName = camera;
  return f;
}

TEST(KMOFileSortItemComparator, KeysAndTieBreaks) {
  struct Case {
    const char* what;
    unsigned order;
    fileInfoData a, b;
    // Both answers are kept because one call can't tell "after" from "equivalent": false in both
    // directions means a tie, as in the case with identical name and suffix.
    bool aFirst, bFirst;
  };
  // The low bits of the order pick the key, 0x10000 reverses and 0x20000 groups locked files. With
  // 0x1, img_9 precedes img_10 because 9 < 10; with 0x2, img_10 comes first because '1' < '9'.
  // Under 0x20001 the locked "z" beats the unlocked "a" although the name alone would decide the
  // other way; 0x30001 turns the lock grouping round together with the names.
  const Case cases[] = {
      {"natural name", 0x1, fields("img_9", "cr2"), fields("img_10", "cr2"), true, false},
      {"alphabetical name", 0x2, fields("img_9", "cr2"), fields("img_10", "cr2"), false, true},
      {"name key ties by suffix", 0x1, fields("a", "cr2"), fields("a", "nef"), true, false},
      {"extension", 0x4, fields("z", "cr2"), fields("a", "nef"), true, false},
      {"extension ties by name", 0x4, fields("b", "cr2"), fields("a", "cr2"), false, true},
      {"size key", 0x10, fields("b", "x", 1), fields("a", "x", 2), true, false},
      {"equal key ties by name", 0x80, fields("b", "x", 3), fields("a", "x", 3), false, true},
      {"camera text", 0x200, fields("a", "x", 0, 0, "Zeta 1"), fields("b", "x", 0, 0, "Alpha 2"), false,
       true},
      // Digits inside an extension, a camera text and the name that breaks a
      // tie compare as numbers, as they do in the name keys.
      {"extension digits as numbers", 0x4, fields("a", "cr9"), fields("a", "cr10"), true, false},
      {"suffix tie-break digits as numbers", 0x2, fields("a", "x9"), fields("a", "x10"), true, false},
      {"camera digits as numbers", 0x200, fields("a", "x", 0, 0, "Maker B9"), fields("a", "x", 0, 0, "Maker B10"),
       true, false},
      {"name tie-break digits as numbers", 0x10, fields("img_9", "x", 4), fields("img_10", "x", 4), true, false},
      {"no tie-break beyond", 0x1, fields("a", "cr2"), fields("a", "cr2"), false, false},
      {"reverse", 0x10001, fields("img_9", "cr2"), fields("img_10", "cr2"), false, true},
      {"locked first", 0x20001, fields("z", "x", 0, 1), fields("a", "x", 0, 0), true, false},
      {"locked first reversed puts locked last", 0x30001, fields("a", "x", 0, 1), fields("z", "x", 0, 0),
       false, true},
      {"unknown lock state is not locked", 0x20001, fields("a", "x", 0, -1), fields("b", "x", 0, 0), true,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KMOFileSortItemComparator less(c.order);
    EXPECT_EQ(less(c.a, c.b), c.aFirst);
    EXPECT_EQ(less(c.b, c.a), c.bFirst);
  }
}

// Random records over small alphabets, so that equal names, suffixes, keys
// and camera texts are common.
std::vector<fileInfoData> randomRecords(QRandomGenerator& rng, int count) {
  // Several names differ only in case, punctuation, spaces or leading zeros, and one is empty:
  // near-equal values are where a comparison most easily becomes inconsistent.
  static const char* const names[] = {"img_9", "IMG_10", "img_010", "a-b", "ab",
                                      "A_B",   "dsc 2",  "dsc2",    "",    "z"};
  static const char* const suffixes[] = {"cr2", "nef", "", "CR2", "jpg"};
  static const char* const cameras[] = {"", "Maker A1", "maker a1", "Maker B10", "Maker B9"};
  std::vector<fileInfoData> records;
  // The bounds 10, 5 and 5 must match the array lengths above, or entries go unused or are read
  // past the end. Keys range from -1 to 2 and lock states from -1 to 1.
  for (int i = 0; i < count; ++i)
    records.push_back(fields(QString::fromLatin1(names[rng.bounded(10)]),
                             QString::fromLatin1(suffixes[rng.bounded(5)]), qint64(rng.bounded(4)) - 1,
                             int(rng.bounded(3)) - 1, QString::fromLatin1(cameras[rng.bounded(5)])));
  return records;
}

TEST(KMOFileSortItemComparator, EveryOrderIsAStrictWeakOrdering) {
  // The fixed seed draws the same number sequence on each run, so a failure can be repeated.
  QRandomGenerator rng(37);
  const std::vector<fileInfoData> r = randomRecords(rng, 30);
  const size_t n = r.size();
  for (unsigned key : {0x1u, 0x2u, 0x4u, 0x8u, 0x10u, 0x20u, 0x80u, 0x100u, 0x200u, 0x0u}) {
    for (unsigned flags : {0x0u, 0x10000u, 0x20000u, 0x30000u}) {
      const unsigned order = key | flags;
      // The trace names the failing order in hex: key 0x10 with flag 0x20000 shows as 20010.
      SCOPED_TRACE(QString::number(order, 16).toStdString());
      const KMOFileSortItemComparator less(order);
      // Each ordered pair is compared once and stored by row, so r[2] against r[5] is at 2 * 30 +
      // 5 = 65. The triple loop then only reads the table.
      std::vector<char> lt(n * n);
      for (size_t i = 0; i < n; ++i)
        for (size_t j = 0; j < n; ++j) lt[i * n + j] = less(r[i], r[j]);
      const auto before = [&](size_t i, size_t j) { return lt[i * n + j] != 0; };
      // Equivalent means that neither sorts before the other; the records may still differ in
      // their fields.
      const auto same = [&](size_t i, size_t j) { return !before(i, j) && !before(j, i); };
      int faults = 0;
      for (size_t i = 0; i < n; ++i) {
        faults += before(i, i);
        for (size_t j = 0; j < n; ++j) {
          faults += before(i, j) && before(j, i);
          for (size_t k = 0; k < n; ++k) {
            faults += before(i, j) && before(j, k) && !before(i, k);
            // Ties must carry over as well: if i ties with j and j with k, but i sorts before k,
            // the records don't fall into clear groups and std::sort has undefined behaviour.
            faults += same(i, j) && same(j, k) && !same(i, k);
          }
        }
      }
      EXPECT_EQ(faults, 0);
    }
  }
}

}  // namespace
