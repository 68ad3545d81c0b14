#pragma once
// The culling commands: every XMP write the main window makes for one file
// (with the preference-dependent fields, the guard against overwriting a
// sidecar of another image and the error boxes), ratings and labels set on
// the current file or on many files with progress, cancellation, warnings
// and one undo record per run, and the replay of such a record. Runs in the
// GUI thread over KMO_CullingHost.
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

#include "vocab/kmo_filelist.h"
#include "culling/base/culling_host.h"

struct KMO_Undo_record;

// Answers of KMO_Culling::setCFXMPData.
enum : int {
  CFX_FAILED = 0,
  CFX_WRITTEN = 1,  // also when XMP writing is switched off
  CFX_REFUSED = 2,  // the user kept another image's sidecar
};

// Whether a batch opens its progress dialog before file i of n, with
// elapsedMs since the run started: only runs of 6 files or more, only in
// their first fifth and only after 150 ms.
bool batchProgressDue(int i, int n, qint64 elapsedMs);

// The new rating of a single-file step from the rating shown (below -1
// counts as 0); -2 when nothing is to be written. A plus caps at 5 and
// lifts a reject to 0; a minus works on 1 to 5 only.
int singleRatingStep(int shown, int step);
// The new rating of a batch step from a file's rating (not read counts as
// 0), limited to 0..5; -2 when it would not change.
int batchRatingStep(int old, int step);

// Whether a filter (category → accepted keys) lets a rating or label
// through: rating keys are 514 + rating in category 2, label keys 769 +
// label in category 3; a filter without that category lets all through.
bool ratingPassesFilter(const QHash<quint32, QSet<quint32>>& criteria, int rating);
bool labelPassesFilter(const QHash<quint32, QSet<quint32>>& criteria, int label);

// The fields a title and description edit writes: a batch dialog's ticked
// boxes (1 title, 2 description), both fields for its single-file form,
// which has no boxes.
unsigned iptcEditMask(bool singleForm, unsigned boxes);

// One XMP write of setCFXMPData: the image whose values it wrote, the
// JPEG of its pair that took them too (empty: none), the fields, the
// rating and label written, and whether the write succeeded.
struct kmo_xmp_write_note_t {
  QString file;
  QString paired;
  unsigned mask = 0;
  int rating = -2;
  int label = -2;
  bool written = false;
};

class KMO_Culling {
 public:
  explicit KMO_Culling(KMO_CullingHost& host) : host_(host) {}

  // From now on every write is noted until taken (the program's test
  // queries compare them with the files on disk); off by default.
  void keepWriteNotes() { keepNotes_ = true; }
  // The writes noted since the last take, oldest first.
  QList<kmo_xmp_write_note_t> takeWriteNotes();

  // Writes the fields of data that mask selects for path (empty: the
  // current file); completes data with the preference-dependent fields.
  int setCFXMPData(const QString& path, XMPData& data, unsigned mask);
  // False when the user kept another image's sidecar; otherFile receives
  // that image.
  bool checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed);

  // True when the file exists; otherwise warns while warnAgain holds
  // (warnAgain becomes the negation of "Do not warn again").
  bool checkExistentFile(const QString& path, bool& warnAgain);
  // Warns of the last write's failure; a full disk is named.
  void warnXMPWrite(const QString& path, bool& warnAgain);

  bool xmpWritable();
  // The file a single-file command acts on: the current file, else the
  // grid's active file when the grid is shown without raw reading.
  QString targetFile();

  // Sets a rating (label -2) or a label (rating -2) on the target file;
  // step is 1 for a plus or minus. True when written.
  bool writeRatingLabel(int rating, int label, int step);
  // The undo record of a single-file write of the target file.
  KMO_Undo_record rememberForUndo(bool isLabel);
  // The target file's rating as the list holds it; the panel's when the
  // list does not hold the file. The plus and minus keys step from it.
  int targetRating();

  // Sets a rating, a rating step (relative) or a label on the checked
  // files among files (all checked files when empty), or on path alone.
  void batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative, const QString& path);
  // Replays a rating or label record backwards; false when it did not run
  // now or was cancelled, so that it stays on the undo stack.
  bool undoBatchLabelOrRating(const KMO_Undo_record& record);

  // Sets a title and/or description (mask XMPF_TITLE, XMPF_DESCRIPTION) on
  // the checked files among files (all checked files when empty).
  void batchSetIPTC(const kmo_filelist_t& files, unsigned mask, const QString& title, const QString& description);
  bool undoBatchIPTC(const KMO_Undo_record& record);

  // Turns the main view by step and, with writeToXMP, writes the new
  // orientation into the current file; without a current file in the grid
  // the grid's file is written alone. False when the write failed or was
  // refused; a refused write turns the view back.
  bool rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld);
  // Writes the orientation after step into path's XMP; previous receives
  // the orientation it started from (-1440 when XMP is not writable).
  bool rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute);
  void batchRotate(const kmo_filelist_t& files, int step, const QString& path);
  bool undoBatchRotate(const KMO_Undo_record& record);

 private:
  // Opens, advances and checks the progress dialog of a run; false when
  // the user cancelled.
  struct progress_t {
    bool open = false;
    qint64 start = 0;
  };
  bool stepProgress(progress_t& progress, int i, int n, const QString& label);
  void closeProgress(progress_t& progress);
  // What a batch run carries from file to file: its progress dialog and
  // whether write failures and missing files are still to be warned of.
  struct batch_run_t {
    progress_t progress;
    bool warn = true;
    bool missingWarn = true;
  };
  // The frame every batch runs in: the folder monitor paused, the progress
  // dialog advanced before each of the n files, events processed after each
  // file step handles (it returns false for a file it skipped). False when
  // the user cancelled. The caller closes the progress dialog.
  bool runBatch(batch_run_t& run, int n, const QString& progressText, const std::function<bool(int i)>& step);
  // XMP writable and the image-processing lock taken for a batch.
  bool takeBatchLock(const QString& busyText);
  // The file of a batch row (path when the row is -1); empty when it is
  // skipped: its XMP is switched off or the file no longer exists.
  QString batchFile(batch_run_t& run, int row, const QString& path);
  // Warns of a failed write unless the user asked not to be warned again.
  void batchFailed(batch_run_t& run, const QString& file);
  // Shows a rating or label written to the current file.
  void showValue(bool isLabel, int value, bool force);
  // A single file's rating, label and label text as the list holds them;
  // the panel's rating and label where the list holds none.
  kmo_cached_xmp_t heldValues(const QString& path);
  // The rating and label a batch starts from: the cached values, read
  // from the file when not read yet; false when they cannot be known.
  bool oldValues(int row, const QString& path, kmo_cached_xmp_t& old);
  // The rows of a batch and its record's flags.
  QList<int> batchRows(const kmo_filelist_t& files, const QString& path, int currentRow, int& flags);

  KMO_CullingHost& host_;
  // The errno of the file write that failed in the last setCFXMPData (0
  // when none), for the warning after it.
  int lastWriteError_ = 0;

 private:
  bool keepNotes_ = false;
  QList<kmo_xmp_write_note_t> writeNotes_;
};
