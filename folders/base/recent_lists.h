#pragma once
// The most-recent lists: files shown, folders visited and the targets of
// the copy and move commands. Entries compare exactly (letter case
// counts); the newest entry comes first.
#include <QString>
#include <QStringList>

#include "vocab/pref_key_t.h"

// The recent files after showing (or, with forget, dropping) a file: at
// most ten entries.
QStringList recentFilesAfter(QStringList list, const QString& path, bool forget);
// The recent folders with the folder at the position (0 or below: first;
// past the end: last), at most ten entries.
QStringList recentFoldersAfter(QStringList list, const QString& folder, int position);
// A copy or move target list after using the folder: the folder first,
// then the others shown before it. Five are shown, so at most six are
// stored.
QStringList recentTargetsAfter(QStringList shown, const QString& folder);
// Whether showing a file also records its folder: not in subfolder or
// fixed-list browsing (modes 1 and 2) unless visited subfolders are
// remembered.
bool recentFileRecordsFolder(int browsingMode, int rememberVisitedSubfolders);
// Whether a new current folder, `previous` before it, is recorded as
// visited: only while subfolder or fixed-list browsing (modes 1 and 2)
// moves to another folder and visited subfolders are remembered; never an
// emptied folder.
bool recentVisitRecordsFolder(int browsingMode, int rememberVisitedSubfolders, const QString& folder,
                              const QString& previous);

// What opening an entry of the recent menus needs of the window.
class KMO_RecentListsPort {
 public:
  virtual ~KMO_RecentListsPort() = default;
  virtual QStringList& recentFiles() = 0;
  virtual QStringList& recentFolders() = 0;
  virtual void updateRecentFileActions() = 0;
  virtual void updateRecentFolderActions() = 0;
  virtual int browsingMode() = 0;
  virtual int intPref(const pref_key_t& key) = 0;
  // Writes the recent folders to the settings at once.
  virtual void storeRecentFolders(const QStringList& folders) = 0;
  virtual void showInformation(const QString& title, const QString& text) = 0;
  virtual void openRecentEntry(const QString& path) = 0;
  virtual void openRecentFolderEntry(const QString& path) = 0;
};

class KMO_RecentLists {
 public:
  explicit KMO_RecentLists(KMO_RecentListsPort& port) : port_(port) {}

  void rememberCurrentFile(const QString& path, bool forget);
  void rememberFolder(const QString& folder, int position);
  // The current folder became `folder`, `previous` before it: put first in
  // the recent folders when recentVisitRecordsFolder says so.
  void visitFolder(const QString& folder, const QString& previous);
  void forgetFolder(const QString& folder);
  // Opens an entry; a missing one is reported and leaves its list.
  void openRecentFile(const QString& path);
  void openRecentFolder(const QString& path);

 private:
  KMO_RecentListsPort& port_;
};
