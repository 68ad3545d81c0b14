#pragma once
// The main window as list browsing sees it, without a window: records the
// steps it is asked for, keeps "LastUsed" in a table, lists with the
// default extension tables, and holds a progress that tests can cancel or
// use to act while a collection lets events run.
#include <QHash>
#include <QVariant>

#include <functional>
#include <memory>

#include "browse/filelist/base/file_ext_tables.h"
#include "browse/filelist/base/subfolder_collection.h"
#include "browse/filelist/kmo_browse_lists_port.h"
#include "tests/support/opening/fake_calls.h"
#include "vocab/kmo_prefs.h"

namespace kmo::test {

class FakeBrowseListsWindow : public KMO_BrowseListsPort, public FakeCalls {
 public:
  FakeBrowseListsWindow() : ext(buildFileExtData(KMO_Prefs())) {}

  QVariant lastUsedValue(const QString& key, const QVariant& def) override { return lastUsed.value(key, def); }
  void storeLastUsed(const QString& key, const QVariant& value) override {
    lastUsed.insert(key, value);
    note("storeLastUsed " + key);
  }
  QString dialogStyleSheet() override { return styleSheet; }
  QString currentFolder() override { return current; }
  QString openedFolder() override { return opened; }
  const extFileListInfo_t& extensions() override { return ext; }

  void clearUndoHistory() override { note("clearUndoHistory"); }
  void clearThumbnailRequests() override { note("clearThumbnailRequests"); }
  void emptyDisplayedList() override { note("emptyDisplayedList"); }
  void setSomethingOpened() override { note("setSomethingOpened"); }
  void setMDFetcherThreads(const QString& path) override { note("setMDFetcherThreads " + path); }
  void startAllCaches() override { note("startAllCaches"); }
  void clearPager() override { note("clearPager"); }
  bool waitForProcessing(int tries, int timeoutMs, const QString& message) override {
    note(QStringLiteral("waitForProcessing %1 %2 %3").arg(tries).arg(timeoutMs).arg(message));
    return true;
  }
  kmo_browsing_t& browsing() override { return state; }
  void clearFolderTreeWatcher() override { note("clearFolderTreeWatcher"); }
  void openFixedList(const QFileInfoList& list, const QString& source, unsigned mode, unsigned sortCode) override {
    note(QStringLiteral("openFixedList %1 %2 %3").arg(source).arg(mode).arg(sortCode));
    files = list;
  }
  void rememberFolder(const QString& folder) override { note("rememberFolder " + folder); }
  bool actionEnabled(const QString& id) override { return enabled.value(id, true); }
  void setActionEnabled(const QString& id, bool on) override { enabled.insert(id, on); }

  // The paths handed to the file-name cache, in order.
  QStringList listedPaths() const {
    QStringList out;
    for (const QFileInfo& f : files) out << f.filePath();
    return out;
  }

  QHash<QString, QVariant> lastUsed;
  QString styleSheet;
  QString current;
  QString opened;
  extFileListInfo_t ext;
  kmo_browsing_t state;
  QFileInfoList files;
  QHash<QString, bool> enabled;
};

// A progress without a screen: counts its event passes, runs the test's
// hook in each and reports cancelled once the test says so.
class FakeProgress : public KMO_CollectionProgress {
 public:
  void setRange(int maximum) override { ranges << maximum; }
  void setValue(int v) override { value = v; }
  void setLabel(const QString& text) override { label = text; }
  void processEvents() override {
    ++passes;
    if (onPass) onPass(passes);
  }
  bool wasCanceled() override { return cancelAtPass > 0 && passes >= cancelAtPass; }

  QList<int> ranges;
  int value = 0;
  QString label;
  int passes = 0;
  int cancelAtPass = 0;
  std::function<void(int pass)> onPass;
};

}  // namespace kmo::test
