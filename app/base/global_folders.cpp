/*
 * Checks the folders in a fixed table against the preferences and words the result for a message
 * box. Collecting filters the rows by their condition and then by a usability test the caller can
 * replace; the text and the label width are both computed from the resulting records through the
 * same item format.
 */
#include "app/base/global_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <algorithm>

#include "vocab/pref_keys.h"
#include "vocab/pref_values.h"

namespace {

// One global folder: when it is checked, where its path is, how it is shown.
struct global_folder_t {
  // The keys are held by reference, so the key objects must live as long as the table.
  const pref_key_t& conditionKey;
  qint32 conditionValue;  // 0: the condition is "above 0"
  const pref_key_t& folderKey;
  const char* caption;
  bool needsWriting;
  qint32 section;
};

const global_folder_t kGlobalFolders[] = {
    {pref_key::StartupOptionsV2, 3, pref_key::StartupFolder, "Startup folder", false, 0},
    {pref_key::OpenFolderOptions, 2, pref_key::OpenFolderFolder, "Open dialog start at folder", false, 0},
    {pref_key::UseGlobalTrashFolder, 0, pref_key::GlobalTrashFolderName, "Global _Rejected folder", true, 1},
    {pref_key::CopyMoveSelectorStart, 4, pref_key::CopyMoveFixedFolder, "Copy/Move selector start folder",
     false, 1},
};

// A row with 3 needs exactly 3, so 4 does not match; a row with 0 accepts 1, 2 or anything higher.
bool inUse(const KMO_Prefs& prefs, const global_folder_t& folder) {
  const qint32 value = prefInt(prefs, folder.conditionKey);
  return folder.conditionValue == 0 ? value > 0 : value == folder.conditionValue;
}

QString listItem(const BadFolderInfo& record) {
  // Both texts go into one arg call, so a "%1" inside a folder name is not taken for a
  // placeholder.
  return QStringLiteral("<li>%2: <b>%1</b>").arg(record.path, record.caption);
}

constexpr int kMinItemLength = 10;
constexpr int kMinLabelWidth = 30;
constexpr int kMaxLabelWidth = 100;

}  // namespace

const char* const badFoldersTitle = "Configured global folders are missing from your system";

bool folder_usable(const QString& path, bool needsWriting) {
  const QFileInfo info(QDir::toNativeSeparators(path));
  if (!info.exists() || !info.isDir()) return false;
  return needsWriting ? info.isWritable() : info.isReadable();
}

BadFolderList collectBadFolders(const KMO_Prefs& prefs, const FolderUsableFn& usable) {
  BadFolderList records;
  for (const global_folder_t& folder : kGlobalFolders) {
    if (!inUse(prefs, folder)) continue;
    const QString path = prefText(prefs, folder.folderKey);
    // An empty path means nothing was configured and is not reported, even though the option is in
    // use.
    if (path.isEmpty() || usable(path, folder.needsWriting)) continue;
    records.append({QDir::toNativeSeparators(path), QString::fromLatin1(folder.caption), folder.needsWriting,
                    folder.section});
  }
  return records;
}

QString badFoldersText(const BadFolderList& records) {
  QStringList items;
  bool writing = false;
  for (const BadFolderInfo& record : records) {
    items << listItem(record);
    // One record that needs writing is enough to add "or not writable" to the shared heading.
    writing = writing || record.needsWriting;
  }
  return QStringLiteral(
             "Global folder%1 missing from your system%3:<ul>%2</ul><p>Use <b>Edit</b> button to edit your "
             "preferences, <b>Ignore</b> to continue to program, and <b>Disable</b> to disable this check")
      .arg(records.size() > 1 ? QStringLiteral("s are") : QStringLiteral(" is"), items.join(QString()),
           writing ? QStringLiteral(" or not writable") : QString());
}

int badFoldersLabelWidth(const BadFolderList& records) {
  int longest = kMinItemLength;
  // The length includes 13 characters of markup and punctuation: "Startup folder" with "/mnt/a"
  // counts 14 + 6 + 13 = 33.
  for (const BadFolderInfo& record : records) longest = std::max(longest, int(listItem(record).size()));
  return std::clamp(longest, kMinLabelWidth, kMaxLabelWidth);
}
