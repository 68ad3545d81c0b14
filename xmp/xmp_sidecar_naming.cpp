/*
 * Works out which sidecar goes with an image and which image files a sidecar speaks for. file2xmp
 * picks a name from two candidates; belongingSidecar and sidecarOwners then parse that file and
 * look at the image extension it declares. A sidecar without a usable declaration counts as the
 * given image's own. Files are read here but not created, even when a name for creation is asked
 * for.
 */
#include "xmp/xmp_sidecar_naming.h"

#include <QFile>
#include <QFileInfo>

#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_complaints.h"
#include "xmp/xmp_namespaces.h"
#include "xmp/xmp_tree.h"

namespace {

// Below these sizes a name cannot be a sidecar's and a file cannot hold XMP.
constexpr int kShortestName = 4;
constexpr int kLongestNoXmp = 9;

struct candidates_t {
  QString lower, upper;        // the names ending in ".xmp" and ".XMP"
  QString lowerExt, upperExt;  // their extension parts
};

// The image path with its file name replaced, keeping the caller's folder
// form ("t/", "", an absolute path).
QString besideImage(const QString& imagePath, const QString& fileName) {
  // Cutting by length keeps the folder exactly as given: "t/a.nef" loses the 5 characters of its
  // name and leaves "t/".
  const QString own = QFileInfo(imagePath).fileName();
  return imagePath.left(imagePath.size() - own.size()) + fileName;
}

candidates_t candidates(const QString& imagePath, unsigned flags) {
  const QFileInfo info(imagePath);
  // Full naming appends to the whole file name, so "a.nef" gives "a.nef.xmp" with the extension
  // part "nef.xmp"; base naming gives "a.xmp" and "xmp".
  if (flags & (XMPW_NAME_FULL_LOWER | XMPW_NAME_FULL_UPPER)) {
    const QString name = info.fileName();
    const QString suffix = info.suffix();
    return {besideImage(imagePath, name + QStringLiteral(".xmp")), besideImage(imagePath, name + QStringLiteral(".XMP")),
            suffix + QStringLiteral(".xmp"), suffix + QStringLiteral(".XMP")};
  }
  // Cuts at the last dot only: "a.b.nef" has the base "a.b".
  const QString base = info.completeBaseName();
  return {besideImage(imagePath, base + QStringLiteral(".xmp")), besideImage(imagePath, base + QStringLiteral(".XMP")),
          QStringLiteral("xmp"), QStringLiteral("XMP")};
}

bool found(const QString& path) {
  const QFileInfo info(path);
  return info.exists() && info.isReadable();
}

}  // namespace

bool readWholeSidecar(const QString& path, QByteArray& content) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  content = file.readAll();
  return true;
}

QString file2xmp(const QString& imagePath, bool forCreation, unsigned flags, QString* extensionOut) {
  const candidates_t c = candidates(imagePath, flags);
  // The flags decide which spelling is tried first; the other one is still tried after it.
  const bool upperFirst = flags & (XMPW_NAME_BASE_UPPER | XMPW_NAME_FULL_UPPER);
  const QString& first = upperFirst ? c.upper : c.lower;
  const QString& second = upperFirst ? c.lower : c.upper;
  const QString& firstExt = upperFirst ? c.upperExt : c.lowerExt;
  const QString& secondExt = upperFirst ? c.lowerExt : c.upperExt;
  QString name;
  QString extension;
  if (found(first)) {
    name = first;
    extension = firstExt;
  } else if (found(second)) {
    name = second;
    extension = secondExt;
  } else if (forCreation) {
    // The preferred name is returned although no readable file was found under it, so the caller
    // cannot take the result as proof that a sidecar exists.
    name = first;
    extension = firstExt;
  }
  if (!name.isEmpty() && extensionOut) *extensionOut = extension;
  return name;
}

bool sidecarDeclaredExtension(const KMO_XmpTree& sidecar, QString& extension) {
  QString value;
  if (sidecar.getText(photoshop_xmp_namespace_uri, "SidecarForExtension", value) != xmp_get_t::found) return false;
  // The extension becomes part of a file name in sidecarOwners, where a separator or ".." could
  // lead out of the image's folder. Such a value is treated as not declared.
  if (value.contains(QLatin1Char('/')) || value.contains(QLatin1Char('\\')) || value.contains(QLatin1String("..")))
    return false;
  extension = value;
  return true;
}

bool sidecarBelongsTo(const KMO_XmpTree& sidecar, const QString& imagePath) {
  QString extension;
  if (!sidecarDeclaredExtension(sidecar, extension)) return true;
  // A declared "NEF" matches an image ending in ".nef".
  return extension.compare(QFileInfo(imagePath).suffix(), Qt::CaseInsensitive) == 0;
}

QString belongingSidecar(const QString& imagePath, unsigned flags, QString* extensionOut) {
  const QString name = file2xmp(imagePath, false, flags, extensionOut);
  // This also catches the empty name that file2xmp returns when it finds nothing.
  if (name.size() < kShortestName) return QString();
  QByteArray content;
  if (!readWholeSidecar(name, content) || content.size() <= kLongestNoXmp) return QString();
  KMO_XmpTree sidecar;
  if (!sidecar.parse(content)) {
    kmo_report_unreadable_xmp(name, sidecar.parseError(), content);
    return QString();
  }
  return sidecarBelongsTo(sidecar, imagePath) ? name : QString();
}

QStringList sidecarOwners(const QString& imagePath, unsigned flags) {
  const QString name = file2xmp(imagePath, false, flags);
  if (name.size() < kShortestName) return {};
  QByteArray content;
  // A sidecar that exists but cannot be read or parsed is put down to the image asked about, where
  // belongingSidecar gives no name; one too short to hold XMP has no owners.
  if (!readWholeSidecar(name, content)) return {imagePath};
  if (content.size() <= kLongestNoXmp) return {};
  KMO_XmpTree sidecar;
  QString extension;
  if (!sidecar.parse(content)) {
    kmo_report_unreadable_xmp(name, sidecar.parseError(), content);
    return {imagePath};
  }
  if (!sidecarDeclaredExtension(sidecar, extension) || extension.isEmpty()) return {imagePath};
  const QString base = QFileInfo(imagePath).completeBaseName();
  // Both spellings are returned without a look at the disk: for "a.jpg" and a sidecar declaring
  // "nef" they are "a.NEF" and "a.nef", so the image asked about need not be among them.
  return {besideImage(imagePath, base + QLatin1Char('.') + extension.toUpper()),
          besideImage(imagePath, base + QLatin1Char('.') + extension.toLower())};
}
