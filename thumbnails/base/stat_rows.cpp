/*
 * Defines the table of statistics rows and group names, and looks up a row's name by its code with
 * a linear search.
 */
#include "thumbnails/base/stat_rows.h"

// Low bytes have gaps (0x101 is followed by 0x106), so a code can't serve as an index. Names
// repeat, as "Not set" does in two groups, so only the code identifies a row.
const statRow statRows[] = {
    {0x101, "Total files", 0},  {0x106, "Metadata unread", 0}, {0x107, "Locked/Read-only", 1},
    {0x108, "Selected", 1},     {0x201, "Reject", 1},          {0x202, "Not set", 1},
    {0x203, "*", 1},            {0x204, "**", 1},              {0x205, "***", 1},
    {0x206, "****", 1},         {0x207, "*****", 1},           {0x301, "Not set", 1},
    {0x302, "Label 1", 1},      {0x303, "Label 2", 1},         {0x304, "Label 3", 1},
    {0x305, "Label 4", 1},      {0x306, "Label 5", 1},         {0x401, "Today", 1},
    {0x402, "Yesterday", 1},    {0x403, "Last week", 1},       {0x404, "Last month", 1},
    {0x405, "This year", 1},    {0x406, "Past", 1},            {0x407, "No timestamp", 1},
};

// Computed beside the table because the header declares the array without a size.
const int statRowCount = int(sizeof(statRows) / sizeof(statRows[0]));

const QStringList statsGroups = {QStringLiteral("Files/metadata"), QStringLiteral("XMP Rating"),
                                 QStringLiteral("XMP Label"), QStringLiteral("EXIF timestamp")};

QString rowname(unsigned code) {
  for (int i = 0; i < statRowCount; ++i)
    if (statRows[i].code == code) return QString::fromLatin1(statRows[i].name);
  return QString();
}
