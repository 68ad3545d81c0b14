/*
 * Stands in for the program behind the culling commands, so that their runs can be scripted and
 * checked. A test fills the public fields first, the commands read them through the overrides, and
 * what they do is appended to lists and counters to be checked afterwards. XMP data goes through
 * real files: what writeXMP stores is what rowXMP and storedOrientation read back later. Several
 * methods share the log in calls, which shows how locks, batch state and monitor pauses nest. Row
 * numbers are positions in rows.
 */
#pragma once
// The main window as the culling commands see it, for tests: a folder of
// listed files, the real XMP reader and writer, a clock that each write
// moves on, and scripted boxes and progress. A test that routes the writes
// or the list's cached values elsewhere overrides writeXMP or rowXMP.
#include <QDir>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <string>

#include "vocab/flip_orientation.h"
#include "vocab/kmo_prefs.h"
#include "vocab/kmo_undo_record.h"
#include "culling/base/culling_host.h"
#include "xmp/xmp_config_from_settings.h"
#include "xmp/xmp_read.h"
#include "xmp/xmp_write.h"

namespace kmo::test {

struct culling_box_call_t {
  kmo_culling_box kind;
  QString title;
  QString text;
};

class FakeCullingHost : public KMO_CullingHost {
 public:
  explicit FakeCullingHost(const QString& folder) : folder_(folder) {
    config = makeXMPConfigFromSettings(KMO_Prefs(), 1);
    prefs["UseXMP"] = 1;
    prefs["CheckOtherXMPBeforeWrite"] = 1;
    prefs["DisplayXMPErrors"] = 1;
  }

  // The listed files, in row order, and their test state.
  QStringList rows;
  QSet<QString> checked;
  QSet<QString> notRead;  // rows whose cached values are -3
  QString current;
  // The grid's active file, which commands act on while no file is open.
  QString gridTarget;
  // Keyed by the text of the preference key. The constructor switches three on; a key that is
  // absent reads as 0.
  std::map<std::string, int> prefs;
  KMO_XMPWConfig config;
  bool busy = false;
  // Within this class only writeXMP moves the clock, by writeCostMs; reading it costs no time.
  // Three writes at the default cost take it from 1000000 to 1000003.
  qint64 clock = 1000000;
  qint64 writeCostMs = 1;
  int cancelAtValue = -1;  // the progress value at which the user cancels
  int progressOpenedAt = -1;
  int lastProgressValue = -1;
  QList<bool> boxAnswers;  // answers in order; false when none is left
  QList<culling_box_call_t> boxes;
  QList<KMO_Undo_record> undo;
  struct write_call_t {
    QString path, paired, other;
    unsigned mask = 0;
    QString settingsString;
    bool checksLocked = false;  // the list's checks were locked during the write
  };
  // The brackets a command sets around its work, in order: locks, batch
  // state, folder monitor, progress close, undo stored, refilter, runs.
  QStringList calls;
  bool checksLocked = false;
  QList<write_call_t> writes;
  QHash<QString, QString> pairedOf;
  // The fields stand in another order than the parameters of ratingOrLabelChanged, and the record
  // is filled by position, so a change here must be matched there.
  struct changed_call_t {
    QString path;
    bool drop;
    QStringList paths;
    int navigate, step;
    unsigned kinds;
  };
  QList<changed_call_t> changed;
  // Copies of the values a test checks, since afterRun gets its XMPData only by reference.
  struct after_run_t {
    int settled;
    unsigned fields;
    int rating, label;
    QString title;
  };
  QList<after_run_t> runs;
  bool ratingFilter3Only = false;
  // Keeps -10 until a rating is shown. 0 and -1 would not do as a start value, because both occur
  // as ratings.
  int shownRating = -10;
  // Each pair is equal when a command closed what it opened. A refused lock counts on neither
  // side.
  int lockTaken = 0, lockReleased = 0, monitorPauses = 0, monitorResumes = 0, batchOn = 0, batchOff = 0;
  QString feedbackText;
  int view = 1;
  QHash<QString, int> ownOrientation;
  int beeps = 0;
  QString shownTitle;
  // The camera's baseline exposure (-999: none) and the full one in use.
  float cameraBaseline = -999.0f;
  float fullBaseline = 0.0f;

  QString path(const QString& name) const { return QDir(folder_).filePath(name); }

  int pref(const pref_key_t& key) override {
    // Looked up with find, so that asking for a missing preference does not add it to the map.
    const auto it = prefs.find(key.text().toStdString());
    return it == prefs.end() ? 0 : it->second;
  }
  KMO_XMPWConfig& xmpConfig() override { return config; }
  QString makeXMPSettingsString() override { return QStringLiteral("BLE:0"); }
  float baselineExposure() override { return cameraBaseline; }
  float fullBLE() override { return fullBaseline; }
  void log(const QString&) override {}
  int writeXMP(const QString& p, const QString& paired, const QString& other, XMPData& data, unsigned mask,
               const KMO_XMPWConfig& cfg, int* pairedResult, int* writeError) override {
    // Recorded before the write is tried, so failed writes are listed too. checksLocked is copied
    // at this moment, because the command may unlock the checks again before the test looks.
    writes << write_call_t{p, paired, other, mask, cfg.settingsString, checksLocked};
    clock += writeCostMs;
    // Writes with the configuration passed in, while readXMP uses the host's own config. A command
    // that passes a changed copy affects the write alone.
    return writeXMPData(p, paired, QByteArray(), data, mask, cfg, nullptr, nullptr, nullptr, pairedResult,
                        writeError);
  }
  bool readXMP(const QString& p, XMPData& data, unsigned mask) override {
    return readXmpData(p, QByteArray(), data, mask, config, nullptr, nullptr);
  }
  void suppressFolderRefresh() override { ++refreshSuppressed; }
  int refreshSuppressed = 0;
  QString currentFile() override { return current; }
  QString gridTargetFile() override { return gridTarget; }
  // Gives -1 for a path that is not listed. The comparison is case sensitive, unlike the one in
  // listHolds.
  int rowOfPath(const QString& p) override { return rows.indexOf(p); }
  int currentRow() override { return rows.indexOf(current); }
  int rowCount() override { return rows.size(); }
  QString rowPath(int row) override { return rows.value(row); }
  // An index outside the list gives an empty path, and a path without an entry in pairedOf gives
  // an empty paired name, so neither needs a check here.
  QString rowPaired(int row) override { return pairedOf.value(rows.value(row)); }
  bool rowXMPDisabled(int) override { return false; }
  kmo_cached_xmp_t rowXMP(int row) override {
    kmo_cached_xmp_t values;
    // Returns the untouched defaults, which stand for a row whose values have not been read yet.
    if (notRead.contains(rows.value(row))) return values;
    XMPData data;
    // Reads the file again on each call instead of keeping values, so a row shows a write at once
    // and nothing has to be refreshed.
    readXMP(rows.value(row), data, XMPF_RATING | XMPF_LABEL | XMPF_TITLE | XMPF_DESCRIPTION);
    // A rating of -1 is kept and anything lower becomes 0, as does a negative label. A row that
    // was read can therefore not be mistaken for one of the notRead rows with their -3.
    values.rating = data.rating >= -1 ? data.rating : 0;
    values.label = data.label >= 0 ? data.label : 0;
    values.labelText = data.labelText;
    values.title = data.title;
    values.description = data.description;
    return values;
  }
  bool listHolds(const QString& p) override {
    // Ignores case: with A.JPG listed, a.jpg is held, although rowOfPath gives -1 for it.
    for (const QString& r : rows)
      if (r.compare(p, Qt::CaseInsensitive) == 0) return true;
    return false;
  }
  bool isChecked(const QString& p) override { return checked.contains(p); }
  QList<int> checkedRows(const kmo_filelist_t&) override {
    // Walks rows rather than the checked set, so the result is in ascending row order and checked
    // paths that are not listed drop out. The file list passed in is not consulted.
    QList<int> out;
    for (int i = 0; i < rows.size(); ++i)
      if (checked.contains(rows[i])) out << i;
    return out;
  }
  void lockChecks(bool locked) override {
    checksLocked = locked;
    // A bool is formatted as a number, so the entries read "lockChecks 1" and "lockChecks 0"; the
    // batch and monitor entries follow the same pattern.
    calls << QStringLiteral("lockChecks %1").arg(locked);
  }
  bool takeLock(const QString& message, bool checkThumbQueue, int timeoutMs) override {
    lockRequests << QStringLiteral("%1|%2|%3").arg(message).arg(checkThumbQueue).arg(timeoutMs);
    // A refusal leaves before the counter and the call log, so these hold granted locks only.
    // Taking the lock does not set busy; that stays in the hands of the test.
    if (busy) return false;
    ++lockTaken;
    calls << QStringLiteral("takeLock");
    return true;
  }
  void releaseLock(bool clearPager) override {
    ++lockReleased;
    releaseArguments << clearPager;
    calls << QStringLiteral("releaseLock");
  }
  QStringList lockRequests;  // "busyText|checkThumbQueue|timeoutMs" of every request, refused ones too
  QList<bool> releaseArguments;
  void batchRunning(bool running) override {
    ++(running ? batchOn : batchOff);
    calls << QStringLiteral("batchRunning %1").arg(running);
  }
  void folderMonitorPaused(bool paused) override {
    ++(paused ? monitorPauses : monitorResumes);
    calls << QStringLiteral("monitorPaused %1").arg(paused);
  }
  qint64 nowMs() override { return clock; }
  // Counts the steps after which a run lets the events through.
  void processEventsIfTimePassed(qint64&, bool) override { ++eventPasses; }
  int eventPasses = 0;
  void progressOpen(const QString& label, int total) override {
    // The value the next step would have: 0 when no value was shown before, 5 when the last one
    // was 4. -1 therefore means that no progress was opened.
    progressOpenedAt = lastProgressValue + 1;
    progressOpenings << QStringLiteral("%1|%2").arg(label).arg(total);
  }
  QStringList progressOpenings;  // "label|total"
  void progressValue(int value) override { lastProgressValue = value; }
  bool progressCancelled() override { return lastProgressValue == cancelAtValue; }
  void progressClose() override { calls << QStringLiteral("progressClose"); }
  bool box(kmo_culling_box kind, const QString& title, const QString& text) override {
    boxes << culling_box_call_t{kind, title, text};
    return boxAnswers.isEmpty() ? false : boxAnswers.takeFirst();
  }
  void storeUndo(const KMO_Undo_record& record) override {
    undo << record;
    calls << QStringLiteral("storeUndo");
  }
  int panelRating() override { return 0; }
  int panelLabel() override { return 0; }
  void showRating(int rating, bool force) override {
    shownRating = rating;
    // Shared with showLabel, so the entries follow the order of the calls across both methods.
    shownForces << force;
  }
  void showLabel(int label, bool force) override {
    shownLabel = label;
    shownForces << force;
  }
  QList<bool> shownForces;  // the force argument of each rating or label shown
  int shownLabel = -10;
  void showTitleDescription(const QString& title, const QString&, unsigned) override { shownTitle = title; }
  void feedback(bool isLabel, int value, bool saved) override {
    // Holds the latest message only, for example "3 saved", and notSaved overwrites the same
    // field. feedbackKinds keeps one entry for each call of this method.
    feedbackText = QStringLiteral("%1 %2").arg(value).arg(saved ? "saved" : "not saved");
    feedbackKinds << (isLabel ? QStringLiteral("label") : QStringLiteral("rating"));
  }
  QStringList feedbackKinds;
  bool ratingPasses(int rating) override { return !ratingFilter3Only || rating == 3; }
  int labelFilterOnly = -1;  // the one label the filter passes; -1: every label
  bool labelPasses(int label) override { return labelFilterOnly < 0 || label == labelFilterOnly; }
  bool ratingOrLabelChanged(const QString& p, int navigate, int step, unsigned kinds, bool drop,
                            const QStringList& paths) override {
    changed << changed_call_t{p, drop, paths, navigate, step, kinds};
    return false;
  }
  int orientationRotate(int orientation, int step, bool absolute) override {
    // Uses the program's own rotation, so tests see real orientation results rather than scripted
    // ones.
    return kmo_orientationRotate(orientation, step, absolute);
  }
  int viewOrientation() override { return view; }
  void turnView(int orientation) override { view = orientation; }
  int storedOrientation(const QString& p) override {
    XMPData data;
    readXMP(p, data, XMPF_ORIENTATION);
    // An orientation in the XMP data wins over the file's own: 6 there and 8 in ownOrientation
    // gives 6. With neither, the result is 0.
    return data.orientation > 0 ? data.orientation : ownOrientation.value(p);
  }
  void beep() override { ++beeps; }
  void notSaved(const QString& text) override { feedbackText = text; }
  void afterRun(int settled, unsigned fields, const XMPData& values) override {
    runs << after_run_t{settled, fields, values.rating, values.label, values.title};
    calls << QStringLiteral("afterRun");
  }
  void refilterAfterUndo() override { calls << QStringLiteral("refilterAfterUndo"); }

 private:
  QString folder_;
};

}  // namespace kmo::test
