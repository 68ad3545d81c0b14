// The undo record: its types, flags and bits as the undo stack and the
// thumbnail list compare them, a new record and item, and which files an
// operation's mask selects.
#include "vocab/kmo_undo_record.h"

#include <gtest/gtest.h>

namespace {

TEST(UndoRecord, TypesFlagsAndBitsKeepTheirNumbers) {
  const int types[] = {KMO_UNDO_NONE,  KMO_UNDO_ROTATE, KMO_UNDO_RATING,      KMO_UNDO_LABEL,
                       KMO_UNDO_COPY,  KMO_UNDO_MOVE,   KMO_UNDO_REJECT,      KMO_UNDO_TITLE,
                       KMO_UNDO_DESCRIPTION, KMO_UNDO_TITLE_DESCRIPTION, KMO_UNDO_RENAME};
  // The array lists the types in numeric order, so a type inserted in the middle or moved breaks
  // the match between index and value.
  for (int i = 0; i < 11; ++i) EXPECT_EQ(types[i], i);
  EXPECT_EQ(int(KMO_UNDO_RESTORE_CHECKS), 1);
  EXPECT_EQ(int(KMO_UNDO_RESTORE_CURRENT), 2);
  EXPECT_EQ(unsigned(FUF_CHECKED), 1u);
  EXPECT_EQ(unsigned(FUF_CURRENT), 2u);
}

TEST(UndoRecord, ANewRecordIsEmptyAndMasksSelectTheItemsSharingABit) {
  KMO_Undo_record record;
  EXPECT_EQ(record.type, KMO_UNDO_NONE);
  EXPECT_EQ(record.flags, 0);
  EXPECT_TRUE(record.isEmpty());
  const KMO_Undo_item fresh;
  EXPECT_EQ(fresh.orientation, 0);
  EXPECT_EQ(fresh.rating, 0);
  EXPECT_EQ(fresh.label, 0);
  EXPECT_EQ(fresh.bits, 0u);
  EXPECT_TRUE(fresh.path.isEmpty() && fresh.files.isEmpty() && fresh.labelText.isEmpty());
  EXPECT_EQ(KMO_Undo_filePair().kind, 0);

  // Type, flags and items each make a record non-empty on their own, so these two records set just
  // one of them. The first record later gains items while its type and flags stay at zero.
  KMO_Undo_record typed;
  typed.type = KMO_UNDO_RATING;
  EXPECT_FALSE(typed.isEmpty());
  KMO_Undo_record flagged;
  flagged.flags = KMO_UNDO_RESTORE_CURRENT;
  EXPECT_FALSE(flagged.isEmpty());

  // The four items cover each combination of the two bits, which lets the masks below tell "any
  // shared bit" from "all bits".
  const struct {
    const char* path;
    FUF_Bits bits;
  } items[] = {{"/p/a", FUF_CHECKED}, {"/p/b", 0}, {"/p/c", FUF_CURRENT}, {"/p/d", FUF_CHECKED | FUF_CURRENT}};
  for (const auto& i : items) {
    KMO_Undo_item item;
    item.path = i.path;
    item.bits = i.bits;
    record.items << item;
  }
  EXPECT_FALSE(record.isEmpty());
  // Mask 0 means no filter and returns even /p/b, which has no bits. Otherwise one shared bit is
  // enough: mask 3 takes /p/a (1), /p/c (2) and /p/d (3), in item order.
  EXPECT_EQ(record.filesInOp(0), (QStringList{"/p/a", "/p/b", "/p/c", "/p/d"}));
  EXPECT_EQ(record.filesInOp(FUF_CHECKED), (QStringList{"/p/a", "/p/d"}));
  EXPECT_EQ(record.filesInOp(FUF_CURRENT), (QStringList{"/p/c", "/p/d"}));
  EXPECT_EQ(record.filesInOp(FUF_CHECKED | FUF_CURRENT), (QStringList{"/p/a", "/p/c", "/p/d"}));
  // Bit 4 is set on no item, so a nonzero mask without a match gives an empty list and does not
  // fall back to all files.
  EXPECT_TRUE(record.filesInOp(4).isEmpty());
}

}  // namespace
