// kmo_probe: runs one road of the application on files and prints what it
// produced.
//
//   kmo_probe COMMAND ARGS...
#include <cstdio>
#include <string>

#include "tools/kmo_probe/probe_commands.h"
#include "vocab/local_file_names.h"
#include "vocab/qt_calendars.h"

int main(int argc, char** argv) {
  prepareQtCalendars();
  kmo_install_local_file_names();
  if (argc >= 2) {
    const std::string name = argv[1];
    for (const kmo_probe::Command& c : kmo_probe::commands())
      if (name == c.name) return c.run(kmo_probe::Args(argv + 2, argv + argc));
  }
  fprintf(stderr, "usage:\n");
  for (const kmo_probe::Command& c : kmo_probe::commands()) fprintf(stderr, "  kmo_probe %s %s\n", c.name, c.usage);
  return 2;
}
