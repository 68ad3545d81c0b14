#include "xmp/kmo_xmpw_config.h"

#include <QtGlobal>

const QStringList _xmpLabelLists[4] = {
    {"Select", "Second", "Approved", "Review", "To Do"},
    {"Red", "Yellow", "Green", "Blue", "Purple"},
    {"To Delete", "Color Correction Needed", "Good to Use", "Retouching Needed", "To Print"},
    {"Select", "Second", "Approved", "Review", "To Do"},
};

QStringList KMO_XMPWConfig::xmpLabels() const {
  const auto set = labelSets.constFind(qBound(0, labelStyle, 3));
  if (set == labelSets.constEnd()) return QStringList();
  QStringList labels;
  for (int value = 1; value <= 5; ++value) labels << set->value(value);
  return labels;
}
