/*
 * Turns the shared arguments into preferences, a mask, a packet path and a file list. Options are
 * applied in order, so a later value for the same preference replaces the earlier one.
 */
#include "tools/kmo_probe/xmp_probe_options.h"

#include "vocab/pref_keys.h"

namespace kmo_probe {
namespace {

bool toNumber(const std::string& text, int& value) {
  bool ok = false;
  // Base 0 lets the prefix choose: 16, 0x10 and 020 all give sixteen. Trailing text or a value
  // outside int fails.
  value = QString::fromStdString(text).toInt(&ok, 0);
  return ok;
}

bool setPreference(const std::string& assignment, KMO_Prefs& prefs) {
  // Splits at the first "=", so "A=1=2" fails on the value "1=2" and leaves prefs unchanged.
  const size_t eq = assignment.find('=');
  int value = 0;
  if (eq == std::string::npos || !toNumber(assignment.substr(eq + 1), value)) return false;
  prefs.ints[pref_key_t::fromStored(QString::fromStdString(assignment.substr(0, eq)))] = value;
  return true;
}

}  // namespace

bool parseXmpProbeOptions(const Args& args, xmp_probe_options_t& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    int number = 0;
    if (arg == "--set" && hasValue) {
      if (!setPreference(args[++i], o.prefs)) return false;
    } else if (arg == "--scheme" && hasValue) {
      if (!toNumber(args[++i], number)) return false;
      o.prefs.ints[pref_key::XMPNamingScheme] = number;
    } else if (arg == "--mask" && hasValue) {
      if (!toNumber(args[++i], number)) return false;
      // The number is parsed as a signed int, so -1 sets every bit.
      o.mask = unsigned(number);
    } else if (arg == "--packet" && hasValue) {
      o.packetFile = QString::fromStdString(args[++i]);
    } else if (arg == "--existing") {
      o.existing = true;
    } else if (arg.rfind("--", 0) == 0) {
      o.rest.push_back(arg);
    } else {
      o.files << QString::fromStdString(arg);
    }
  }
  return true;
}

}  // namespace kmo_probe
