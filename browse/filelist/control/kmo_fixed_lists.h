#pragma once
// Fixed file lists and the start of every list that spans folders: reading
// and resolving a list file, the information box before such browsing
// starts, the hand-over to the file-name cache, and the rule that decides
// whether opening a single file or folder may leave a special browse mode.
// GUI thread only; boxes and dialogs go through the prompt and the notice
// function object, which tests replace.
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

#include "browse/filelist/base/browsing_mode.h"

class KMO_BrowseListsPort;
class KMO_PromptPort;
class KMO_SettingsPort;

class KMO_FixedLists {
 public:
  // The information box before subfolder or fixed-list browsing: true when
  // the user accepts; `dontShowAgain` tells the check box's state.
  using Notice = std::function<bool(const QString& styleSheet, bool& dontShowAgain, browsingMode_t mode)>;

  KMO_FixedLists(KMO_BrowseListsPort& window, KMO_SettingsPort& settings, KMO_PromptPort& prompt, Notice notice);

  // The paths of a list file in file order; empty after the "Cannot read
  // file" box when it cannot be opened.
  QStringList readFilenamesFromFile(const QString& path);
  // The "Open File list" dialog, then the chosen list.
  void openFileList();
  // Reads and resolves a list file and starts fixed-list browsing with it.
  void openStaticFilelist(const QString& listPath, bool clearFirst);
  // Starts subfolder (mode 1) or fixed-list (mode 2) browsing of a
  // resolved list.
  void openStaticFilelist_ex(const QString& source, const QList<QFileInfo>& files, const QSet<QString>& folders,
                             browsingMode_t mode, int depth, bool clearFirst);
  // Whether a special browse mode may be left for the file or folder
  // `path` (may ask the user).
  bool allowSwitchToNormalModeByFile(const QString& path, bool isFile, bool subfolderLike);

  // While set (a subfolder collection runs) no list is started.
  void setHeld(bool held) { held_ = held; }
  bool held() const { return held_; }

 private:
  KMO_BrowseListsPort& w_;
  KMO_SettingsPort& settings_;
  KMO_PromptPort& prompt_;
  Notice notice_;
  bool held_ = false;
};
