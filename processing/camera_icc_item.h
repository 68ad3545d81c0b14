#pragma once
// One camera ICC profile: its lower-case file name and its bytes. Both are
// empty when no profile is known.
#include <QByteArray>
#include <QString>

struct camera_icc_item_t {
  QString name;
  QByteArray data;
};
