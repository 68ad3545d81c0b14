/*
 * Keeps two maps, from camera key to file name and from file name to profile bytes, and answers a
 * lookup by going through both. Built-in rows are loaded before the custom folder, so that a
 * user's file can overwrite them.
 */
#include "processing/camera_icc_profiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

cameraICCProfiles::cameraICCProfiles(const QString& customFolder) {
  // The built-in rows are the same for every processor: read once a run.
  static const cameraICCProfiles builtIn(QString(), cameraICCTable, cameraICCTableCount);
  // The shared instance was built with an empty folder name, so it holds no user files; each
  // object adds its own to these copies.
  profileFiles = builtIn.profileFiles;
  profileForCamera = builtIn.profileForCamera;
  loadCustom(customFolder);
}

cameraICCProfiles::cameraICCProfiles(const QString& customFolder, const camera_icc_row_t* rows, size_t count) {
  loadBuiltIn(rows, count);
  loadCustom(customFolder);
}

void cameraICCProfiles::loadBuiltIn(const camera_icc_row_t* rows, size_t count) {
  int withoutFile = 0;
  for (size_t i = 0; i < count; ++i) {
    const camera_icc_row_t& row = rows[i];
    const QString make = QString::fromLatin1(row.make), model = QString::fromLatin1(row.model);
    const QString file = QString::fromLatin1(row.file ? row.file : "");
    if (file.isEmpty()) {
      qDebug() << "ICC name not specified for" << make << model;
      continue;
    }
    const QString lower = file.toLower();
    // Rows may share a profile, whose resource is then read only once. The map uses the lower-case
    // name, but the resource is opened with the row's own spelling.
    if (!profileFiles.contains(lower)) {
      QFile resource(QStringLiteral(":/cameraicc/%1").arg(file));
      if (!resource.open(QIODevice::ReadOnly)) {
        // No profile stands behind the row: the camera renders through its matrix.
        ++withoutFile;
        continue;
      }
      profileFiles[lower] = {lower, resource.readAll()};
    }
    profileForCamera[profileKey(row.colorSpace, make, model)] = lower;
  }
  if (withoutFile > 0) qDebug() << "Built-in camera profile rows passed over, no profile file:" << withoutFile;
}

void cameraICCProfiles::loadCustom(const QString& folder) {
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QFileInfoList files = QDir(folder).entryInfoList(
      {QStringLiteral("*.icm"), QStringLiteral("*.icc")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& info : files) {
    // Only the last suffix is cut, so a model name containing a dot stays whole. File names do not
    // pass through profileKey, so they must already have underscores for white space.
    const QString base = info.completeBaseName().toLower(), file = info.fileName().toLower();
    QFile f(info.filePath());
    if (!f.open(QIODevice::ReadOnly)) {
      qDebug() << "unable to open camera profile" << info.filePath();
      continue;
    }
    // A custom file named like a built-in one replaces its bytes for all cameras that refer to
    // that name.
    profileFiles[file] = {file, f.readAll()};
    profileForCamera[base] = file;
    qDebug() << "Added custom camera profile" << base << file;
  }
}

camera_icc_item_t cameraICCProfiles::getProfile(int colorSpace, const QString& make, const QString& model) const {
  const auto it = profileForCamera.constFind(profileKey(colorSpace, make, model));
  if (it == profileForCamera.constEnd()) return {};
  return profileFiles.value(it.value());
}

QString cameraICCProfiles::profileKey(int colorSpace, const QString& make, const QString& model) {
  static const QRegularExpression space(QStringLiteral("\\s"));
  // The two-string arg fills both places in one pass, so a percent sign in the make is not taken
  // for a place marker. Two spaces in a row become two underscores.
  return QStringLiteral("%1-%2-%3").arg(colorSpace).arg(make, model).replace(space, QStringLiteral("_")).toLower();
}
