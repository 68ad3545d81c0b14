/*
 * Picks a path by the start-up option, then drops it if it lies on slow media and the settings
 * refuse that. The drive type comes from a callback in the input, so the choice itself needs no
 * folder tree.
 */
#include "app/base/startup_choice.h"

#include <QFileInfo>

#include "folders/base/kmo_volumeinfo.h"

namespace {

enum StartupOption : int { RecentFile = 1, RecentFolder = 2, FixedFolder = 3, RecentFileInRecentFolder = 4 };

// Network addresses are recognised by their scheme near the start.
constexpr int kSchemeSearchLength = 8;

QString recentFileOrFolder(const QString& file, const QString& folder) {
  if (!file.isEmpty() && folder.isEmpty()) return file;
  if (file.isEmpty() && !folder.isEmpty()) return folder;
  // Reached with both set or both empty. The file wins only when it lies directly in the folder,
  // ignoring case; from a subfolder the folder wins.
  return QFileInfo(file).path().toLower() == folder.toLower() ? file : folder;
}

QString chosenPath(const StartupChoiceInput& in) {
  switch (in.option) {
    case RecentFile:
      return in.recentFile;
    case RecentFolder:
      return in.recentFolder;
    case FixedFolder:
      return in.startupFolder;
    case RecentFileInRecentFolder:
      return recentFileOrFolder(in.recentFile, in.recentFolder);
    default:
      return QString();
  }
}

bool onSlowMedia(const StartupChoiceInput& in, const QString& path) {
  if (path.left(kSchemeSearchLength).contains(QStringLiteral("://"))) return true;
  // Calling an empty std::function would throw; without one the path counts as not slow.
  if (!in.driveType) return false;
  const int type = in.driveType(path);
  return type == KMO_DriveRemovable || type == KMO_DriveNetwork || type == KMO_DriveOptical;
}

}  // namespace

QString chooseStartupPath(const StartupChoiceInput& in) {
  const QString path = chosenPath(in);
  if (path.isEmpty()) return path;
  // A fixed folder is exempt from the refusal, even on a network drive.
  if (in.option != FixedFolder && in.refuseSlowMedia && onSlowMedia(in, path)) return QString();
  return path;
}
