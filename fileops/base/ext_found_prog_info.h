#pragma once
// One installed application of the program catalogue, as the search finds it.
#include <QString>

struct extFoundProgInfo_t {
  QString path;     // the catalogue root and the row's bundle, or an entry's program
  QString name;     // the row's display name, or the entry's name
  QString family;   // the row's family, or the entry's id
  int version = 0;  // the row's version
};
