#pragma once
// Whether a construction step made its object: a step that could not make
// one logs which and the window ends its construction.
#include <QString>

// Whether `object` exists; logs the failure otherwise (and under the test
// hook below, when `what` names it).
bool kmo_made(const void* object, const char* what);
// Test code only: the construction step that creates the object named here
// ("raw-image cache", "file-name cache thread", ...) acts as if it could not
// make it. Empty: every step runs normally.
void kmo_failCreationForTest(const QString& what);
