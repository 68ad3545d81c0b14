/*
 * Stands in for five ports at once, so that a test can run an apply block without a window, a GPU
 * or a database. Commands append one line of text to a shared list, while queries return a public
 * field and leave no trace in the list. A test sets the fields first, runs the block, then
 * compares the list, in which both the order and the exact wording count.
 */
#pragma once
// Records what the GPU, file-type, thumbnail, image-limit, tone and
// exposure-mark apply blocks ask of the running program, and answers their
// questions from fields a test sets.
#include <QString>
#include <QStringList>

#include "prefs/base/kmo_prefs_apply_files_ports.h"

// One object serves all five interfaces, so calls made through different ports land in a single
// sequence and their relative order can be checked. Commands do not feed back into the answers,
// with two exceptions: exchangePairingWord and setBoost. After setGPURendering(false), for
// example, gpuRenderingPossible still returns whatever the test put in gpuPossible.
class RecordingFilesPorts : public KMO_FileTypesApplyPort,
                            public KMO_ThumbnailApplyPort,
                            public KMO_ThumbDBApplyPort,
                            public KMO_DisplayApplyPort,
                            public KMO_RawProcessorsApplyPort {
 public:
  // Grows in call order and is never cleared here; a test that reuses the object for a second run
  // has to clear it or expect the earlier entries as well.
  QStringList calls;

  // Answers.
  unsigned heldPairing = 1;
  // Differs from activeThumb on purpose of comparison: a "fileMenu" entry then shows which of the
  // two names the block used.
  QString current = QStringLiteral("/photos/a.cr2");
  bool gridWithoutRaw = false;
  QString activeThumb = QStringLiteral("/photos/b.cr2");
  bool singleKeys = true;
  bool writable = true;
  bool grid = false;
  bool loaded = true;
  bool raw = true;
  bool shownRaw = true;
  bool gpuPossible = true;
  bool gpuRaw = false;
  int fpBits = 0;
  int curves = 21;
  float boostValue = 0.0f;
  quint32 filters = 0x94949494u;

  void initExtTable(const KMO_FileTypeTables& t) override {
    // The four flags print as adjacent digits, so true, false, true, true reads "1011". The three
    // extension texts go in through one arg call, which keeps a percent sign inside one of them
    // from being taken as a place marker.
    calls << QStringLiteral("initExtTable %1%2%3%4 %5|%6|%7")
                 .arg(t.analyse)
                 .arg(t.tiff)
                 .arg(t.png)
                 .arg(t.heic)
                 .arg(t.tiffExts, t.heicExts, t.rawTiffs);
  }
  void rebuildExtensionData() override { calls << "rebuildExtensionData"; }
  void setDirRefresh(float period) override { calls << QStringLiteral("dirRefresh %1").arg(period); }
  // Works as a real exchange: the new word is stored and the previous one returned. With the
  // initial 1, passing 3 logs "pairing 3" and returns 1, and the next exchange returns 3.
  unsigned exchangePairingWord(unsigned word) override {
    calls << QStringLiteral("pairing %1").arg(word);
    const unsigned held = heldPairing;
    heldPairing = word;
    return held;
  }
  void forcedClearFileNameCache() override { calls << "forcedClear"; }
  void setCopyMoveExtensions(const QString& text) override { calls << "copyMoveExts " + text; }

  QString currentFile() override { return current; }
  bool gridWithoutRawRead() override { return gridWithoutRaw; }
  QString activeThumbnailFile() override { return activeThumb; }
  void refreshFileMenu(const QString& name) override { calls << "fileMenu " + name; }
  bool singleFileKeys() override { return singleKeys; }
  bool xmpWritable() override { return writable; }
  bool gridVisible() override { return grid; }
  bool imageLoaded() override { return loaded; }
  void enableXMPControls() override { calls << "enableXMP"; }
  void setXMPFromGrid() override { calls << "xmpFromGrid"; }
  void enableRotationControls() override { calls << "enableRotation"; }
  void disableRotationControls() override { calls << "disableRotation"; }
  void disableXMPControls() override { calls << "disableXMP"; }
  // Booleans are written as 1 or 0 throughout, so switching the panel off gives "xmpPanel 0".
  void setXMPPanelAvailable(bool on) override { calls << QStringLiteral("xmpPanel %1").arg(on); }
  void setThumbnailDrag(bool on) override { calls << QStringLiteral("drag %1").arg(on); }
  void publishThumbnailOptions(int word) override { calls << QStringLiteral("key13 %1").arg(word); }
  // Written in lower-case hexadecimal without padding: 255 becomes "key12 0xff".
  void publishReaderOptions(quint32 word) override { calls << QStringLiteral("key12 0x%1").arg(word, 0, 16); }

  void pushWriterRequest(int kind, const QString& folder, int size) override {
    // The quotes keep an empty folder visible in the entry, as in "dbRequest 1 '' 0".
    calls << QStringLiteral("dbRequest %1 '%2' %3").arg(kind).arg(folder).arg(size);
  }
  void setClearThumbsDBEnabled(bool on) override { calls << QStringLiteral("clearThumbsDB %1").arg(on); }
  // Flattens the struct into one entry, so an expected string must list the values in this order;
  // the same holds for publishImageSizeLimits.
  void publishStorageOptions(const ThumbnailDbParams& p) override {
    calls << QStringLiteral("key4 %1 %2 %3 %4 %5")
                 .arg(p.use)
                 .arg(p.smallThumbs)
                 .arg(p.compression)
                 .arg(p.minProcMs)
                 .arg(p.filesProcessing);
  }

  bool gpuRenderingPossible() override { return gpuPossible; }
  void setGPURendering(bool on) override { calls << QStringLiteral("setGPURendering %1").arg(on); }
  bool sceneHasGPURaw() override { return gpuRaw; }
  void setSyncUpload(bool on) override { calls << QStringLiteral("syncUpload %1").arg(on); }
  int focusPeakingBits() override { return fpBits; }
  void selectShader(int r, int d, int bits, int mode) override {
    calls << QStringLiteral("selectShader %1 %2 %3 %4").arg(r).arg(d).arg(bits).arg(mode);
  }
  void setupProcessingButtons() override { calls << "processingButtons"; }

  void setImageLimits(qint64 jpeg, qint64 png, qint64 tiff, qint64 heic) override {
    calls << QStringLiteral("imageLimits %1 %2 %3 %4").arg(jpeg).arg(png).arg(tiff).arg(heic);
  }
  void setCacheRawMpixLimit(int mpix) override { calls << QStringLiteral("rawMpix %1").arg(mpix); }
  void publishImageSizeLimits(const ImageSizeLimits& s) override {
    calls << QStringLiteral("sizeKeys %1 %2 %3 %4 %5 %6 %7 %8")
                 .arg(s.pngPreviewMpix)
                 .arg(s.pngMpix)
                 .arg(s.tiffPreviewMpix)
                 .arg(s.tiffMpix)
                 .arg(s.tiffSupportMode)
                 .arg(s.heicPreviewMpix)
                 .arg(s.heicMpix)
                 .arg(s.tiffRawCheckMpix);
  }
  int toneCurveCount() override { return curves; }
  // The index is logged as given and not checked against curves, so an out-of-range choice by the
  // caller shows up in the list.
  void setToneCurve(int index) override { calls << QStringLiteral("toneCurve %1").arg(index); }
  bool rawLoaded() override { return raw; }
  bool rawShown() override { return shownRaw; }
  void enableContrast(bool on) override { calls << QStringLiteral("enableContrast %1").arg(on); }
  void resetContrast() override { calls << "contrast 0"; }
  void setBaselineExposure(bool on) override { calls << QStringLiteral("ble %1").arg(on); }
  void setLinearExposureReset(bool on) override { calls << QStringLiteral("linearReset %1").arg(on); }
  float boost() override { return boostValue; }
  // Stores the value as well as logging it, so a block that reads boost() after setting it sees
  // its own change. Setting 0.5 logs "boost 0.5".
  void setBoost(float v) override {
    boostValue = v;
    calls << QStringLiteral("boost %1").arg(v);
  }
  void setColorMatrixSources(int bits) override { calls << QStringLiteral("matrixSources %1").arg(bits); }
  void setColorProfile() override { calls << "colorProfile"; }
  void reprocessFile() override { calls << "reprocess"; }
  void refreshWBBar() override { calls << "wbBar"; }
  void setAutoExposureIsoCeiling(int iso) override { calls << QStringLiteral("aeIso %1").arg(iso); }
  quint32 colourFilterCode() override { return filters; }
};
