#pragma once
// kmo_probe fileops copymove|undo: the copy and move engine and its undo on
// real folders, with scripted answers; prints JSON.
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

int runFileopsCopyMove(const Args& args);
int runFileopsUndo(const Args& args);
// kmo_probe fileops rename|rename-undo (fileops_rename_command.cpp).
int runFileopsRename(const Args& args);
int runFileopsRenameUndo(const Args& args);

}  // namespace kmo_probe
