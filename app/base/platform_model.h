#pragma once
// The computer's model identifier, lower-cased: on Linux the kernel's DMI
// product name. Read at the first call that finds something and kept for the
// run; empty when it cannot be read (the next call tries again).
#include <QString>

QString platformModelId();
// Tests: answer `modelId` instead of reading the system; a null string
// returns to the system's answer. Also forgets the kept identifier.
void setPlatformModelIdForTest(const QString& modelId);
