#pragma once
// The fixed catalogue of statistics rows: 16-bit codes whose high byte is
// the group (1 files/metadata, 2 XMP rating, 3 XMP label, 4 EXIF
// timestamp) and whose low byte is the row within the group, from 1.
#include <QString>
#include <QStringList>

enum : unsigned {
  STAT_TOTAL = 0x101,
  STAT_UNREAD = 0x106,
  STAT_LOCKED = 0x107,
  STAT_SELECTED = 0x108,
  STAT_REJECT = 0x201,
  STAT_RATING_NONE = 0x202,
  STAT_RATING_1 = 0x203,
  STAT_LABEL_NONE = 0x301,
  STAT_DATE_TODAY = 0x401,
  STAT_DATE_PAST = 0x406,
  STAT_NO_TIMESTAMP = 0x407,
  STAT_CODE_END = 0x408,  // every counted code lies below
};

struct statRow {
  unsigned code;
  const char* name;
  int checkable;
};

extern const statRow statRows[];
extern const int statRowCount;

// The group names: group n is element n-1.
extern const QStringList statsGroups;

inline unsigned statGroup(unsigned code) { return (code >> 8) & 0xFF; }
inline unsigned statRowNumber(unsigned code) { return code & 0xFF; }

// The built-in name of a row code, empty for an unknown code.
QString rowname(unsigned code);
