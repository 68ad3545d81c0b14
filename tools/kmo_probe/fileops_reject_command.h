#pragma once
// kmo_probe fileops reject|clear-rejected|drop: rejecting, moving to the
// selected folder, undeleting, clearing the reject folder and drops onto a
// folder, on real folders with scripted answers; prints JSON.
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

int runFileopsReject(const Args& args);
int runFileopsClearRejected(const Args& args);
int runFileopsDrop(const Args& args);

}  // namespace kmo_probe
