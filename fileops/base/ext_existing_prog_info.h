#pragma once
// One row of the external-program dialogs: a slot's configured program with
// a candidate that may replace it, and the decision taken for it.
#include <QString>

struct extExistingProgInfo_t {
  QString path;    // the slot value's part before the first "|"
  QString name;    // catalogue display name, else the complete base name
  QString family;  // catalogue family; empty when not catalogued
  int version = -1;  // catalogue version; 0 not catalogued, -1 empty slot
  bool exists = false;  // the path names an application
  QString replacementPath;
  QString replacementName;
  int replacementVersion = -1;  // -1: no candidate
  QString shortcut;  // first trigger of the slot's run action
  int action = -1;   // 0 keep, 1 disable, 2 put the candidate in the slot
  int slot = -1;     // zero-based slot of the row
  int kind = 0;      // the row kind that selects the offered choices
};
