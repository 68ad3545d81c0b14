/*
 * Settles which OpenGL compatibility mode a test program uses and turns a mode into a surface
 * format. chooseGLCompatibilityMode() stores its choice in chosenMode, which glCompatibilityMode()
 * later returns, so it must run before anything that asks for the mode.
 */
#include "tests/support/render/gl_context_choice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kmo::test {
namespace {

int chosenMode = 1;

int modeFromText(const std::string& text) {
  if (text == "core") return 0;
  if (text == "compat") return 1;
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '3') return text[0] - '0';
  return 1;
}

}  // namespace

int chooseGLCompatibilityMode(int& argc, char** argv) {
  static const char prefix[] = "--gl-context=";
  int mode = -1;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    // Matching arguments are dropped by compacting argv in place; when several are given, the last
    // one wins. Unknown text counts as mode 1 and does not fall through to the environment
    // variable.
    if (std::strncmp(argv[i], prefix, sizeof prefix - 1) == 0)
      mode = modeFromText(argv[i] + sizeof prefix - 1);
    else
      argv[kept++] = argv[i];
  }
  argc = kept;
  argv[argc] = nullptr;
  if (mode < 0) {
    const char* variable = std::getenv("KMO_GL_CONTEXT");
    mode = variable ? modeFromText(variable) : 1;
  }
  setGLCompatibilityMode(mode);
  return mode;
}

int glCompatibilityMode() { return chosenMode; }

void setGLCompatibilityMode(int mode) { chosenMode = std::clamp(mode, 0, 3); }

QSurfaceFormat surfaceFormatFor(int compatibilityMode) {
  QSurfaceFormat format;
  if (compatibilityMode > 0) {
    format.setVersion(2, 1);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
  } else {
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
  }
  format.setSwapInterval(0);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  return format;
}

}  // namespace kmo::test
