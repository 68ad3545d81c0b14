/*
 * Turns the text of the mount table into entries, filters them down to the volumes a user sees and
 * finds the one that holds a path. The steps build on each other: parseMountInfo feeds
 * visibleVolumes, whose result volumeHolding searches. They work on their arguments alone, so they
 * can be run on any table text.
 */
#include "folders/base/mount_table.h"

#include <QFile>

namespace {

// File systems without storage of their own, and the read-only images and
// layers of packaged applications and containers.
constexpr const char* kPseudoFileSystems[] = {
    "proc",      "sysfs",     "cgroup",    "cgroup2", "devtmpfs", "devpts",  "mqueue",  "debugfs",
    "tracefs",   "securityfs", "pstore",   "bpf",     "configfs", "fusectl", "hugetlbfs", "autofs",
    "binfmt_misc", "efivarfs", "rpc_pipefs", "nsfs",  "selinuxfs", "rootfs", "squashfs", "overlay",
};

// System trees whose mounts are the system's own; removable media mounted
// under /run/media stay visible.
constexpr const char* kSystemTrees[] = {"/proc", "/sys", "/dev", "/run"};
constexpr const char* kRemovableRunTree = "/run/media";

// "\040" and the other octal escapes of the mount table.
QString decodeField(const QByteArray& field) {
  QByteArray out;
  out.reserve(field.size());
  for (int i = 0; i < field.size(); ++i) {
    const auto octal = [&](int k) { return field.at(k) >= '0' && field.at(k) <= '7'; };
    if (field.at(i) == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      // For "\040" this gives 0 * 64 + 4 * 8 + 0 = 32, a blank. Values above 255, such as "\777"
      // with 511, fit no byte and stay as written.
      const int v = (field.at(i + 1) - '0') * 64 + (field.at(i + 2) - '0') * 8 + (field.at(i + 3) - '0');
      if (v < 256) {
        out.append(char(v));
        i += 3;
        continue;
      }
    }
    out.append(field.at(i));
  }
  return QFile::decodeName(out);
}

bool isUnder(const QString& path, const char* tree) {
  const QString t = QLatin1String(tree);
  return path == t || path.startsWith(t + QLatin1Char('/'));
}

}  // namespace

QList<KMO_MountEntry> parseMountInfo(const QByteArray& text) {
  QList<KMO_MountEntry> entries;
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> f = line.split(' ');
    // id, parent, major:minor, root, mount point, options, optional fields,
    // "-", file-system type, source, super options.
    int dash = -1;
    // The number of optional fields varies, so the "-" is searched from the first place it can
    // stand. In "41 25 8:17 / /mnt/usb rw shared:1 - ext4 /dev/sdb1 rw" it is field 7, which puts
    // the type at 8 and the source at 9.
    for (int i = 6; i < f.size(); ++i)
      if (f.at(i) == "-") {
        dash = i;
        break;
      }
    if (dash < 0 || dash + 2 >= f.size()) continue;
    entries.append({decodeField(f.at(4)), QString::fromLatin1(f.at(dash + 1)), decodeField(f.at(dash + 2))});
  }
  return entries;
}

bool isVisibleVolume(const KMO_MountEntry& e) {
  // Tested before the type, since a root may itself be an overlay.
  if (e.mountPoint == QLatin1String("/")) return true;
  const QByteArray type = e.fsType.toLatin1();
  for (const char* pseudo : kPseudoFileSystems)
    if (type == pseudo) return false;
  // Must come before the system trees, as /run would otherwise hide it.
  if (isUnder(e.mountPoint, kRemovableRunTree)) return true;
  for (const char* tree : kSystemTrees)
    if (isUnder(e.mountPoint, tree)) return false;
  return true;
}

QList<KMO_MountEntry> visibleVolumes(const QList<KMO_MountEntry>& entries) {
  QList<KMO_MountEntry> out;
  for (const KMO_MountEntry& e : entries) {
    // The earlier entry goes before the new one is judged, so an overlay mounted over an ext4
    // volume at /data leaves neither in the list.
    for (int i = 0; i < out.size(); ++i)
      if (out.at(i).mountPoint == e.mountPoint) {
        out.removeAt(i);
        break;
      }
    if (isVisibleVolume(e)) out.append(e);
  }
  return out;
}

// The result points into volumes and is valid only while that list lives unchanged.
const KMO_MountEntry* volumeHolding(const QList<KMO_MountEntry>& volumes, const QString& path) {
  const KMO_MountEntry* best = nullptr;
  for (const KMO_MountEntry& v : volumes) {
    const QString& m = v.mountPoint;
    // The added "/" keeps "/media/usb2" from counting as inside "/media/usb".
    const bool holds = path == m || (m == QLatin1String("/") ? path.startsWith(m)
                                                              : path.startsWith(m + QLatin1Char('/')));
    if (holds && (!best || m.size() > best->mountPoint.size())) best = &v;
  }
  return best;
}
