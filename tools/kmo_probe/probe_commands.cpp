/*
 * Holds the table that ties each subcommand name to its usage text and the function that runs it.
 * The usage text is only for reading: no option is parsed from it, so a handler that gains an
 * option needs its row changed by hand.
 */
#include "tools/kmo_probe/probe_commands.h"

namespace kmo_probe {

const std::vector<Command>& commands() {
  // Built once, on the first call, and kept until the program ends, so the returned reference
  // stays valid. Each row follows the field order of Command: name, usage, function. Several forms
  // can share a row, as with xmp, whose first argument selects what runXmp does.
  static const std::vector<Command> table = {
      {"exif", "FILE [--pseudo] [--json] [--table]", runExif},
      {"exif-panel", "FILE --out PNG", runExifPanel},
      {"exif-editor", "--out PNG", runExifEditor},
      {"list", "DIR [--json] [--refresh]", runList},
      {"volumes", "[--watch]", runVolumes},
      {"raw", "FILE... [--preview OUT.png] [--json]", runRaw},
      {"image", "FILE... [--out OUT.png] [--limit MP] [--json]", runImage},
      {"slices",
       "--ramp|--checker|--random WxH [--out OUT.png] [--wb R,G,B,G2] [--matrix M00,...,M23] [--white LEVEL] "
       "[--seed N] | --bayer WxH [--curve N] [--out OUT.png]",
       runSlices},
      {"render", "FILE [--pair EXTERNAL] [--show N] [--wb MODE] [--ev X] [--space N] [--out OUT.png] [--json]",
       runRender},
      {"scene", "[--context core|compat] [--mode N] [--orientation N] [--zoom Z] [--file F] [--out OUT.png]",
       runScene},
      {"grid", "--windows N [--file F] --out OUT.png", runGrid},
      {"meta", "PATH... [--workers N] [--thumbs OUTDIR] [--json]", runMeta},
      {"thumbs", "DIR [--grid|--strip] [--wait] --out OUT.png", runThumbs},
      {"open", "FILE [--pair JPEG] [--shot OUT.png] [--json]", runOpen},
      {"window", "--out OUT.png", runWindow},
      {"xmp", "read|sidecar|declared|write|segments-equal [--scheme N] [--set KEY=N] [--mask N] ... FILE...", runXmp},
      {"ui", "--menus | --bar [--width W] [--shot OUT.png] [FILE]", runUi},
      {"fileops",
       "transfer|copymove|undo|reject|clear-rejected|drop [--copy|--move] [--fail-at STEP] [--answers LIST] "
       "[--expect] ... SRC DST",
       runFileops},
  };
  return table;
}

}  // namespace kmo_probe
