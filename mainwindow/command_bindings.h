#pragma once
// The program's commands as typed connections: each menu action and each
// bottom-bar button reaches one slot of the controller that answers it.
// Ids sharing a slot are told apart there by the sending action.
#include <QMetaObject>
#include <QVector>

#include "mainwindow/base/kmo_controller_id.h"

class QAbstractButton;
class QAction;
class QObject;
struct kmo_bottom_bar_t;

struct action_command_t {
  const char* actionId;
  kmo_controller_t controller;
  // Connects the action's triggered() to the controller's slot; an invalid
  // connection when `controller` is not of the row's class.
  QMetaObject::Connection (*connect)(QAction* action, QObject* controller);
};

// One row per action id, in menu order; the text-only menu headers have none.
extern const action_command_t actionCommands[];
extern const int actionCommandCount;  // 250

struct bottom_bar_command_t {
  QAbstractButton* button;
  kmo_controller_t controller;
  // Connects the button's clicked() (pressed() for the exposure-minus
  // button) to the controller's slot, as `connect` of an action row does.
  QMetaObject::Connection (*connect)(QAbstractButton* button, QObject* controller);
};

// Every bottom-bar button's command; the single-file/grid button's only
// when it exists.
QVector<bottom_bar_command_t> bottomBarCommands(const kmo_bottom_bar_t& bb);
