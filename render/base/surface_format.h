#pragma once
// The OpenGL surface format the application asks for: a 2.1
// compatibility-profile context for the legacy GL paths, else a 3.3
// core-profile one; no swap interval, double buffered.
#include <QSurfaceFormat>

QSurfaceFormat kmo_surfaceFormat(bool legacy);
