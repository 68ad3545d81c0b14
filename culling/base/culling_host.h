#pragma once
// What the culling commands need of the main window: its preferences and
// XMP configuration, the metadata decoder's writer, the thumbnail list, the
// undo stack, the panels that show the current file's values, the
// image-processing lock, the clock, the event loop and the boxes. The main
// window answers them; tests answer them from a script.
#include <QList>
#include <QString>
#include <QStringList>

#include "vocab/kmo_filelist.h"
#include "vocab/pref_key_t.h"
#include "xmp/kmo_xmpw_config.h"
#include "xmp/xmp_data.h"

struct KMO_Undo_record;

// The cached XMP values of a listed file; -3 when its metadata is not read.
struct kmo_cached_xmp_t {
  int rating = -3;
  int label = -3;
  QString labelText;
  QString title;
  QString description;
};

// The message boxes of the culling commands.
enum class kmo_culling_box {
  OverwriteOtherSidecar,  // Warning; Overwrite and Cancel; true for Overwrite
  JpegWriteFailed,        // Critical; OK
  SidecarWriteFailed,     // Critical; OK
  XMPWarning,             // Critical; OK and "Do not warn again"; true when ticked
};

class KMO_CullingHost {
 public:
  virtual ~KMO_CullingHost() = default;

  // --- preferences and configuration ---
  // An integer preference; 0 when absent.
  virtual int pref(const pref_key_t& key) = 0;
  virtual KMO_XMPWConfig& xmpConfig() = 0;
  // The processing-settings text of the shown image.
  virtual QString makeXMPSettingsString() = 0;
  // The shown image's baseline exposure (below -901 when not known) and
  // the full baseline of the raw processor.
  virtual float baselineExposure() = 0;
  virtual float fullBLE() = 0;
  virtual void log(const QString& line) = 0;

  // --- the writer (the metadata decoder's writeXMP) ---
  // writeError receives the errno of the file write that failed (0 when
  // none), so the warning can name a full disk.
  virtual int writeXMP(const QString& path, const QString& paired, const QString& other, XMPData& data,
                       unsigned mask, const KMO_XMPWConfig& config, int* pairedResult, int* writeError) = 0;
  // The XMP read of a file with the window's configuration.
  virtual bool readXMP(const QString& path, XMPData& data, unsigned mask) = 0;
  virtual void suppressFolderRefresh() = 0;

  // --- the thumbnail list ---
  // The file shown in the main view; empty when none.
  virtual QString currentFile() = 0;
  // The grid's active file when the grid is shown without raw reading,
  // else empty.
  virtual QString gridTargetFile() = 0;
  virtual int rowOfPath(const QString& path) = 0;
  // The current file's row, else the active thumbnail's; -1 when none.
  virtual int currentRow() = 0;
  virtual int rowCount() = 0;
  virtual QString rowPath(int row) = 0;
  virtual QString rowPaired(int row) = 0;
  virtual bool rowXMPDisabled(int row) = 0;
  virtual kmo_cached_xmp_t rowXMP(int row) = 0;
  // Whether the list holds a file of that path, without regard to case.
  virtual bool listHolds(const QString& path) = 0;
  virtual bool isChecked(const QString& path) = 0;
  // The rows of the checked files among files, or of all checked files
  // when files is empty.
  virtual QList<int> checkedRows(const kmo_filelist_t& files) = 0;
  virtual void lockChecks(bool locked) = 0;

  // --- the frame of a run ---
  // One try of timeoutMs at the image-processing lock, a beep on refusal.
  virtual bool takeLock(const QString& busyText, bool checkThumbQueue, int timeoutMs) = 0;
  virtual void releaseLock(bool clearPager) = 0;
  // Sets or clears the batch bit of the filter request word.
  virtual void batchRunning(bool running) = 0;
  virtual void folderMonitorPaused(bool paused) = 0;
  virtual qint64 nowMs() = 0;
  // Processes events when more than 100 ms passed since lastRun: all
  // events when all is true, else without user input.
  virtual void processEventsIfTimePassed(qint64& lastRun, bool all) = 0;
  virtual void progressOpen(const QString& label, int maximum) = 0;
  virtual void progressValue(int value) = 0;
  virtual bool progressCancelled() = 0;
  virtual void progressClose() = 0;
  virtual bool box(kmo_culling_box kind, const QString& title, const QString& text) = 0;

  // --- undo and the shown values ---
  virtual void storeUndo(const KMO_Undo_record& record) = 0;
  // The rating and label the panel shows.
  virtual int panelRating() = 0;
  virtual int panelLabel() = 0;
  // Shows a value written to the current file on the panel, the actions
  // and the bottom bar.
  // force shows it even when the panel remembers it as shown.
  virtual void showRating(int rating, bool force) = 0;
  virtual void showLabel(int label, bool force) = 0;
  // Shows a title and description written to the current file on the
  // panel (the fields mask selects: XMPF_TITLE, XMPF_DESCRIPTION).
  virtual void showTitleDescription(const QString& title, const QString& description, unsigned mask) = 0;
  // The confirmation overlay (when the preferences ask for it).
  virtual void feedback(bool isLabel, int value, bool saved) = 0;
  // Whether the filter in force lets a rating or label through.
  virtual bool ratingPasses(int rating) = 0;
  virtual bool labelPasses(int label) = 0;
  // Takes dropped files out of the list, moves on as the panel's choice
  // asks, and marks the list for re-filtering; true when it moved.
  virtual bool ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds, bool dropFromList,
                                    const QStringList& paths) = 0;
  // Orientations: the EXIF orientation after a step (an angle, a mirror
  // step 1 or -1, or with absolute the new orientation itself); the main
  // view's orientation and turning it; a file's orientation as its XMP
  // holds it, else its own, 0 when neither is known.
  virtual int orientationRotate(int orientation, int step, bool absolute) = 0;
  virtual int viewOrientation() = 0;
  virtual void turnView(int orientation) = 0;
  virtual int storedOrientation(const QString& path) = 0;
  virtual void beep() = 0;
  // Tells the user briefly that a change was not saved.
  virtual void notSaved(const QString& text) = 0;
  // The statistics of the checked files and the file menu after values
  // were written: `settled` checked files now hold the fields of `values`
  // that `fields` selects (XMPF_RATING, XMPF_LABEL, XMPF_TITLE,
  // XMPF_DESCRIPTION); -1 when the written values must be counted anew.
  virtual void afterRun(int settled, unsigned fields, const XMPData& values) = 0;
  // After an undo: the list is marked for re-filtering when its filter or
  // sort order depend on metadata.
  virtual void refilterAfterUndo() = 0;
};
