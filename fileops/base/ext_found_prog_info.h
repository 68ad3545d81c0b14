#pragma once
// One installed application of the program catalogue, as the search finds it.
#include <QString>

struct extFoundProgInfo_t {
  QString path;     // the catalogue root followed by the row's bundle
  QString name;     // the row's display name
  QString family;   // the row's family
  int version = 0;  // the row's version
};
