#pragma once
// The built-in white-balance presets by camera: rows of maker index (the raw
// library's maker numbering), model as the raw library normalises it,
// white-balance code and four multipliers (red, green, blue, second green).
#include <QMap>
#include <QString>
#include <QVector>
#include <QtGlobal>

#include "processing/wb_item.h"

struct wbdata_row_t {
  quint32 makerIndex;
  const char* model;
  qint32 code;
  float multipliers[4];
};

extern const wbdata_row_t* const wbdata;
extern const int wbdata_count;

// Maker index -> lower-case model -> that camera's entries in table order.
using wb_presets_t = QMap<quint32, QMap<QString, QVector<wb_item_t>>>;

// Groups preset rows by camera. An entry takes the row's first three
// multipliers, then its fourth when that is above 0.0001, else its second
// (a missing second green takes the first green's value).
void appendWbPresets(const wbdata_row_t* rows, int count, wb_presets_t& presets);
