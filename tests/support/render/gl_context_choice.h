#pragma once
// Which OpenGL context a GL test program runs on. ctest starts every GL
// program twice: with "--gl-context=core" (a 3.3 core-profile context,
// "GPUCompatibilityMode3" 0) and with "--gl-context=compat" (a 2.1
// compatibility-profile context, "GPUCompatibilityMode3" 1). By hand the
// variable KMO_GL_CONTEXT does the same; a number 0 to 3 gives that
// compatibility mode. Without either the program takes the application's
// default, compatibility mode 1.
#include <QSurfaceFormat>

namespace kmo::test {

// Reads and removes the "--gl-context=" argument, else reads KMO_GL_CONTEXT;
// returns the compatibility mode chosen (0 to 3).
int chooseGLCompatibilityMode(int& argc, char** argv);

// The compatibility mode the program runs with.
int glCompatibilityMode();
void setGLCompatibilityMode(int mode);

// The application's surface format for a compatibility mode: a 2.1
// compatibility-profile context when the mode is positive, else a 3.3
// core-profile one; no swap interval, double buffered.
QSurfaceFormat surfaceFormatFor(int compatibilityMode);

}  // namespace kmo::test
