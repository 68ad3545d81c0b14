#pragma once
// Which main-window slot each action's triggered() reaches: one row per
// action id, in menu order. Ids sharing a slot are told apart there by the
// sending action. The text-only header entries have no row.
#include <QtGlobal>

struct action_connection_t {
  const char* actionId;
  const char* slot;  // a slot of the main window without arguments
};

extern const action_connection_t actionConnections[];
extern const int actionConnectionCount;  // 250
