#pragma once
// A real small volume for data-safety tests: a tmpfs mounted on a fresh
// temporary folder (by default 1 MiB and 16 inodes), which the test fills
// to the last block and the last inode after putting its files there. The
// mount needs the administrator's right; where it is refused, ok() is false
// and why() says why, so the test can skip itself. The volume is unmounted
// when the object ends.
#include <sys/mount.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace kmo::test {

class FullVolume {
 public:
  explicit FullVolume(const QByteArray& options = "size=1m,nr_inodes=16") {
    if (!dir_.isValid()) {
      why_ = QStringLiteral("no temporary folder");
      return;
    }
    path_ = QDir(dir_.path()).canonicalPath() + QStringLiteral("/volume");
    if (!QDir().mkpath(path_)) {
      why_ = QStringLiteral("no mount point");
      return;
    }
    if (::mount("kmo-full", QFile::encodeName(path_).constData(), "tmpfs", 0, options.constData()) != 0) {
      why_ = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
      return;
    }
    mounted_ = true;
  }
  ~FullVolume() {
    if (mounted_) ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
  }
  FullVolume(const FullVolume&) = delete;
  FullVolume& operator=(const FullVolume&) = delete;

  bool ok() const { return mounted_; }
  QString why() const { return why_; }
  // The volume's root folder.
  QString path() const { return path_; }
  QString filePath(const QString& name) const { return path_ + QLatin1Char('/') + name; }

  // Takes every free block (a filler file written until the disk refuses
  // more) and every free inode (empty files made until none is left).
  void fill(bool blocks = true, bool inodes = true) {
    if (blocks) {
      QFile filler(filePath(QStringLiteral(".filler")));
      if (filler.open(QIODevice::WriteOnly)) {
        const QByteArray block(4096, '\0');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
      }
    }
    if (inodes) {
      for (int i = 0; i < 100000; ++i) {
        QFile f(filePath(QStringLiteral(".inode%1").arg(i)));
        if (!f.open(QIODevice::WriteOnly)) break;
      }
    }
  }

 private:
  QTemporaryDir dir_;
  QString path_;
  QString why_;
  bool mounted_ = false;
};

}  // namespace kmo::test
