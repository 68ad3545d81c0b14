#pragma once
// The options the xmp subcommands of kmo_probe share: integer preferences
// for the XMP configuration, the field mask, an embedded packet file and
// the files.
#include <QString>
#include <QStringList>

#include "tools/kmo_probe/probe_commands.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_data.h"

namespace kmo_probe {

struct xmp_probe_options_t {
  KMO_Prefs prefs;                  // defaults, with --set and --scheme applied
  unsigned mask = XMPF_ALL_READ;    // --mask N (decimal or 0x…)
  QString packetFile;               // --packet FILE
  bool existing = false;            // --existing
  QStringList files;
  Args rest;                        // options no shared rule took, in order
};

// Parses the shared options; an unknown option ("--…") goes to rest, for
// the subcommand's own parser. False on a malformed value.
bool parseXmpProbeOptions(const Args& args, xmp_probe_options_t& options);

}  // namespace kmo_probe
