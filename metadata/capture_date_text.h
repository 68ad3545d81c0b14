#pragma once
// The capture date of the display texts.
#include <QtGlobal>

struct ExifDisplayTable;

// Sets the display record's date text (local time, the system locale's short
// date and time) and date (low 32 bits of the capture date's Julian day)
// from a capture time in seconds since 1970.
void setCaptureDateText(ExifDisplayTable& display, quint32 captureTime);
