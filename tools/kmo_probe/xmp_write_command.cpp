// kmo_probe xmp write and xmp segments-equal: the XMP writer's commands.
#include <cstdio>

#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

int runXmpWrite(const Args&) {
  fprintf(stderr, "xmp write: not available in this build\n");
  return 2;
}

int runXmpSegmentsEqual(const Args&) {
  fprintf(stderr, "xmp segments-equal: not available in this build\n");
  return 2;
}

}  // namespace kmo_probe
