#pragma once
// The window's side of the XMP work: it answers KMO_Culling's questions
// about the thumbnail list, the preferences, the lock and the panels, shows
// the written values on the panel and the rating and label actions, moves
// on after a change, and shows the boxes and progress dialog through
// function objects that tests replace.
#include <QPointer>
#include <QString>

#include "culling/base/culling_host.h"
#include "culling/base/kmo_culling.h"

#include "culling/control/culling_parts.h"
#include "vocab/pref_key_t.h"

class QProgressDialog;
class QWidget;
class kmo_image_service;

// The message boxes of the culling commands.
class KMO_CullingBoxes {
 public:
  virtual ~KMO_CullingBoxes() = default;
  // True for Overwrite, or for a ticked "Do not warn again".
  virtual bool showBox(kmo_culling_box kind, const QString& title, const QString& text) = 0;
};

class KMO_WindowCulling : public KMO_CullingHost, public KMO_CullingBoxes {
 public:
  // `images` pages on after a change; `services` holds the file
  // operations (the batch targets, the undo stack) and the display.
  KMO_WindowCulling(const kmo_culling_parts_t& parts, kmo_image_service& images,
                    const kmo_culling_services_t& services);
  ~KMO_WindowCulling() override;

  // Whether a single-file command goes to the checked files.
  bool cullingAsBatch();
  // The rating and label actions check the shown file's values, unless the
  // commands act on the checked files.
  void checkRatingActions(int rating);
  void checkLabelActions(int label);
  // The progress dialog of a run over many files, shown at once.
  QProgressDialog* makeBatchProgressDialog2(const QString& label, int maximum, QWidget* parent);

  KMO_Culling culling;
  // The boxes the commands show: the window's own, or those a test put in
  // their place (null puts the window's back).
  KMO_CullingBoxes& boxes();
  void setBoxes(KMO_CullingBoxes* boxes);
  // The window's own box, over the window and styled as the preferences ask.
  bool showBox(kmo_culling_box kind, const QString& title, const QString& text) override;

  int pref(const pref_key_t& key) override;
  KMO_XMPWConfig& xmpConfig() override;
  QString makeXMPSettingsString() override;
  float baselineExposure() override;
  float fullBLE() override;
  void log(const QString& line) override;
  int writeXMP(const QString& path, const QString& paired, const QString& other, XMPData& data, unsigned mask,
               const KMO_XMPWConfig& config, int* pairedResult, int* writeError) override;
  bool readXMP(const QString& path, XMPData& data, unsigned mask) override;
  void suppressFolderRefresh() override;
  QString currentFile() override;
  QString gridTargetFile() override;
  int rowOfPath(const QString& path) override;
  int currentRow() override;
  int rowCount() override;
  QString rowPath(int row) override;
  QString rowPaired(int row) override;
  bool rowXMPDisabled(int row) override;
  kmo_cached_xmp_t rowXMP(int row) override;
  bool listHolds(const QString& path) override;
  bool isChecked(const QString& path) override;
  QList<int> checkedRows(const kmo_filelist_t& files) override;
  void lockChecks(bool locked) override;
  bool takeLock(const QString& busyText, bool checkThumbQueue, int timeoutMs) override;
  void releaseLock(bool clearPager) override;
  void batchRunning(bool running) override;
  void folderMonitorPaused(bool paused) override;
  qint64 nowMs() override;
  void processEventsIfTimePassed(qint64& lastRun, bool all) override;
  void progressOpen(const QString& label, int maximum) override;
  void progressValue(int value) override;
  bool progressCancelled() override;
  void progressClose() override;
  bool box(kmo_culling_box kind, const QString& title, const QString& text) override;
  void storeUndo(const KMO_Undo_record& record) override;
  int panelRating() override;
  int panelLabel() override;
  void showRating(int rating, bool force) override;
  void showLabel(int label, bool force) override;
  void showTitleDescription(const QString& title, const QString& description, unsigned mask) override;
  void feedback(bool isLabel, int value, bool saved) override;
  bool ratingPasses(int rating) override;
  bool labelPasses(int label) override;
  bool ratingOrLabelChanged(const QString& path, int navigate, int step, unsigned kinds, bool dropFromList,
                            const QStringList& paths) override;
  int orientationRotate(int orientation, int step, bool absolute) override;
  int viewOrientation() override;
  void turnView(int orientation) override;
  int storedOrientation(const QString& path) override;
  void beep() override;
  void notSaved(const QString& text) override;
  void afterRun(int settled, unsigned fields, const XMPData& values) override;
  void refilterAfterUndo() override;

 private:
  // Shows the confirmation overlay with its current text for 500 ms.
  void runOverlay();
  const kmo_culling_parts_t w_;
  kmo_image_service& images_;
  const kmo_culling_services_t& services_;
  KMO_CullingBoxes* boxes_ = nullptr;
  QPointer<QProgressDialog> progress_;
};
