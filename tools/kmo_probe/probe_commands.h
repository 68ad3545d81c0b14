#pragma once
// The subcommands of kmo_probe: each takes the arguments after its name and
// returns the program's exit code (0 printed, 1 the file cannot be read, 2
// bad usage); the road's own result is part of what is printed.
#include <string>
#include <vector>

namespace kmo_probe {

using Args = std::vector<std::string>;

struct Command {
  const char* name;
  const char* usage;  // arguments after the name
  int (*run)(const Args& args);
};

const std::vector<Command>& commands();

int runExif(const Args& args);
int runExifPanel(const Args& args);
int runExifEditor(const Args& args);
int runList(const Args& args);
int runVolumes(const Args& args);
int runRaw(const Args& args);
int runImage(const Args& args);
int runSlices(const Args& args);
int runRender(const Args& args);
int runScene(const Args& args);
int runGrid(const Args& args);
int runMeta(const Args& args);
int runThumbs(const Args& args);
int runOpen(const Args& args);
int runWindow(const Args& args);
// xmp read|sidecar|declared|write|segments-equal; the writer's two
// subcommands live in xmp_write_command.cpp.
int runXmp(const Args& args);
int runXmpWrite(const Args& args);
int runXmpSegmentsEqual(const Args& args);
int runUi(const Args& args);
// ui --bar: the main window's bottom bar at a window width (ui_bar_command.cpp).
int runUiBar(const Args& args);
// ui --context-menu: the file context menu the main window builds for a file
// (ui_context_menu_command.cpp).
int runUiContextMenu(const Args& args);
// fileops transfer|...: the file-operation engines on real folders.
int runFileops(const Args& args);

}  // namespace kmo_probe
