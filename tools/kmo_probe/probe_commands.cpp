#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

const std::vector<Command>& commands() {
  static const std::vector<Command> table = {
      {"exif", "FILE [--pseudo] [--json] [--table]", runExif},
      {"exif-panel", "FILE --out PNG", runExifPanel},
      {"exif-editor", "--out PNG", runExifEditor},
      {"list", "DIR [--json] [--refresh]", runList},
      {"volumes", "[--watch]", runVolumes},
      {"raw", "FILE... [--preview OUT.png] [--json]", runRaw},
      {"image", "FILE... [--out OUT.png] [--limit MP] [--json]", runImage},
  };
  return table;
}

}  // namespace kmo_probe
