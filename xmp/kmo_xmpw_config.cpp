/*
 * Translates between label values and label texts through labelSets, clamping the label style
 * first so that an out-of-range setting still selects one of the styles 0 to 3.
 */
#include "xmp/kmo_xmpw_config.h"

#include <QtGlobal>

const QStringList kXmpLabelLists[4] = {
    {"Select", "Second", "Approved", "Review", "To Do"},
    {"Red", "Yellow", "Green", "Blue", "Purple"},
    {"To Delete", "Color Correction Needed", "Good to Use", "Retouching Needed", "To Print"},
    {"Select", "Second", "Approved", "Review", "To Do"},
};

QStringList KMO_XMPWConfig::xmpLabels() const {
  const auto set = labelSets.constFind(qBound(0, labelStyle, 3));
  if (set == labelSets.constEnd()) return QStringList();
  QStringList labels;
  // A value without a text adds an empty string, so the text of a value stays at index value - 1.
  for (int value = 1; value <= 5; ++value) labels << set->value(value);
  return labels;
}

namespace {
constexpr int kLastStyle = 3;
constexpr int kLastLabel = 5;

// The label value of text in one style's set, or -1.
int findLabel(const QMap<int, QString>& set, const QString& text) {
  // Value 0 is tried first, so a "no label" text that equals a label's text reads as 0.
  for (int value = 0; value <= kLastLabel; ++value) {
    const auto entry = set.constFind(value);
    if (entry == set.constEnd() || entry->isEmpty()) continue;
    if (entry->compare(text, Qt::CaseInsensitive) == 0) return value;
  }
  return -1;
}
}  // namespace

QString KMO_XMPWConfig::valueToLabel(int value) const {
  return labelSets.value(qBound(0, labelStyle, kLastStyle)).value(value);
}

int KMO_XMPWConfig::labelToValue(const QString& text) const {
  if (text.isEmpty()) return -1;
  const int style = qBound(0, labelStyle, kLastStyle);
  const auto own = labelSets.constFind(style);
  if (own == labelSets.constEnd()) return 0;
  const int value = findLabel(*own, text);
  if (value >= 0) return value;
  // With the built-in texts and style 1, "approved" misses Red to Purple and is then found in
  // style 0 as 3.
  for (int other = 0; other <= kLastStyle; ++other) {
    if (other == style) continue;
    const int found = findLabel(labelSets.value(other), text);
    if (found >= 0) return found;
  }
  return -1;
}
