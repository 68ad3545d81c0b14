#pragma once
// One white-balance entry: what it is and its multipliers.
#include <QVector>
#include <QtGlobal>

// Codes of the entries every table has besides the light-source codes
// (0 to 100) and colour temperatures (256 and above, in kelvin).
enum : qint32 {
  WB_CODE_DAYLIGHT = 1,
  WB_CODE_TUNGSTEN = 3,
  WB_CODE_UNIWB = 251,
  WB_CODE_AS_SHOT = 252,
  WB_CODE_AUTO = 253,
  WB_CODE_CUSTOM = 254,
};

struct wb_item_t {
  qint32 code = 0;
  QVector<float> multipliers;  // empty, or three or four in colour-index order

  // An entry is usable when it holds more than two multipliers.
  bool usable() const { return multipliers.size() > 2; }
};
