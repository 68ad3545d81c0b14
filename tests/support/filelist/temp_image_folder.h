#pragma once
// A temporary folder of image files for listing tests and benchmarks: files
// are made with given contents, permissions and times, and removed with the
// folder.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class TempImageFolder {
 public:
  bool isValid() const { return dir_.isValid(); }
  QString path() const { return dir_.path(); }
  QString path(const QString& name) const { return dir_.filePath(name); }

  // Makes (or overwrites) a file; returns its path.
  QString add(const QString& name, const QByteArray& bytes = QByteArray(),
              QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                         QFile::ReadOther) const {
    const QString p = path(name);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    f.setPermissions(f.permissions() | QFile::WriteOwner);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    f.close();
    f.setPermissions(perms);
    return p;
  }
  void addAll(const QStringList& names) const {
    for (const QString& n : names) add(n);
  }
  // Appends bytes, as a copy in progress does.
  void grow(const QString& name, const QByteArray& bytes) const {
    QFile f(path(name));
    if (f.open(QIODevice::Append)) f.write(bytes);
  }
  void setModified(const QString& name, const QDateTime& when) const {
    QFile f(path(name));
    if (f.open(QIODevice::ReadWrite)) f.setFileTime(when, QFileDevice::FileModificationTime);
  }
  bool remove(const QString& name) const { return QFile::remove(path(name)); }

 private:
  QTemporaryDir dir_;
};
