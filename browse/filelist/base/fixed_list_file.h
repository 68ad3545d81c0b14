#pragma once
// Fixed file lists: text files that name image files, one path per line.
// Reading turns the bytes into lines; resolving turns the lines into the
// existing files and the folders they lie in, within the browse limits.
#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The limits of a list that spans folders, from the mode and count settings
// ("SubFolderFolderLimitMode", "SubFolderFolderLimitCount", and the same
// for files). A limit whose mode is off does not apply; a count is clamped
// to 0..999999.
struct kmo_browse_limits_t {
  bool folderOn = false;
  int folderCount = 0;
  bool fileOn = false;
  int fileCount = 0;

  static kmo_browse_limits_t fromSettings(int folderMode, int folderCount, int fileMode, int fileCount);
  // The limits as subfolder collection counts them: 0 when off (and a
  // count of 0 also means no limit there).
  int folderLimit() const { return folderOn ? folderCount : 0; }
  int fileLimit() const { return fileOn ? fileCount : 0; }
};

// The lines of a list file's bytes, in file order: LF or CR LF ends a line,
// a Unicode byte-order mark selects UTF-8, UTF-16 or UTF-32 (UTF-8
// otherwise), empty lines are dropped, nothing is trimmed, and native
// directory separators become "/".
QStringList listFileLines(const QByteArray& bytes);

// A resolved list: the files in list order and their lower-cased folders,
// each with and without a trailing "/" (a folder ending in "/" once).
struct kmo_resolved_list_t {
  QList<QFileInfo> files;
  QSet<QString> folders;
};

// Adds a file's folder to a browsed folder set as the list modes keep it.
void addBrowsedFolder(QSet<QString>& folders, const QString& folder);

// Resolves the lines of a list file. A relative line names a file below
// `listFolder`, the folder of the list file itself, so a list means the
// same files wherever the program stands. Only lines whose lower-cased
// suffix is in `knownExtLower` count; of those, existing readable files are
// taken, and every counted line, taken or not, checks the limits after it:
// a limit that is on stops the reading once the files, or the entries of
// the folder set, reach its count (a count of 0 stops at the first line).
kmo_resolved_list_t resolveFixedList(const QStringList& lines, const QString& listFolder,
                                     const QSet<QString>& knownExtLower, const kmo_browse_limits_t& limits);

// The order the file-name cache shows a list in: 2 as listed when
// "FixedFilelistSortMode" is 0 or less, else 1 by full path when
// "SubFolderFullPathSort" is positive, else 0 by file name.
unsigned fixedListSortCode(int fixedListSortMode, int fullPathSort);
