/*
 * Loads one icon for each resource entry at construction and answers later requests from that
 * table. Lookups by type and by file both end at a key in the same hash, with the 999 entry
 * standing in for whatever has no icon of its own.
 */
#include "folders/kmo_file_icons.h"

#include <QFileInfo>

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerSvgResources() { Q_INIT_RESOURCE(svg); }

namespace {

// Icon key (the provider's icon type; 999 for anything else) and resource stem.
struct icon_resource_t {
  int key;
  const char* stem;
};

constexpr int kOtherIcon = 999;

constexpr icon_resource_t kIconResources[] = {
    {QFileIconProvider::Computer, ":/svg/computer"}, {QFileIconProvider::Desktop, ":/svg/desktop"},
    {QFileIconProvider::Trashcan, ":/svg/trash"},    {QFileIconProvider::Network, ":/svg/network"},
    {QFileIconProvider::Drive, ":/svg/hdd"},         {QFileIconProvider::Folder, ":/svg/folder"},
    {QFileIconProvider::File, ":/svg/file"},         {kOtherIcon, ":/svg/question"},
};

}  // namespace

KMO_FileIcons::KMO_FileIcons(const QString& suffix) {
  // The resources have to be registered before icons are made from their paths.
  registerSvgResources();
  setOptions(QFileIconProvider::DontUseCustomDirectoryIcons);
  for (const icon_resource_t& r : kIconResources)
    icons.insert(r.key, QIcon(QStringLiteral("%1%2.svg").arg(QLatin1String(r.stem), suffix)));
}

KMO_FileIcons::~KMO_FileIcons() = default;

QIcon KMO_FileIcons::icon(IconType type) const {
  if (icons.isEmpty()) return QIcon();
  // A type outside the table falls back to the question mark.
  return icons.value(type, icons.value(kOtherIcon));
}

QIcon KMO_FileIcons::icon(const QFileInfo& info) const {
  int key = kOtherIcon;
  if (info.isFile())
    key = File;
  else if (info.filePath() == QLatin1String("/"))
    key = Computer;
  else if (info.isDir())
    key = Folder;
  return icons.value(key);
}

QString KMO_FileIcons::type(const QFileInfo& info) const { return QFileIconProvider::type(info); }
