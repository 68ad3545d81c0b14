#pragma once
// Which main-window slot each bottom-bar button triggers, as data: the
// window connects them by signature, tests against a recording receiver.
#include <QVector>

#include "panels/kmo_bottom_bar.h"

class QObject;

struct kmo_bb_connection_t {
  QObject* sender;
  const char* signal;  // as SIGNAL() gives it
  const char* slot;    // as SLOT() gives it
};

// Every button's connection; the single-file/grid button's only when it
// exists. The exposure-minus button reacts on press, the others on click.
QVector<kmo_bb_connection_t> bottomBarConnections(const kmo_bottom_bar_t& bb);
