#pragma once
// Files dropped onto a folder of the folder tree or of the favourites: a
// copy or a move of exactly the dropped files into that folder, without
// asking or after asking, with the recent-folder lists kept up to date.
#include <QList>
#include <QString>
#include <QUrl>

#include "vocab/kmo_filelist.h"
#include "vocab/pref_key_t.h"

enum class kmo_drop_choice { Cancel, Copy, Move };

// The texts of the question asked when "DropToFoldersMode" is 1.
struct kmo_drop_question_t {
  QString title;
  QString text;
  QString copyButton;
  QString moveButton;
  // The text label's minimum width in widths of "W".
  int labelWidthChars = 0;
};

kmo_drop_question_t dropQuestion(const QString& firstFile, int urlCount, const QString& folder);

class KMO_DropHost {
 public:
  virtual ~KMO_DropHost() = default;

  // An integer preference; 0 when absent.
  virtual int pref(const pref_key_t& key) = 0;
  virtual void log(const QString& line) = 0;
  // The folder exists, is a folder and can be written.
  virtual bool writableFolder(const QString& folder) = 0;
  // The critical box with an OK button.
  virtual void box(const QString& title, const QString& text) = 0;
  virtual kmo_drop_choice ask(const kmo_drop_question_t& question) = 0;
  virtual void rememberFolder(const QString& folder, int position) = 0;
  virtual void updateRecentCopyToFolders(const QString& folder) = 0;
  virtual void updateRecentMoveToFolders(const QString& folder) = 0;
  // Those of the paths that are files of the thumbnail list, spelled and
  // ordered as the list has them.
  virtual kmo_filelist_t listedFiles(const QStringList& paths) = 0;
  virtual void copyOrMove(const kmo_filelist_t& files, const QString& destination, const QString& singleFile,
                          unsigned mode) = 0;
};

// One drop of `urls` onto `folder`.
void runFilesDropped(KMO_DropHost& host, const QString& folder, const QList<QUrl>& urls);
