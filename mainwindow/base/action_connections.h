#pragma once
// Which slot each action's triggered() reaches: one row per action id, in
// menu order, naming the controller that answers it and its slot. Ids
// sharing a slot are told apart there by the sending action. The text-only
// header entries have no row.
#include <QtGlobal>

#include "mainwindow/base/kmo_controller_id.h"

struct action_connection_t {
  const char* actionId;
  kmo_controller_t controller;
  const char* slot;  // a slot of the controller without arguments
};

extern const action_connection_t actionConnections[];
extern const int actionConnectionCount;  // 250
