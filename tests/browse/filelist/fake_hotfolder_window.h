/*
 * Stands in for the window behind both ports at once, so one object serves hot-folder and
 * slideshow code in the same test. Requests with an effect append a line to calls in order of
 * arrival, while plain setters overwrite a field that a getter or the test reads back and leave no
 * line. The slideshow half rests on the model: fillList builds it, indexOfPath searches it, and
 * goToFileByIndex moves the row that filmstripIndex reports.
 */
#pragma once
// A main window as hot-folder mode and the slideshow see it: every call is
// recorded as a line, state lives in plain fields, the thumbnail list is a
// model of file paths.
#include <QStandardItemModel>
#include <QStringList>

#include "browse/filelist/base/hotfolder_mode_port.h"
#include "browse/filelist/base/slideshow_port.h"

class FakeHotfolderWindow : public KMO_HotfolderModePort, public KMO_SlideshowPort {
 public:
  // Hot-folder mode.
  int intPref(const pref_key_t& key, int def) override { return ints.value(key, def); }
  float floatPref(const pref_key_t& key, float def) override { return floats.value(key, def); }
  // Bools and ints share the one lastUsed map, so a key stored as int 0 reads back as false here.
  // The default counts only while the key is absent.
  bool lastUsedBool(const QString& key, bool def) override { return lastUsed.value(key, def).toBool(); }
  void storeLastUsedBool(const QString& key, bool value) override { lastUsed.insert(key, value); }
  QString dialogStyleSheet() override { return QStringLiteral("dialog-style"); }
  extFileListInfo_t buildFileExtData() override { return {}; }
  int browsingMode() override { return mode; }
  void setBrowsingMode(int m) override { mode = m; }
  void setCacheMode(int m) override { cacheMode = m; }
  QString currentFolder() override { return folder; }
  QString openedFolder() override { return opened; }
  void setHotfolderAction(bool checked, const QString& text) override {
    actionChecked = checked;
    actionText = text;
  }
  void showFeedback(const QString& text, int ms) override { note(QStringLiteral("feedback %1 %2").arg(text).arg(ms)); }
  void setFolderCaption(const QString& text) override { caption = text; }
  // The bool is formatted as a number, so a test looks for "slideshow off 1" or "slideshow off 0".
  void turnSlideshowOff(bool onlyIfActive) override { note(QStringLiteral("slideshow off %1").arg(onlyIfActive)); }
  // The line carries the folder alone; the other parameters are read from watched, which holds
  // just the latest start.
  void startWatch(const hotfolder_params_t& p) override {
    watched = p;
    note(QStringLiteral("watch ") + p.folder);
  }
  void stopWatch() override { note(QStringLiteral("stop watch")); }
  void refreshCurrentDir() override { note(QStringLiteral("refresh")); }
  bool fullscreenChecked() override { return fullscreen; }
  void raiseWindow() override { note(QStringLiteral("raise")); }
  void setMDFetcherThreads(const QString& path) override { note(QStringLiteral("fetcher threads ") + path); }
  void startAllCaches() override { note(QStringLiteral("start caches")); }
  void clearPager() override { note(QStringLiteral("clear pager")); }
  void takeProcessingLock() override { note(QStringLiteral("lock")); }
  void clearThumbnailRequests() override { note(QStringLiteral("clear thumbnails")); }
  bool gridShown() override { return grid; }
  void pauseThumbnailFetcher() override { note(QStringLiteral("pause fetcher")); }
  void markOpenStart() override { note(QStringLiteral("open start")); }
  // The list must not be empty, because last() needs an element. The last file's name is noted
  // without its folder: "/f/002.cr2" gives "open 002.cr2".
  void openInCache(const DualFileInfoList& files) override {
    note(QStringLiteral("open ") + files.last().mainFile.fileName());
  }

  // The slideshow.
  QAbstractItemModel* thumbModel() override { return &model; }
  // A currentRow of -1, or one past the end, yields an invalid index, which is how a film strip
  // without a current row looks.
  QModelIndex filmstripIndex() override { return model.index(currentRow, 0); }
  QString currentFile() override { return shownPath; }
  // Searches from row 0 for one exact match under role 256, the role fillList writes. The first of
  // several equal paths wins; an unknown path gives an invalid index.
  QModelIndex indexOfPath(const QString& path) override {
    const QModelIndexList found = model.match(model.index(0, 0), 256, path, 1, Qt::MatchExactly);
    return found.isEmpty() ? QModelIndex() : found.first();
  }
  int lastUsedInt(const QString& key, int def) override { return lastUsed.value(key, def).toInt(); }
  void storeLastUsedInt(const QString& key, int value) override { lastUsed.insert(key, value); }
  // The line shows the proposed values, since it is noted before the answer overwrites them. With
  // answer false the three references stay untouched, as after a cancelled dialog.
  bool askParams(int& direction, int& fileLimit, int& delayMs) override {
    note(QStringLiteral("ask %1 %2 %3").arg(direction).arg(fileLimit).arg(delayMs));
    if (!answer) return false;
    direction = answerDirection;
    fileLimit = answerLimit;
    delayMs = answerDelay;
    return true;
  }
  void turnHotfolderOff(bool onlyIfActive) override { note(QStringLiteral("hotfolder off %1").arg(onlyIfActive)); }
  void attachTimeline(bool on) override { note(QStringLiteral("timeline %1").arg(on)); }
  bool processingBusy() override { return busy; }
  // The row is not checked against the model. Without the move of currentRow, filmstripIndex would
  // keep returning the old row after each step.
  void goToFileByIndex(int row, int direction) override {
    note(QStringLiteral("go %1 %2").arg(row).arg(direction));
    shownRows << row;
    currentRow = row;  // the views follow the opened file
  }

  // A list of `rows` files "/f/NNN.cr2" under the path role.
  void fillList(int rows) {
    // Clearing leaves currentRow alone, so a test that refills with fewer rows may have to set it
    // again.
    model.clear();
    for (int i = 0; i < rows; ++i) {
      auto* item = new QStandardItem;
      // Three digits, padded with zeros: row 7 becomes "/f/007.cr2".
      item->setData(QStringLiteral("/f/%1.cr2").arg(i, 3, 10, QLatin1Char('0')), 256);
      model.appendRow(item);
    }
  }
  // Counts whole lines that are equal, arguments included; "timeline" alone does not find
  // "timeline 1".
  int count(const QString& line) const { return calls.count(line); }
  void note(const QString& line) { calls << line; }

  QMap<QString, int> ints;
  QMap<QString, float> floats;
  QVariantMap lastUsed;
  int mode = 0;
  int cacheMode = 0;
  QString folder = QStringLiteral("/photos/in");
  QString opened;
  bool actionChecked = false;
  QString actionText;
  QString caption;
  hotfolder_params_t watched;
  bool fullscreen = false;
  bool grid = false;
  QStandardItemModel model;
  int currentRow = -1;
  QString shownPath;  // the shown file, when the film strip has no current row
  // An opening holds the processing lock (a box about its file is up).
  bool busy = false;
  QList<int> shownRows;
  bool answer = true;
  int answerDirection = 1, answerLimit = -1, answerDelay = 2000;
  QStringList calls;
};
