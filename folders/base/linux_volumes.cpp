/*
 * Answers questions about mounted volumes by reading the mount table afresh rather than caching
 * it. A path is first matched to its table entry; the entry's file-system type and device then
 * give the kind of drive, and the device leads to the label. Ejecting checks the path against the
 * same table, asks udisks2, and turns to the umount program when that service is switched off, was
 * not reached or the source is no device. The object holds only the places to read from.
 */
#include "folders/base/linux_volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>

#include "folders/base/mount_table_watch.h"
#include "folders/base/udisks_client.h"

namespace {

constexpr const char* kNetworkFileSystems[] = {
    "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afs", "ceph", "glusterfs", "fuse.glusterfs",
    "davfs", "fuse.davfs2",
};
constexpr const char* kOpticalFileSystems[] = {"iso9660", "udf"};
constexpr const char* kRamFileSystems[] = {"tmpfs", "ramfs"};
// Where the unmount program is looked for, never along a search path.
constexpr const char* kProgramDirs[] = {"/usr/bin", "/bin", "/usr/sbin", "/sbin"};
constexpr int kUnmountTimeoutMs = 30000;

template <size_t N>
bool among(const QString& value, const char* const (&table)[N]) {
  // Names must match as a whole, so "nfs" does not cover "nfs4" and each variant needs its own
  // table entry.
  const QByteArray v = value.toLatin1();
  for (const char* t : table)
    if (v == t) return true;
  return false;
}

// The kernel's name of the block device behind a mount source ("sdb1" for
// "/dev/sdb1", "dm-0" for a mapper link); empty for a source that is no
// device.
QString blockName(const QString& source) {
  if (!source.startsWith(QLatin1String("/dev/"))) return QString();
  // Links are followed because sysfs goes by the kernel's name. When nothing resolves, the last
  // part of the source serves: "/dev/sdz1" gives "sdz1".
  const QString canonical = QFileInfo(source).canonicalFilePath();
  return QFileInfo(canonical.isEmpty() ? source : canonical).fileName();
}

// udev writes unsafe bytes of a label as "\xHH".
QString decodeLabel(const QString& linkName) {
  // Works on bytes because one character may span several escapes: "\xc3\xa9" becomes two bytes
  // that only together decode to "é". A backslash that starts no valid escape is kept as it
  // stands.
  const QByteArray in = QFile::encodeName(linkName);
  QByteArray out;
  for (int i = 0; i < in.size(); ++i) {
    bool ok = false;
    if (in.at(i) == '\\' && i + 3 < in.size() && in.at(i + 1) == 'x') {
      const int v = in.mid(i + 2, 2).toInt(&ok, 16);
      if (ok) {
        out.append(char(v));
        i += 3;
        continue;
      }
    }
    out.append(in.at(i));
  }
  return QString::fromUtf8(out);
}

// Empty means the file could not be read or held nothing, which removableFlag tells apart from
// "0". Trimming drops the newline that sysfs puts after the value.
QString readFlag(const QString& file) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  return QString::fromLatin1(f.read(16)).trimmed();
}

// On failure code holds either an errno value (ENOENT, ETIMEDOUT, EIO) or umount's own exit
// status, so the number alone does not tell which.
bool runUnmountProgram(const QString& mountPath, int& code, QString& text) {
  QStringList dirs;
  for (const char* d : kProgramDirs) dirs << QLatin1String(d);
  const QString program = QStandardPaths::findExecutable(QStringLiteral("umount"), dirs);
  if (program.isEmpty()) {
    code = ENOENT;
    text = QStringLiteral("No program to unmount %1 was found").arg(mountPath);
    return false;
  }
  QProcess p;
  // The "--" ends the options, so the path is taken as an operand whatever it begins with.
  p.start(program, {QStringLiteral("--"), mountPath});
  if (!p.waitForFinished(kUnmountTimeoutMs)) {
    p.kill();
    // Waits again after the kill so that the process can be reaped before the QProcess is
    // destroyed.
    p.waitForFinished();
    code = ETIMEDOUT;
    text = QString::fromLocal8Bit(std::strerror(ETIMEDOUT));
    return false;
  }
  if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return true;
  code = p.exitCode() ? p.exitCode() : EIO;
  text = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
  return false;
}

}  // namespace

QString KMO_LinuxVolumes::rootPath() const { return QStringLiteral("/"); }

QList<KMO_MountEntry> KMO_LinuxVolumes::readVolumes() const {
  QFile f(places_.mountTable);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Files under /proc report no size: read until the end.
  return visibleVolumes(parseMountInfo(f.readAll()));
}

QStringList KMO_LinuxVolumes::volumes() const {
  QStringList paths;
  for (const KMO_MountEntry& e : readVolumes()) paths << e.mountPoint;
  return paths;
}

// Fills entry only when it returns true. The entry is a copy, because the list it comes from ends
// with this call.
bool KMO_LinuxVolumes::holding(const QString& path, KMO_MountEntry& entry) const {
  if (path.isEmpty()) return false;
  // Makes the path comparable with mount points: "/media/usb/" becomes "/media/usb", and a
  // relative path starts from the current folder. Symbolic links are not resolved, so a link
  // counts to the volume it lies on, not to its target's.
  const QString clean = QDir::cleanPath(QDir(path).absolutePath());
  const QList<KMO_MountEntry> vols = readVolumes();
  for (const KMO_MountEntry& e : vols)
    if (e.mountPoint == clean) {
      entry = e;
      return true;
    }
  // Any other path is asked for on the disk only after the mount paths, so
  // that listing and checking volumes never waits on a dead network mount.
  if (!QFileInfo::exists(clean)) return false;
  const KMO_MountEntry* e = volumeHolding(vols, clean);
  if (!e) return false;
  entry = *e;
  return true;
}

QString KMO_LinuxVolumes::volumeOf(const QString& path) const {
  KMO_MountEntry e;
  return holding(path, e) ? e.mountPoint : QString();
}

QString KMO_LinuxVolumes::labelOf(const KMO_MountEntry& entry) const {
  const QString device = blockName(entry.source);
  if (device.isEmpty()) return QString();
  const QFileInfoList links =
      QDir(places_.labels).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  // A label link belongs to the device when its target ends in the same name: a link to
  // "/dev/sdb1" fits "sdb1". Sorting by name keeps the choice stable when several links fit.
  for (const QFileInfo& link : links)
    if (link.isSymLink() && QFileInfo(link.symLinkTarget()).fileName() == device) return decodeLabel(link.fileName());
  return QString();
}

QString KMO_LinuxVolumes::label(const QString& path) const {
  KMO_MountEntry e;
  return holding(path, e) ? labelOf(e) : QString();
}

QStringList KMO_LinuxVolumes::describe(const QString& path) const {
  KMO_MountEntry e;
  if (!holding(path, e)) return {};
  // Gives two items whenever a volume was found, even if the name is empty; getVolInfo_mac tests
  // for that size.
  return {e.fsType, labelOf(e)};
}

bool KMO_LinuxVolumes::removableFlag(const QString& device) const {
  const QString link = places_.blockDevices + QLatin1Char('/') + device;
  // The sysfs link leads to the device's real folder, where a partition lies inside its disk, as
  // in "sdb/sdb1". Without resolving it, the folder above would be the class folder and not the
  // disk.
  QString dir = QFileInfo(link).canonicalFilePath();
  if (dir.isEmpty()) dir = link;
  const QString own = readFlag(dir + QStringLiteral("/removable"));
  if (!own.isEmpty()) return own == QLatin1String("1");
  // A partition: the flag sits on its disk, the folder above.
  if (QFileInfo::exists(dir + QStringLiteral("/partition")))
    return readFlag(QFileInfo(dir).path() + QStringLiteral("/removable")) == QLatin1String("1");
  return false;
}

// The order of the tests decides: an iso9660 image attached as loop0 is optical, because the file
// system is looked at before the loop name, while an ext4 image on loop0 is removable.
KMO_DriveType KMO_LinuxVolumes::typeOf(const KMO_MountEntry& e) const {
  if (among(e.fsType, kNetworkFileSystems)) return KMO_DriveNetwork;
  const QString device = blockName(e.source);
  if (among(e.fsType, kOpticalFileSystems) || device.startsWith(QLatin1String("sr"))) return KMO_DriveOptical;
  if (among(e.fsType, kRamFileSystems)) return KMO_DriveRAM;
  // The source lies outside /dev here. A root mounted that way, such as a container's overlay,
  // still counts as local.
  if (device.isEmpty()) return e.mountPoint == QLatin1String("/") ? KMO_DriveLocal : KMO_DriveUnknown;
  // An attached disk image ejects like a card.
  if (device.startsWith(QLatin1String("loop"))) return KMO_DriveRemovable;
  if (removableFlag(device)) return KMO_DriveRemovable;
  // Asked last, so the bus is used only when the type, the name and sysfs have not settled the
  // matter.
  if (places_.useUDisks && kmo_udisks::driveRemovable(device)) return KMO_DriveRemovable;
  return KMO_DriveLocal;
}

KMO_DriveType KMO_LinuxVolumes::driveType(const QString& path) const {
  KMO_MountEntry e;
  return holding(path, e) ? typeOf(e) : KMO_DriveUnknown;
}

std::unique_ptr<KMO_MountWatch> KMO_LinuxVolumes::watchMounts() const {
  return std::make_unique<KMO_MountTableWatch>(places_.mountTable);
}

bool KMO_LinuxVolumes::eject(const QString& mountPath, int& code, QString& text) const {
  KMO_MountEntry e;
  bool found = false;
  for (const KMO_MountEntry& v : readVolumes())
    if (v.mountPoint == mountPath) {
      e = v;
      found = true;
    }
  // The path must equal a mount point exactly: "/media/usb/" or a folder inside the volume gives
  // EINVAL.
  if (!found || !mountPath.startsWith(QLatin1Char('/'))) {
    code = EINVAL;
    text = QStringLiteral("%1 is not a mounted volume").arg(mountPath);
    return false;
  }
  const QString device = blockName(e.source);
  if (places_.useUDisks && !device.isEmpty()) {
    const kmo_udisks::Reply r = kmo_udisks::unmount(device);
    // Once the service was reached its answer is final; a refusal does not go on to the umount
    // program.
    if (r.reached) {
      if (!r.ok) {
        code = r.code;
        text = r.text;
      }
      return r.ok;
    }
  }
  return runUnmountProgram(mountPath, code, text);
}
