/*
 * Tallies the ratings, labels, titles and descriptions of the selected files to find the values
 * they all share. change adds or removes one file, while setRatingLabel and setTitleDescr replace
 * whole tallies after an edit to the entire selection. sameBits reads the result, but reports
 * values only when files are counted and state is SELSTAT_COMPLETE.
 */
#include "thumbnails/base/kmo_selection_stat.h"

#include "metadata/kmo_exifxmp_item.h"
#include "xmp/xmp_data.h"

namespace {

// Brings odd ratings into -1 to 5: -3 becomes 0 and 8 becomes 5. Adding, removing and comparing
// all use this mapping, so their keys agree.
int ratingOf(const KMO_EXIFXMPItem& item) { return qBound(-1, item.xmp.rating < -1 ? 0 : item.xmp.rating, 5); }

int labelOf(const KMO_EXIFXMPItem& item) { return item.xmp.label < 1 ? 0 : qMin(item.xmp.label, 5); }

// The single key left once `extra` (when given) is added; false when
// there are none or several.
template <typename K>
bool singleKey(QHash<K, int> hash, const K* extra, K* key) {
  // The hash is passed by value, so the extra key never reaches the stored tallies.
  if (extra) hash[*extra] += 1;
  if (hash.size() != 1) return false;
  *key = hash.constBegin().key();
  return true;
}

}  // namespace

// Removing files leaves keys with a count of 0 behind, which singleKey would take for further
// values. {3: 0, 4: 2} becomes {4: 2}, a single shared rating.
QHash<int, int> sqHashI(const QHash<int, int>& hash) {
  QHash<int, int> out;
  for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
    if (it.value() > 0) out.insert(it.key(), it.value());
  return out;
}

QHash<QString, int> sqHashS(const QHash<QString, int>& hash) {
  QHash<QString, int> out;
  for (auto it = hash.constBegin(); it != hash.constEnd(); ++it)
    if (it.value() > 0) out.insert(it.key(), it.value());
  return out;
}

// A file must be removed with the values it was added with, or its old entries stay counted. count
// moves by one per call, so it matches the tallies only for a delta of 1 or -1.
void KMO_SelectionStat::change(QSharedPointer<KMO_EXIFXMPItem> item, int delta) {
  if (!item) return;
  ratings[ratingOf(*item)] += delta;
  labels[labelOf(*item)] += delta;
  titles[item->xmp.title] += delta;
  descriptions[item->xmp.description] += delta;
  if (delta > 0) ++count;
  if (delta < 0) --count;
}

bool KMO_SelectionStat::setRatingLabel(int total, unsigned flags, int rating, int label) {
  // The shortcut holds only if the edit reached every counted file. On a mismatch the tallies stay
  // as they were and false tells the caller so.
  if (total != count) return false;
  // After the edit all files share one value, so a single entry with the full count replaces the
  // tally.
  if (flags & 0x2) ratings = {{rating, count}};
  if (flags & 0x4) labels = {{label, count}};
  return true;
}

bool KMO_SelectionStat::setTitleDescr(int total, unsigned flags, const QString& title,
                                      const QString& description) {
  if (total != count) return false;
  if (flags & 0x80) titles = {{title, count}};
  if (flags & 0x100) descriptions = {{description, count}};
  return true;
}

selectionStatsSame KMO_SelectionStat::sameBits(bool addCurrent,
                                                QSharedPointer<KMO_EXIFXMPItem> current) const {
  selectionStatsSame out;
  // Tested before the state, so an empty selection reports SSS_NONE_COUNTED even right after
  // reset.
  if (count == 0) {
    out.flags = SSS_NONE_COUNTED;
    return out;
  }
  if (state != SELSTAT_COMPLETE) {
    out.flags = SSS_INCOMPLETE;
    return out;
  }
  // The current file is treated as one more member: with ratings {4: 2}, a current file rated 4
  // keeps the rating shared, and one rated 3 makes it mixed.
  const bool add = addCurrent && current;
  int rating = 0, label = 0;
  QString title, description, curTitle, curDescription;
  int curRating = 0, curLabel = 0;
  if (add) {
    curRating = ratingOf(*current);
    curLabel = labelOf(*current);
    curTitle = current->xmp.title;
    curDescription = current->xmp.description;
  }
  if (singleKey(sqHashI(ratings), add ? &curRating : nullptr, &rating)) {
    out.flags |= SSS_RATING;
    out.rating = rating;
  }
  if (singleKey(sqHashI(labels), add ? &curLabel : nullptr, &label)) {
    out.flags |= SSS_LABEL;
    out.label = label;
  }
  if (singleKey(sqHashS(titles), add ? &curTitle : nullptr, &title)) {
    out.flags |= SSS_TITLE;
    out.title = title;
  }
  if (singleKey(sqHashS(descriptions), add ? &curDescription : nullptr, &description)) {
    out.flags |= SSS_DESCRIPTION;
    out.description = description;
  }
  return out;
}

void KMO_SelectionStat::reset() {
  // With the state set back too, files counted from here on are reported as incomplete and not as
  // a shared value drawn from part of the selection.
  state = SELSTAT_NOT_COMPUTED;
  count = 0;
  ratings.clear();
  labels.clear();
  titles.clear();
  descriptions.clear();
}
