#pragma once
// The built-in table of baseline exposure values (EV) by camera maker, model
// and ISO speed, built once at start and only read afterwards.
#include <QHash>
#include <QString>

struct ble_item {
  qint32 mode = 0;            // which file-specific correction is added
  QHash<qint32, float> byIso; // ISO speed -> EV
};

// Maker index -> lower-case model name (or "*") -> entry.
using baseline_exp_table_t = QHash<quint32, QHash<QString, ble_item>>;

const baseline_exp_table_t& baselineExpTable();

// Builds the table from the built-in list; call once, before other threads
// read it.
void initBaselineExpTable();
