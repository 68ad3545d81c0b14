/*
 * Turns a requested folder name into a usable path, or into the message box that says why there is
 * none. makeFixedFolder checks the name, builds a clean path and asks a kmo_folder_ops_t what is
 * there, so that a caller can replace the file system's answers. The two undelete functions go the
 * other way, from a local reject folder to its parent. Nothing is kept between calls.
 */
#include "fileops/base/reject_folders.h"

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

kmo_folder_box_t fixedFolderNotSetBox(kmo_fixed_folder kind) {
  const QString text = kind == kmo_fixed_folder::Reject
                           ? QStringLiteral("Rejected folder does not set in Preferences")
                           : QStringLiteral("_Selected folder does not set or enabled in Preferences");
  return {false, text, text};
}

bool isPlainFolderName(const QString& name) {
  return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
         !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool kmo_folder_ops_t::exists(const QString& path) const {
  return QFileInfo::exists(path);
}

bool kmo_folder_ops_t::isFolder(const QString& path) const {
  return QFileInfo(path).isDir();
}

bool kmo_folder_ops_t::writable(const QString& path) const {
  // access() judges by the real user id and also fails on a read-only file system, which
  // permission bits alone would not show.
  return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

bool kmo_folder_ops_t::makeFolder(const QString& parent, const QString& name) const {
  return QDir(parent).mkpath(name);
}

kmo_fixed_folder_result_t makeFixedFolder(const kmo_fixed_folder_request_t& r, const kmo_folder_ops_t& ops) {
  kmo_fixed_folder_result_t result;
  // The global flag counts for the reject folder only: a Selected request that sets it still needs
  // a plain local name.
  const bool global = r.kind == kmo_fixed_folder::Reject && r.global;
  const bool absolute = global && QDir::isAbsolutePath(r.name);
  // A local name must give a direct subfolder of the working folder, and
  // without a working folder a relative name would resolve against the
  // process's own folder.
  if (r.name.isEmpty() || (!global && !isPlainFolderName(r.name)) ||
      (!absolute && r.workingFolder.isEmpty())) {
    result.box = fixedFolderNotSetBox(r.kind);
    return result;
  }
  // filePath returns an absolute name unchanged, so a global path ignores the working folder;
  // "/p/day1" with "rej" gives "/p/day1/rej".
  const QString path = QDir::cleanPath(QDir(r.workingFolder).filePath(r.name));
  if (ops.exists(path)) {
    if (ops.isFolder(path)) {
      if (ops.writable(path)) {
        result.path = path;
        return result;
      }
      result.box = {true, QStringLiteral("Cannot write to %1 folder").arg(r.name),
                    QStringLiteral("The %1 folder already exists but it is not writable").arg(path)};
      return result;
    }
    result.box = {true, QStringLiteral("Cannot create %1 folder").arg(r.name),
                  QStringLiteral("The %1 file already exists and it is not a folder").arg(path)};
    return result;
  }
  // The cleaned path is split again because makeFolder takes parent and name apart.
  const QFileInfo info(path);
  if (!ops.makeFolder(info.path(), info.fileName())) {
    result.box = {true, QStringLiteral("Cannot create %1").arg(r.name),
                  QStringLiteral("Cannot create %1 folder").arg(global ? path : r.name)};
    return result;
  }
  result.path = path;
  result.created = true;
  return result;
}

bool undeleteEnabled(const QString& workingFolder, bool global, const QString& localName) {
  if (workingFolder.isEmpty() || global || localName.isEmpty()) return false;
  // cleanPath drops a trailing slash; without it "/p/Rej/" would have an empty last component and
  // never match.
  return QFileInfo(QDir::cleanPath(workingFolder)).fileName().toLower() == localName.toLower();
}

QString undeleteFolderName(const QString& workingFolder, bool global, const QString& localName) {
  if (!undeleteEnabled(workingFolder, global, localName)) return QString();
  return QFileInfo(QFileInfo(QDir::cleanPath(workingFolder)).path()).canonicalFilePath();
}
