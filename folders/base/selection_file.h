#pragma once
// Selection files: plain text, one full path per line with native
// separators, each line ended by "\n", in the locale's encoding. Saving and
// loading the check marks of the thumbnail list through them.
#include <QString>
#include <QStringList>

#include "vocab/pref_key_t.h"

// The name a selection is saved under: ".txt" appended when it has no
// suffix.
QString selectionFileName(const QString& chosen);

// The lines of the marked files; with `pairs`, a file's paired file (the
// JPEG of a RAW+JPEG pair, given by pairedOf) follows it on its own line.
template <class PairedOf>
QStringList selectionLines(const QStringList& marked, bool pairs, PairedOf pairedOf);

// Writes the lines as the file's new content (after the old content when
// appending) through a temporary file renamed over it, so that a failed
// write keeps the file as it was. Empty on success, else the reason.
QString writeSelectionFile(const QString& path, const QStringList& lines, bool append);

// The listed paths that the selection lines name, one per line that names
// one: a listed path spelt exactly as the line wins over one that differs
// only in letter case.
QStringList resolveSelectionPaths(const QStringList& listed, const QStringList& lines);

// What the selection commands need of the window.
class KMO_SelectionFilesPort {
 public:
  virtual ~KMO_SelectionFilesPort() = default;
  virtual int intPref(const pref_key_t& key) = 0;
  virtual QString shownFolder() = 0;
  virtual void setSelectionBusy(bool busy) = 0;
  // The checked files in list order.
  virtual QStringList checkedFiles() = 0;
  // The paired file of a listed file; empty when it has none.
  virtual QString pairedFile(const QString& path) = 0;
  virtual QString askSaveName(const QString& title, const QString& folder) = 0;
  virtual QString askOpenName(const QString& title, const QString& folder) = 0;
  enum existing_answer_t { Append, Overwrite, Cancel };
  virtual existing_answer_t askExisting(const QString& path) = 0;
  virtual void showWarning(const QString& title, const QString& text) = 0;
  virtual void showCritical(const QString& title, const QString& text) = 0;
  // Every non-empty line of the file; empty (after its own message) when
  // it cannot be read.
  virtual QStringList readLines(const QString& path) = 0;
  // The paths of the listed files, in list order.
  virtual QStringList listedFiles() = 0;
  // Switches an active file filter off before loading (when asked to).
  virtual void suspendFilterForLoad() = 0;
  // Checks the files of the paths: replaces the marks with `load`, else
  // adds to them; `relative` tries unknown lines by name in the listed folder.
  virtual void markPaths(const QStringList& paths, bool load, bool relative) = 0;
};

class KMO_SelectionFiles {
 public:
  explicit KMO_SelectionFiles(KMO_SelectionFilesPort& port) : port_(port) {}
  void save();
  void loadAppend(bool load);

 private:
  void saveMarked(const QStringList& marked);
  KMO_SelectionFilesPort& port_;
};

template <class PairedOf>
QStringList selectionLines(const QStringList& marked, bool pairs, PairedOf pairedOf) {
  QStringList lines;
  for (const QString& path : marked) {
    lines << path;
    if (!pairs) continue;
    const QString paired = pairedOf(path);
    if (!paired.isEmpty()) lines << paired;
  }
  return lines;
}
