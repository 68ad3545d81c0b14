/*
 * Writes ratings, labels, titles, descriptions and orientation into XMP, for one image or many,
 * and replays the undo records of such edits. Every write goes through setCFXMPData, which
 * completes the caller's data from the preferences, guards another image's sidecar and hands the
 * write to the host. A batch takes the image-processing lock, runs its per-file step inside
 * runBatch, collects the previous values in an undo record, then closes the progress dialog and
 * releases the lock. The undo methods run in the same frame over a record's items. lastWriteError_
 * is shared state: a warning must follow the failed write before the next write starts.
 */
#include "culling/base/kmo_culling.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#include "vocab/kmo_undo_record.h"
#include "vocab/pref_keys.h"
#include "xmp/xmp_sidecar_naming.h"
#include "xmp/xmp_write.h"

namespace {

// The result bits that mean a JPEG did not take its XMP block. They are tested against the main
// result and, separately, against the result for the paired JPEG.
constexpr int kJpegFailureBits = XMPR_JPEG_NOT_PUT | XMPR_JPEG_READONLY | XMPR_JPEG_NOT_FILE;
// A write touching one of these fields rebuilds the settings string in the shared config first;
// other writes leave that string as it is.
constexpr unsigned kSettingsStringMask = XMPF_PROCESSING | XMPF_WB | XMPF_CONTRAST;

// Keeps a preference usable as a small non-negative number: -1 becomes 0, and 1000000 becomes
// 999999.
int clampPref(int value) { return std::clamp(value, 0, 999999); }

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// The words of a write that failed on a full disk; empty for any other
// failure.
QString diskFullText(int writeError) {
  if (writeError == ENOSPC) return QStringLiteral(": the disk is full.<p>The file was left as it was.");
  if (writeError == EDQUOT) return QStringLiteral(": the disk quota is used up.<p>The file was left as it was.");
  return QString();
}

// Picks one reason in a fixed order: full disk or quota, then read-only, then not a regular file,
// then general advice. The isEmpty tests keep a later reason from replacing the disk text.
QString jpegFailureText(const QString& target, int result, int writeError) {
  // A full disk is the reason, whatever else the result says.
  QString why = diskFullText(writeError);
  if (why.isEmpty() && (result & XMPR_JPEG_READONLY))
    why = QStringLiteral(": file is read-only");
  else if (why.isEmpty() && (result & XMPR_JPEG_NOT_FILE))
    why = QStringLiteral(": file is not exists or not regular file");
  else if (why.isEmpty())
    why = QStringLiteral(".<p>Check card write lock switch, available disk space, or folder/file access rights.");
  return QStringLiteral("XMP data block in file <b>%1</b> cannot be created or updated%2").arg(native(target), why);
}

QString sidecarFailureText(const QString& target, int writeError) {
  const QString full = diskFullText(writeError);
  if (!full.isEmpty())
    return QStringLiteral("XMP file for <b>%1</b> cannot be created or updated%2").arg(native(target), full);
  return QStringLiteral(
             "XMP file for <b>%1</b> cannot be created or updated.<p>Check card write lock switch, available disk "
             "space, and folder access rights.")
      .arg(native(target));
}

QString sidecarEncodingText(const QString& target) {
  return QStringLiteral(
             "XMP file for <b>%1</b> was left unchanged: it is written in a text encoding that cannot be written "
             "again without changing what other programs stored in it.")
      .arg(native(target));
}

QString valueKind(bool isLabel) { return isLabel ? QStringLiteral("label") : QStringLiteral("rating"); }

bool isJpegName(const QString& path) {
  return path.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) ||
         path.endsWith(QLatin1String(".jpeg"), Qt::CaseInsensitive);
}

}  // namespace

// The fifth is an integer division: with n = 6 only i = 0 and 1 qualify, with n = 25 i may go up
// to 5. A run that turns slow later than that gets no dialog.
bool batchProgressDue(int i, int n, qint64 elapsedMs) { return n >= 6 && i <= n / 5 && elapsedMs > 150; }

// Shown 5 with a plus gives min(6, 5) = 5, which is no change, so -2. Shown -1 with a plus gives
// 0, shown 1 with a minus gives 0, and shown 0 or -1 with a minus gives -2.
int singleRatingStep(int shown, int step) {
  const int old = shown < -1 ? 0 : shown;
  if (step > 0) {
    const int next = std::min(old + 1, 5);
    return next != old ? next : -2;
  }
  return old >= 1 && old <= 5 ? old - 1 : -2;
}

// The clamp lifts a reject whichever way the step goes: old -1 with step -1 gives -2, clamped to
// 0, which differs from -1 and is returned. Old 5 with step 1 stays 5 and gives -2.
int batchRatingStep(int old, int step) {
  const int from = old <= -3 ? 0 : old;
  const int next = std::clamp(from + step, 0, 5);
  return next != from ? next : -2;
}

// A rating of -1 looks up key 513 and a rating of 5 key 519. A category that is present but holds
// an empty set lets nothing through, unlike a missing category.
bool ratingPassesFilter(const QHash<quint32, QSet<quint32>>& criteria, int rating) {
  const auto it = criteria.constFind(2);
  return it == criteria.constEnd() || it->contains(quint32(514 + rating));
}

bool labelPassesFilter(const QHash<quint32, QSet<quint32>>& criteria, int label) {
  const auto it = criteria.constFind(3);
  return it == criteria.constEnd() || it->contains(quint32(769 + label));
}

// The multiplication moves the two box bits up to the field bits, so it relies on XMPF_DESCRIPTION
// being the bit directly above XMPF_TITLE. Boxes 2 gives 2 * XMPF_TITLE; higher box bits are
// masked off.
unsigned iptcEditMask(bool singleForm, unsigned boxes) {
  if (singleForm) return XMPF_TITLE | XMPF_DESCRIPTION;
  return (boxes & 3u) * XMPF_TITLE;
}

// The swap hands over the notes and leaves the member empty, so no note is delivered twice.
QList<kmo_xmp_write_note_t> KMO_Culling::takeWriteNotes() {
  QList<kmo_xmp_write_note_t> notes;
  notes.swap(writeNotes_);
  return notes;
}

bool KMO_Culling::xmpWritable() {
  return host_.pref(pref_key::UseXMP) > 0 && host_.pref(pref_key::XMPReadonly) <= 0;
}

QString KMO_Culling::targetFile() {
  const QString current = host_.currentFile();
  return current.isEmpty() ? host_.gridTargetFile() : current;
}

// ---- one file ----

int KMO_Culling::setCFXMPData(const QString& path, XMPData& data, unsigned mask) {
  // Switched-off writing counts as success, with data untouched and no note kept. A caller that
  // must tell the two apart has to ask xmpWritable first, as writeRatingLabel and takeBatchLock
  // do.
  if (!xmpWritable()) return CFX_WRITTEN;
  const int style = clampPref(host_.pref(pref_key::XmpLabelStyle));
  data.labelStyle = style;
  // An exposure under -12 leaves crsExposure as the caller set it. Otherwise the baseline is
  // subtracted: with the inverse preference on, UseAdobeBLE off and a camera baseline of 0.35,
  // exposure 1.0 becomes 1.0 - 0.40 = 0.60. A camera value of -901 or less selects the fixed 0.7
  // instead, giving 0.30.
  if ((mask & XMPF_PROCESSING) && data.exposure >= -12.0f) {
    float baseline = host_.fullBLE();
    if (host_.pref(pref_key::UseAdobeBLE) <= 0 && host_.pref(pref_key::AdobeExposureInverseBLE) > 0) {
      const float camera = host_.baselineExposure();
      baseline = camera > -901.0f ? camera + 0.05f : 0.7f;
    }
    data.crsExposure = data.exposure - baseline;
  }
  // The extra bit is added to the local copy of mask, so the caller's mask does not change, but
  // the write note below records it.
  if ((mask & (XMPF_PROCESSING | XMPF_WB)) && (mask & XMPF_CRS) && host_.pref(pref_key::ToneCurveType) <= 3 &&
      host_.pref(pref_key::AdobeProcessVersion) == 1 && host_.pref(pref_key::AdobeXMPWriteLinearCurve) > 0)
    mask |= XMPF_LINEAR_CURVE;
  // Reset first, so that a value left in the caller's data is not written as an urgency. Only
  // label styles 1 and 3 with the preference on copy the label into it.
  data.urgencyLabel = -2;
  if ((mask & XMPF_LABEL) && (style == 1 || style == 3) && host_.pref(pref_key::WritePhotoshopUrgency) > 0)
    data.urgencyLabel = data.label;
  data.processVersion = clampPref(host_.pref(pref_key::AdobeProcessVersion));
  host_.suppressFolderRefresh();

  const QString target = path.isEmpty() ? host_.currentFile() : path;
  if (target.isEmpty()) {
    host_.log(QStringLiteral("setCFXMPData: no file to write"));
    return CFX_FAILED;
  }
  QString other;
  // A refusal returns before anything is written or noted. It has its own answer so that callers
  // can stay silent: the user has just made that choice.
  if (!checkXMPBeforeWrite(target, other, true)) return CFX_REFUSED;
  // This is a reference to the host's config, so the settings string set next stays there after
  // the write.
  KMO_XMPWConfig& config = host_.xmpConfig();
  if (mask & kSettingsStringMask) config.settingsString = host_.makeXMPSettingsString();
  // An image that is not in the list has no row and therefore no paired JPEG to update.
  const int row = host_.rowOfPath(target);
  const QString paired = row >= 0 ? host_.rowPaired(row) : QString();
  host_.log(QStringLiteral("Query for secondary jpeg file: %1").arg(paired));
  if (!other.isEmpty() && !host_.listHolds(other)) other.clear();

  int pairedResult = 0;
  int r = host_.writeXMP(target, paired, other, data, mask, config, &pairedResult, &lastWriteError_);
  // This also governs the sidecar retry below: a write with XMPF_QUIET, or with error display off,
  // ends with the first result.
  const bool dialogs = host_.pref(pref_key::DisplayXMPErrors) > 0 && !(mask & XMPF_QUIET);
  if ((r & kJpegFailureBits) && dialogs) {
    host_.box(kmo_culling_box::JpegWriteFailed, QStringLiteral("Cannot write XMP block into file"),
              jpegFailureText(target, r, lastWriteError_));
    if (host_.pref(pref_key::WriteXMPToJPEGFallbackToSidecar) > 0) {
      // Asked again with JPEG writing ruled out: the first check may have passed only because the
      // block was to go into the JPEG, whereas the retry does write the sidecar.
      if (!checkXMPBeforeWrite(target, other, false)) return CFX_REFUSED;
      // A copy, so that dropping the JPEG flag affects this retry only and later writes still try
      // the JPEG.
      KMO_XMPWConfig sidecarOnly = config;
      sidecarOnly.flags &= ~unsigned(XMPW_WRITE_JPEG);
      pairedResult = 0;
      r = host_.writeXMP(target, paired, other, data, mask, sidecarOnly, &pairedResult, &lastWriteError_);
    }
  }
  // After a retry, r holds the retry's result, so this box tells of the sidecar and not of the
  // JPEG failure already shown.
  if ((r == XMPR_FAILED || r == XMPR_ENCODING_REFUSED) && dialogs)
    host_.box(kmo_culling_box::SidecarWriteFailed, QStringLiteral("Cannot write to XMP file"),
              r == XMPR_ENCODING_REFUSED ? sidecarEncodingText(target) : sidecarFailureText(target, lastWriteError_));
  // The XMP went into the sidecar, but the JPEG of the pair kept its old
  // values: say so the same way.
  if (r == XMPR_WRITTEN && (pairedResult & kJpegFailureBits) && dialogs)
    host_.box(kmo_culling_box::JpegWriteFailed, QStringLiteral("Cannot write XMP block into file"),
              jpegFailureText(paired, pairedResult, 0));
  // Reached only when a write was attempted; a refusal or a missing target leaves no note. After a
  // retry there is one note, holding the final outcome.
  if (keepNotes_) writeNotes_.push_back({target, paired, mask, data.rating, data.label, r == XMPR_WRITTEN});
  return r == XMPR_WRITTEN ? CFX_WRITTEN : CFX_FAILED;
}

// Path passes at once when it comes first among the sidecar's owners. Otherwise the last owner
// that exists on disk is the image at risk. True can come back with otherFile filled, when the
// JPEG takes the block itself, the warning is switched off or the user agrees, so a caller must
// not read a filled otherFile as a refusal.
bool KMO_Culling::checkXMPBeforeWrite(const QString& path, QString& otherFile, bool intoJpegAllowed) {
  if (path.isEmpty()) return true;
  const QStringList owners = sidecarOwners(path, host_.xmpConfig().flags);
  if (owners.isEmpty() || owners.first().compare(path, Qt::CaseInsensitive) == 0) return true;
  QString last;
  for (const QString& owner : owners)
    if (QFileInfo::exists(owner)) last = owner;
  // QFileInfo compares the files themselves, so a different spelling of the same path is not taken
  // for another image.
  if (last.isEmpty() || QFileInfo(last) == QFileInfo(path)) return true;
  // Set before the preferences are consulted, because the write needs the other image even when no
  // question is asked.
  otherFile = last;
  if (intoJpegAllowed && isJpegName(path) && host_.pref(pref_key::WriteXMPToJPEGs) > 0) return true;
  if (host_.pref(pref_key::CheckOtherXMPBeforeWrite) <= 0) return true;
  const QString text =
      QStringLiteral(
          "By changing XMP metadata for <b>%1</b> you'll destroy XMP sidecar for <b>%2</b><p><i>You may turn off "
          "this warning in <b>Preferences - XMP - Warn if overwrite XMP for file with same name</b></i>")
          .arg(QFileInfo(path).fileName(), QFileInfo(last).fileName());
  return host_.box(kmo_culling_box::OverwriteOtherSidecar,
                   QStringLiteral("You'll overwrite XMP sidecar for another file"), text);
}

// Once warnAgain is false, missing files are still reported to the caller but no longer shown.
// Batches keep the flag in batch_run_t, so the choice lasts for one run.
bool KMO_Culling::checkExistentFile(const QString& path, bool& warnAgain) {
  if (QFileInfo::exists(path)) return true;
  if (warnAgain)
    warnAgain = !host_.box(kmo_culling_box::XMPWarning, QStringLiteral("File does not exists"),
                           QStringLiteral("Cannot update XMP data for %1: file does not exists").arg(native(path)));
  return false;
}

// The text depends on lastWriteError_, so call this right after the setCFXMPData that failed;
// another write would replace the reason.
void KMO_Culling::warnXMPWrite(const QString& path, bool& warnAgain) {
  warnAgain = !host_.box(kmo_culling_box::XMPWarning, QStringLiteral("Cannot write to XMP file"),
                         sidecarFailureText(path, lastWriteError_));
}

// ---- rating and label of the current file ----

kmo_cached_xmp_t KMO_Culling::heldValues(const QString& path) {
  // Label and rating fall back to the panel independently. A rating of -1 is a real value, a
  // reject, and is kept; only lower ones count as not held.
  const int row = host_.rowOfPath(path);
  kmo_cached_xmp_t held;
  if (row >= 0) held = host_.rowXMP(row);
  if (held.label < 0) held.label = host_.panelLabel();
  if (held.rating < -1) held.rating = host_.panelRating();
  return held;
}

int KMO_Culling::targetRating() { return heldValues(targetFile()).rating; }

// Call this before the write, while the list still has the old values. Rating and label are both
// stored, and the record's type decides which one is replayed.
KMO_Undo_record KMO_Culling::rememberForUndo(bool isLabel) {
  const QString target = targetFile();
  const kmo_cached_xmp_t old = heldValues(target);
  KMO_Undo_record record;
  record.type = isLabel ? KMO_UNDO_LABEL : KMO_UNDO_RATING;
  record.flags = KMO_UNDO_RESTORE_CURRENT;
  KMO_Undo_item item;
  item.path = target;
  item.rating = old.rating;
  item.label = old.label;
  item.labelText = old.labelText;
  record.items << item;
  return record;
}

bool KMO_Culling::writeRatingLabel(int rating, int label, int step) {
  if (!xmpWritable()) return false;
  const QString target = targetFile();
  host_.log(QStringLiteral("writeRatingLabel for %1 %2 %3").arg(target).arg(rating).arg(label));
  if (target.size() < 2) {
    host_.log(QStringLiteral("Attempt to use unset name"));
    return false;
  }
  // Local to the call, so a missing file is warned of on every command, unlike in a batch.
  bool warn = true;
  if (!checkExistentFile(target, warn)) return false;
  // A label of 0 or more wins; rating is then ignored except in the log line.
  const bool isLabel = label >= 0;
  const KMO_Undo_record record = rememberForUndo(isLabel);
  // Refers into record, which therefore has to stay alive and unchanged until the old value was
  // last shown below.
  const KMO_Undo_item& old = record.items.first();
  if (!host_.takeLock(QStringLiteral("writeRatingLabel: File processing in progress, could not edit XMP"), true,
                      25)) {
    // Nothing was written: say so, and show the file's own value again.
    host_.feedback(isLabel, isLabel ? label : rating, false);
    showValue(isLabel, isLabel ? old.label : old.rating, true);
    return false;
  }
  host_.batchRunning(true);
  XMPData data;
  unsigned mask;
  if (isLabel) {
    data.label = label;
    mask = XMPF_LABEL;
  } else {
    data.rating = rating;
    mask = XMPF_RATING;
  }
  // Taken before the write: the file may leave a filtered list with it.
  const bool checked = host_.isChecked(target);
  // An empty path makes setCFXMPData resolve the current file itself; a path is passed only when
  // the target comes from the grid.
  const int r = setCFXMPData(host_.currentFile().isEmpty() ? target : QString(), data, mask);
  const bool written = r == CFX_WRITTEN;
  // Stored only after success, so a failed write leaves no undo step that would restore nothing.
  if (written) host_.storeUndo(record);
  host_.feedback(isLabel, isLabel ? label : rating, written);
  bool moved = false;
  if (written) {
    const bool drop = isLabel ? !host_.labelPasses(label) : !host_.ratingPasses(rating);
    moved = host_.ratingOrLabelChanged(target, 1, step, mask, drop, {target});
  } else {
    host_.releaseLock(true);
  }
  // After a move the panel belongs to another file, so this file's value must not be shown on it.
  if (!moved) {
    // A failed write puts the file's own value back on the panel and the
    // bar, which the click may have changed.
    const int shown = written ? (isLabel ? label : rating) : (isLabel ? old.label : old.rating);
    showValue(isLabel, shown, !written);
  }
  host_.batchRunning(false);
  // A checked file's new value changes what the checked files share.
  if (written && checked) host_.afterRun(-1, mask, data);
  return written;
}

// ---- batches ----

bool KMO_Culling::stepProgress(progress_t& progress, int i, int n, const QString& label) {
  if (!progress.open && batchProgressDue(i, n, host_.nowMs() - progress.start)) {
    host_.progressOpen(label, n);
    progress.open = true;
    // A throwaway time stamp: events are processed for the new dialog without changing the
    // lastEvents that runBatch keeps.
    qint64 never = 0;
    host_.processEventsIfTimePassed(never, true);
  }
  // Without a dialog there is nothing to cancel, so a short or quick run goes on to its last file.
  if (!progress.open) return true;
  host_.progressValue(i);
  return !host_.progressCancelled();
}

// May be called for a run whose dialog never opened, and calling it twice closes the dialog once.
void KMO_Culling::closeProgress(progress_t& progress) {
  if (progress.open) host_.progressClose();
  progress.open = false;
}

// Writability is tested first, so a false answer never leaves the lock taken. After true the
// caller must release it with releaseLock on every way out.
bool KMO_Culling::takeBatchLock(const QString& busyText) {
  return xmpWritable() && host_.takeLock(busyText, false, 25);
}

// A row with XMP switched off is skipped silently, while a missing file is warned of through the
// run's own flag.
QString KMO_Culling::batchFile(batch_run_t& run, int row, const QString& path) {
  const QString file = row >= 0 ? host_.rowPath(row) : path;
  if (row >= 0 && host_.rowXMPDisabled(row)) return QString();
  return checkExistentFile(file, run.missingWarn) ? file : QString();
}

void KMO_Culling::batchFailed(batch_run_t& run, const QString& file) {
  if (run.warn) warnXMPWrite(file, run.warn);
}

// With n = 0 no step runs and the answer is true. Cancelling leaves the loop by break instead of
// returning, so that the folder monitor is always resumed.
bool KMO_Culling::runBatch(batch_run_t& run, int n, const QString& progressText,
                           const std::function<bool(int i)>& step) {
  run.progress.start = host_.nowMs();
  qint64 lastEvents = run.progress.start;
  bool cancelled = false;
  host_.folderMonitorPaused(true);
  for (int i = 0; i < n; ++i) {
    // Asked before the step, so a cancel at file i leaves that file untouched while files 0 to i -
    // 1 keep what was written.
    if (!stepProgress(run.progress, i, n, progressText)) {
      cancelled = true;
      break;
    }
    if (step(i)) host_.processEventsIfTimePassed(lastEvents, run.progress.open);
  }
  host_.folderMonitorPaused(false);
  return !cancelled;
}

void KMO_Culling::showValue(bool isLabel, int value, bool force) {
  if (isLabel)
    host_.showLabel(value, force);
  else
    host_.showRating(value, force);
}

bool KMO_Culling::oldValues(int row, const QString& path, kmo_cached_xmp_t& old) {
  if (row >= 0) old = host_.rowXMP(row);
  // A cached rating above -3 means the file's XMP was read, so the cached label is taken along
  // with it.
  if (old.rating > -3) return true;
  // Not read yet: the file's XMP is read now, so that the undo record
  // holds the real values. A sidecar that is there but cannot be read
  // leaves the values unknown.
  XMPData data;
  if (!host_.readXMP(path, data, XMPF_RATING | XMPF_LABEL) &&
      !file2xmp(path, false, host_.xmpConfig().flags).isEmpty())
    return false;
  // A file without XMP starts from rating 0 and label 0, so undo has definite values to put back.
  // A reject of -1 is kept.
  old.rating = data.rating >= -1 ? data.rating : 0;
  old.label = data.label >= 0 ? data.label : 0;
  old.labelText = data.labelText;
  return true;
}

// With a path the batch has exactly one row, which is -1 when the list does not hold the file;
// batchFile then falls back to the path. The test for row >= 0 keeps -1 from matching a currentRow
// of -1.
QList<int> KMO_Culling::batchRows(const kmo_filelist_t& files, const QString& path, int currentRow, int& flags) {
  if (path.isEmpty()) {
    flags = KMO_UNDO_RESTORE_CHECKS | KMO_UNDO_RESTORE_CURRENT;
    return host_.checkedRows(files);
  }
  const int row = host_.rowOfPath(path);
  flags = row >= 0 && row == currentRow ? int(KMO_UNDO_RESTORE_CURRENT) : 0;
  return {row};
}

void KMO_Culling::batchRatingLabel(const kmo_filelist_t& files, int rating, int label, bool relative,
                                   const QString& path) {
  if (!takeBatchLock(QStringLiteral("batchRatingLabel: File processing in progress, could not edit XMP"))) return;
  host_.batchRunning(true);
  host_.lockChecks(true);
  const int currentRow = host_.currentRow();
  KMO_Undo_record record;
  const QList<int> rows = batchRows(files, path, currentRow, record.flags);
  // A label of -2 is what marks a rating run, so rating callers must pass it.
  const bool isLabel = label > -2;
  record.type = isLabel ? KMO_UNDO_LABEL : KMO_UNDO_RATING;
  const int n = rows.size();
  bool currentTouched = false;
  QStringList writtenPaths;
  // The checked files that hold the value set once the run ends.
  int settled = 0;
  batch_run_t run;
  // QString::arg fills the lowest-numbered marker first, so the count goes to %1 although %2
  // stands earlier: "Setting rating for 12 files".
  runBatch(run, n, QStringLiteral("Setting %2 for %1 files").arg(n).arg(valueKind(isLabel)), [&](int i) {
    const int row = rows.at(i);
    const QString file = batchFile(run, row, path);
    if (file.isEmpty()) return false;
    kmo_cached_xmp_t old;
    if (!oldValues(row, file, old)) return false;
    XMPData data;
    unsigned mask;
    int newRating = rating;
    if (isLabel) {
      data.label = label;
      mask = XMPF_LABEL | XMPF_QUIET;
    } else {
      // An old rating of 4 with step 2 gives 6, clamped to 5; a reject of -1 with step 1 gives 0.
      if (relative) newRating = std::clamp(old.rating + rating, 0, 5);
      if (rating < -1) return false;
      // Nothing to write, but a checked file that already has the rating still counts towards
      // those that share it.
      if (newRating == old.rating) {
        if (host_.isChecked(file)) ++settled;
        return false;
      }
      data.rating = newRating;
      mask = XMPF_RATING | XMPF_QUIET;
    }
    const int r = setCFXMPData(file, data, mask);
    if (r == CFX_WRITTEN) {
      KMO_Undo_item item;
      item.path = file;
      // Only the field this run changed goes into the item; the other keeps the item's default.
      if (isLabel) {
        item.label = old.label;
        item.labelText = old.labelText;
      } else {
        item.rating = old.rating;
      }
      item.bits = host_.isChecked(file) ? FUF_Bits(FUF_CHECKED) : FUF_Bits(0);
      if (item.bits & FUF_CHECKED) ++settled;
      record.items << item;
      writtenPaths << file;
      if (row >= 0 && row == currentRow) {
        showValue(isLabel, isLabel ? label : newRating, true);
        currentTouched = true;
      }
    } else if (r == CFX_FAILED) {
      batchFailed(run, file);
    }
    // True after a failure too, since the attempt took time and events are due; only skipped files
    // return false.
    return true;
  });
  // Also stored after a cancel, so that the files written up to then can be undone.
  host_.storeUndo(record);
  if (!writtenPaths.isEmpty()) {
    bool drop = false;
    // Steps can leave a different rating on each file, so no single value can be tested against
    // the filter and drop stays false.
    if (!isLabel && rating >= -1 && !relative) drop = !host_.ratingPasses(rating);
    if (isLabel) drop = drop || !host_.labelPasses(label);
    const QString moveFrom = record.flags == KMO_UNDO_RESTORE_CURRENT || currentTouched ? targetFile() : QString();
    // Only files whose new value was written can leave the filter.
    host_.ratingOrLabelChanged(moveFrom, 1, 1, 0, drop, writtenPaths);
  }
  closeProgress(run.progress);
  host_.lockChecks(false);
  host_.releaseLock(false);
  host_.batchRunning(false);
  XMPData values;
  values.rating = rating;
  values.label = label;
  // Steps leave each file its own rating: those are counted anew.
  host_.afterRun(relative ? -1 : settled, isLabel ? XMPF_LABEL : XMPF_RATING, values);
}

// True for a record of another type means there was nothing to do here; false means the replay did
// not finish.
bool KMO_Culling::undoBatchLabelOrRating(const KMO_Undo_record& record) {
  if (record.type != KMO_UNDO_RATING && record.type != KMO_UNDO_LABEL) return true;
  // With XMP read-only nothing can be restored: the record stays.
  if (!takeBatchLock(QStringLiteral("undoBatchLabelOrRating: File processing in progress, could not edit XMP")))
    return false;
  host_.batchRunning(true);
  const bool isLabel = record.type == KMO_UNDO_LABEL;
  const int n = record.items.size();
  const int currentRow = host_.currentRow();
  int restored = 0;
  batch_run_t run;
  // A replay after a cancel is cheap for listed files: those already restored match their item and
  // are skipped.
  const bool done = runBatch(run, n, QStringLiteral("Restoring %2 for %1 files").arg(n).arg(valueKind(isLabel)),
                             [&](int i) {
    const KMO_Undo_item& item = record.items.at(i);
    if (!checkExistentFile(item.path, run.missingWarn)) return false;
    const int row = host_.rowOfPath(item.path);
    const kmo_cached_xmp_t current = row >= 0 ? host_.rowXMP(row) : kmo_cached_xmp_t();
    XMPData data;
    unsigned mask;
    if (isLabel) {
      if (item.label == current.label) return false;
      data.label = std::clamp(item.label, 0, 5);
      mask = XMPF_LABEL | XMPF_QUIET;
      // The stored label text is written along with the number only if there was one; the extra
      // mask bit selects that field.
      if (!item.labelText.isEmpty()) {
        data.labelText = item.labelText;
        mask |= XMPF_LABEL_TEXT;
      }
    } else {
      if (item.rating == current.rating) return false;
      if (current.rating <= -2) host_.log(QStringLiteral("Cannot retrieve current rating for %1").arg(item.path));
      // An old rating that was never known (-2 or less) is restored as 0, whereas a reject of -1
      // stays -1.
      data.rating = item.rating <= -2 ? 0 : std::min(item.rating, 5);
      mask = XMPF_RATING | XMPF_QUIET;
    }
    const int r = setCFXMPData(item.path, data, mask);
    if (r == CFX_WRITTEN) {
      ++restored;
      if (row >= 0 && row == currentRow) showValue(isLabel, isLabel ? data.label : data.rating, true);
    } else if (r == CFX_FAILED) {
      batchFailed(run, item.path);
    }
    return true;
  });
  closeProgress(run.progress);
  if (restored > 0) host_.ratingOrLabelChanged(targetFile(), 1, 1, 0, false, {});
  host_.refilterAfterUndo();
  host_.releaseLock(false);
  host_.batchRunning(false);
  host_.afterRun(-1, isLabel ? XMPF_LABEL : XMPF_RATING, XMPData());
  return done;
}

// ---- orientation ----

bool KMO_Culling::rotateXMP(int step, bool quiet, const QString& path, int* previous, bool absolute) {
  if (!xmpWritable()) {
    host_.beep();
    // This value cannot be an orientation, and batchRotate records an item only for a previous
    // value above 0, so nothing enters its undo record.
    if (previous) *previous = -1440;
    return true;
  }
  const int stored = host_.storedOrientation(path);
  // Without a stored orientation the turn starts from 1, the normal orientation in EXIF numbering.
  const int base = stored > 0 ? stored : 1;
  XMPData data;
  data.orientation = host_.orientationRotate(base, step, absolute);
  const int r = setCFXMPData(path, data, XMPF_ORIENTATION | (quiet ? XMPF_QUIET : 0u));
  // Set after a failed write as well, so a caller has to check the return value before using it
  // for undo.
  if (previous) *previous = base;
  return r == CFX_WRITTEN;
}

bool KMO_Culling::rotateView(int step, bool writeToXMP, bool absolute, bool quiet, bool lockHeld) {
  // With no current file there is no view to turn for it, so the grid's file is changed on disk
  // only.
  if (writeToXMP && host_.currentFile().isEmpty()) {
    const QString target = host_.gridTargetFile();
    if (!target.isEmpty()) return rotateXMP(step, quiet, target, nullptr, absolute);
  }
  const int before = host_.viewOrientation();
  const int orientation = host_.orientationRotate(before, step, absolute);
  host_.turnView(orientation);
  if (!writeToXMP) return true;
  // Batches already hold the lock and pass lockHeld; in that case this method neither takes nor
  // releases it.
  if (!lockHeld &&
      !host_.takeLock(QStringLiteral("rotateView: current file is in progress, not change XMP data"), true, 20)) {
    // The file keeps its orientation, so the view shows it again.
    host_.turnView(before);
    host_.notSaved(QStringLiteral("Orientation not saved: file processing in progress"));
    return false;
  }
  XMPData data;
  data.orientation = orientation;
  const int r = setCFXMPData(QString(), data, XMPF_ORIENTATION | (quiet ? XMPF_QUIET : 0u));
  if (!lockHeld) host_.releaseLock(false);
  return r == CFX_WRITTEN;
}

void KMO_Culling::batchRotate(const kmo_filelist_t& files, int step, const QString& path) {
  if (!takeBatchLock(QStringLiteral("batchRotate: File open in progress, could not edit XMP"))) return;
  host_.lockChecks(true);
  const int currentRow = host_.currentRow();
  KMO_Undo_record record;
  record.type = KMO_UNDO_ROTATE;
  const QList<int> rows = batchRows(files, path, currentRow, record.flags);
  const int n = rows.size();
  batch_run_t run;
  runBatch(run, n, QStringLiteral("Rotating %1 files").arg(n), [&](int i) {
    const int row = rows.at(i);
    const QString file = batchFile(run, row, path);
    if (file.isEmpty()) return false;
    // Read anew for each file, because events are processed between steps and the current file may
    // change meanwhile.
    const QString current = host_.currentFile();
    KMO_Undo_item item;
    item.path = file;
    bool ok;
    // The shown file is turned through the view, so that screen and XMP end with the same
    // orientation. Its undo value is therefore the view's orientation, read before the turn.
    if (row >= 0 && row == currentRow && file.compare(current, Qt::CaseInsensitive) == 0) {
      item.orientation = host_.viewOrientation();
      item.bits = FUF_CURRENT;
      ok = rotateView(step, true, false, true, true);
      if (ok) record.items << item;
    } else {
      int previous = 0;
      ok = rotateXMP(step, true, file, &previous, false);
      item.orientation = previous;
      if (ok && previous > 0) record.items << item;
    }
    if (!ok) batchFailed(run, file);
    return true;
  });
  // Turning the shown file alone is undone by turning it back.
  if (record.flags != KMO_UNDO_RESTORE_CURRENT) host_.storeUndo(record);
  closeProgress(run.progress);
  host_.releaseLock(false);
  host_.lockChecks(false);
}

bool KMO_Culling::undoBatchRotate(const KMO_Undo_record& record) {
  if (record.type != KMO_UNDO_ROTATE) return true;
  if (!takeBatchLock(QStringLiteral("undoBatchRotate: File processing in progress, could not edit XMP")))
    return false;
  const int n = record.items.size();
  batch_run_t run;
  const bool done = runBatch(run, n, QStringLiteral("Restoring orientation for %1 files").arg(n), [&](int i) {
    const KMO_Undo_item& item = record.items.at(i);
    if (!checkExistentFile(item.path, run.missingWarn)) return false;
    // Items hold the orientation itself and not a step, hence absolute = true. The shown file
    // again goes through the view, with the lock already held.
    const bool ok = item.path.compare(host_.currentFile(), Qt::CaseInsensitive) == 0
                        ? rotateView(item.orientation, true, true, true, true)
                        : rotateXMP(item.orientation, true, item.path, nullptr, true);
    if (!ok && !item.path.isEmpty()) batchFailed(run, item.path);
    return true;
  });
  closeProgress(run.progress);
  host_.releaseLock(false);
  return done;
}

// ---- titles and descriptions ----

namespace {

QString iptcKind(unsigned mask) {
  // Both bits have to be compared: a plain nonzero test would also accept a title or a description
  // alone.
  if ((mask & (XMPF_TITLE | XMPF_DESCRIPTION)) == (XMPF_TITLE | XMPF_DESCRIPTION))
    return QStringLiteral("Title/Description");
  return mask & XMPF_TITLE ? QStringLiteral("Title") : QStringLiteral("Description");
}

unsigned iptcMaskOf(int type) {
  switch (type) {
    case KMO_UNDO_TITLE: return XMPF_TITLE;
    case KMO_UNDO_DESCRIPTION: return XMPF_DESCRIPTION;
    // Stands for the combined title and description type; undoBatchIPTC turns other record types
    // away before it asks.
    default: return XMPF_TITLE | XMPF_DESCRIPTION;
  }
}

}  // namespace

void KMO_Culling::batchSetIPTC(const kmo_filelist_t& files, unsigned mask, const QString& title,
                               const QString& description) {
  // Other bits are dropped first, so an edit without either field ends here before the lock is
  // requested.
  mask &= XMPF_TITLE | XMPF_DESCRIPTION;
  if (mask == 0 || !takeBatchLock(QStringLiteral("batchSetIPTC: File processing in progress, could not edit XMP")))
    return;
  host_.lockChecks(true);
  const int currentRow = host_.currentRow();
  const QList<int> rows = host_.checkedRows(files);
  const int n = rows.size();
  KMO_Undo_record record;
  record.type = mask == (XMPF_TITLE | XMPF_DESCRIPTION) ? KMO_UNDO_TITLE_DESCRIPTION
                : mask == XMPF_TITLE                     ? KMO_UNDO_TITLE
                                                         : KMO_UNDO_DESCRIPTION;
  record.flags = KMO_UNDO_RESTORE_CHECKS | KMO_UNDO_RESTORE_CURRENT;
  int settled = 0;
  batch_run_t run;
  runBatch(run, n, QStringLiteral("Setting %2 for %1 files").arg(n).arg(iptcKind(mask)), [&](int i) {
    const int row = rows.at(i);
    // An image deleted after listing gets no sidecar of its own.
    const QString file = batchFile(run, row, QString());
    if (file.isEmpty()) return false;
    // Taken from the list before the write, as these are the texts undo has to restore.
    const kmo_cached_xmp_t old = host_.rowXMP(row);
    XMPData data;
    if (mask & XMPF_TITLE) data.title = title;
    if (mask & XMPF_DESCRIPTION) data.description = description;
    const int r = setCFXMPData(file, data, mask | XMPF_QUIET);
    if (r == CFX_WRITTEN) {
      KMO_Undo_item item;
      item.path = file;
      if (mask & XMPF_TITLE) item.title = old.title;
      if (mask & XMPF_DESCRIPTION) item.description = old.description;
      record.items << item;
      ++settled;  // the rows are checked ones
      if (row == currentRow) host_.showTitleDescription(title, description, mask);
    } else if (r == CFX_FAILED) {
      batchFailed(run, file);
    }
    return true;
  });
  host_.storeUndo(record);
  closeProgress(run.progress);
  host_.lockChecks(false);
  host_.releaseLock(false);
  XMPData values;
  values.title = title;
  values.description = description;
  host_.afterRun(settled, mask, values);
}

bool KMO_Culling::undoBatchIPTC(const KMO_Undo_record& record) {
  if (record.type != KMO_UNDO_TITLE && record.type != KMO_UNDO_DESCRIPTION &&
      record.type != KMO_UNDO_TITLE_DESCRIPTION)
    return true;
  // With XMP read-only nothing can be restored: the record stays.
  if (!takeBatchLock(QStringLiteral("undoBatchIPTC: File processing in progress, could not edit XMP"))) return false;
  const unsigned mask = iptcMaskOf(record.type);
  const int n = record.items.size();
  const int currentRow = host_.currentRow();
  batch_run_t run;
  const bool done = runBatch(run, n, QStringLiteral("Restoring %2 for %1 files").arg(n).arg(iptcKind(mask)),
                             [&](int i) {
    const KMO_Undo_item& item = record.items.at(i);
    if (!checkExistentFile(item.path, run.missingWarn)) return false;
    const int row = host_.rowOfPath(item.path);
    // A file that has left the list is compared with the values in its XMP, so that unchanged
    // files are not rewritten.
    kmo_cached_xmp_t current;
    if (row >= 0) {
      current = host_.rowXMP(row);
    } else {
      XMPData read;
      host_.readXMP(item.path, read, XMPF_TITLE | XMPF_DESCRIPTION);
      current.title = read.title;
      current.description = read.description;
    }
    // A field outside the mask counts as unchanged. Undoing a title alone is thus skipped when the
    // titles match, however much the descriptions differ.
    const bool titleSame = !(mask & XMPF_TITLE) || current.title == item.title;
    const bool descriptionSame = !(mask & XMPF_DESCRIPTION) || current.description == item.description;
    if (titleSame && descriptionSame) return false;
    XMPData data;
    // Both texts are filled in, but the mask passed to the write selects which of them is stored.
    data.title = item.title;
    data.description = item.description;
    const int r = setCFXMPData(item.path, data, mask | XMPF_QUIET);
    if (r == CFX_WRITTEN && row >= 0 && row == currentRow)
      host_.showTitleDescription(item.title, item.description, mask);
    else if (r == CFX_FAILED)
      batchFailed(run, item.path);
    return true;
  });
  closeProgress(run.progress);
  host_.releaseLock(false);
  // No common value is passed on, since each file got its own old texts back; -1 takes the place
  // of a count.
  host_.afterRun(-1, mask, XMPData());
  return done;
}
