// kmo_probe xmp: the XMP reader and the sidecar naming on real files.
//
//   xmp read [--mask N] [--packet FILE] [--set KEY=N]... FILE...
//   xmp sidecar [--scheme N] [--existing] FILE
//   xmp declared [--scheme N] FILE
//   xmp write ... / xmp segments-equal ...  (the writer's commands)
//
// --set gives an integer preference ("XMPSource=1", "FixWrongXMPDates=1")
// to the configuration the preferences make; --scheme N is
// --set XMPNamingScheme=N.
#include <QFile>

#include <cstdio>
#include <cstdlib>

#include "tools/kmo_probe/probe_commands.h"
#include "tools/kmo_probe/xmp_probe_options.h"
#include "vocab/kmo_prefs.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_sidecar_naming.h"

namespace kmo_probe {
namespace {

// Backslashes are doubled first; done later, that step would also double the ones added for quotes
// and newlines. The text a"b comes out as "a\"b", and a line break becomes \n, so a record stays
// on one line.
QString quoted(const QString& text) {
  QString escaped = text;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
  escaped.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QString numbers(const std::vector<float>& values) {
  QStringList parts;
  for (float v : values) parts << QString::number(double(v));
  return parts.join(QLatin1Char(','));
}

// Writes one record as a single line of key=value items after the file name. Free text goes
// through quoted because the items are separated by spaces. An invalid metadataDate leaves its
// value empty, and the found flags are in hexadecimal, so 18 prints as 0x12.
void printRecord(const QString& file, bool found, const XMPData& d, const QString& sidecar) {
  QStringList items;
  items << file << QStringLiteral("found=%1").arg(found ? 1 : 0) << QStringLiteral("sidecar=") + quoted(sidecar)
        << QStringLiteral("rating=%1").arg(d.rating) << QStringLiteral("label=%1").arg(d.label)
        << QStringLiteral("labelText=") + quoted(d.labelText) << QStringLiteral("orientation=%1").arg(d.orientation)
        << QStringLiteral("contrast=%1").arg(d.contrast) << QStringLiteral("version=%1").arg(d.version)
        << QStringLiteral("found-flags=0x%1").arg(d.foundFlags, 0, 16)
        << QStringLiteral("exposure=%1").arg(double(d.exposure))
        << QStringLiteral("crsExposure=%1").arg(double(d.crsExposure))
        << QStringLiteral("temperature=%1").arg(d.temperature) << QStringLiteral("tint=%1").arg(d.tint)
        << QStringLiteral("wb=") + numbers(d.wbCoeffs) << QStringLiteral("matrix=") + numbers(d.colorMatrix)
        << QStringLiteral("title=") + quoted(d.title) << QStringLiteral("description=") + quoted(d.description)
        << QStringLiteral("metadataDate=") + d.metadataDate.toString(Qt::ISODate)
        << QStringLiteral("gps=%1,%2%3;%4,%5%6")
               .arg(double(d.gps.latitude[0]))
               .arg(double(d.gps.latitude[1]))
               .arg(d.gps.latref ? QString(QLatin1Char(d.gps.latref)) : QString())
               .arg(double(d.gps.longitude[0]))
               .arg(double(d.gps.longitude[1]))
               .arg(d.gps.longref ? QString(QLatin1Char(d.gps.longref)) : QString());
  printf("%s\n", qPrintable(items.join(QLatin1Char(' '))));
}

// The packet is read once and handed to readXmpData for every file; without --packet it stays
// empty. Each file gets a fresh XMPData, so no field carries over from the one before. A file
// without XMP data still prints its record, with found=0, and the exit code stays 0.
int runRead(const Args& args) {
  xmp_probe_options_t o;
  if (!parseXmpProbeOptions(args, o) || o.files.isEmpty()) return 2;
  QByteArray packet;
  if (!o.packetFile.isEmpty()) {
    QFile f(o.packetFile);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    packet = f.readAll();
  }
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(o.prefs, 1);
  for (const QString& file : o.files) {
    XMPData data;
    QString sidecar;
    const bool found = readXmpData(file, packet, data, o.mask, config, &sidecar, nullptr);
    printRecord(file, found, data, sidecar);
  }
  return 0;
}

// Takes exactly one file. The second argument of file2xmp is true unless --existing was given, and
// an empty name from it gives exit code 1 with nothing printed.
int runSidecar(const Args& args) {
  xmp_probe_options_t o;
  if (!parseXmpProbeOptions(args, o) || o.files.size() != 1) return 2;
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(o.prefs, 1);
  const QString name = file2xmp(o.files.first(), !o.existing, config.flags);
  if (name.isEmpty()) return 1;
  printf("%s\n", qPrintable(name));
  return 0;
}

// Prints one path per line from sidecarOwners; an empty list prints nothing and still returns 0.
int runDeclared(const Args& args) {
  xmp_probe_options_t o;
  if (!parseXmpProbeOptions(args, o) || o.files.size() != 1) return 2;
  const KMO_XMPWConfig config = makeXMPConfigFromSettings(o.prefs, 1);
  for (const QString& path : sidecarOwners(o.files.first(), config.flags)) printf("%s\n", qPrintable(path));
  return 0;
}

struct xmp_subcommand_t {
  const char* name;
  int (*run)(const Args& args);
};

// The names are compared exactly with the first argument. A new subcommand needs a row here and
// its name in the usage text of runXmp, which is spelled out separately.
const xmp_subcommand_t kSubcommands[] = {
    {"read", runRead},
    {"sidecar", runSidecar},
    {"declared", runDeclared},
    {"write", runXmpWrite},
    {"segments-equal", runXmpSegmentsEqual},
};

}  // namespace

// The subcommand receives the arguments without its own name: "sidecar --existing a.xmp" calls
// runSidecar with "--existing" and "a.xmp". Its exit code is passed on unchanged.
int runXmp(const Args& args) {
  if (!args.empty())
    for (const xmp_subcommand_t& s : kSubcommands)
      if (args.front() == s.name) return s.run(Args(args.begin() + 1, args.end()));
  fprintf(stderr, "usage: kmo_probe xmp read|sidecar|declared|write|segments-equal ...\n");
  return 2;
}

}  // namespace kmo_probe
