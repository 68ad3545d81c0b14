#pragma once
// Which slot each bottom-bar button triggers, and which controller answers
// it, as data: the window connects them by signature, tests against a
// recording receiver.
#include <QVector>

#include "mainwindow/base/kmo_controller_id.h"
#include "panels/kmo_bottom_bar.h"

class QObject;

struct kmo_bb_connection_t {
  QObject* sender;
  const char* signal;  // as SIGNAL() gives it
  const char* slot;    // as SLOT() gives it
  kmo_controller_t controller = kmo_controller_t::Window;
};

// Every button's connection; the single-file/grid button's only when it
// exists. The exposure-minus button reacts on press, the others on click.
QVector<kmo_bb_connection_t> bottomBarConnections(const kmo_bottom_bar_t& bb);
