/*
 * Stands in for the colour, cache, browse-action and XMP side of the window while the preferences
 * blocks run. One object implements the four ports and writes their calls into one list, so a test
 * can check order across ports. Questions are answered from public members that a test sets
 * beforehand, and asking one leaves no line, apart from the label read. A few setters also store
 * what they receive, so a later question in the same run gets the new value: the internal profile,
 * the published thumbnail space and the raw option word.
 */
#pragma once
// Recorders of the colour, cache, browse-action and XMP ports of the
// preferences applier: each call the blocks make is written to a list of
// lines; the answers are plain members a test sets.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

#include "prefs/base/browse_actions_apply_port.h"
#include "prefs/base/cache_apply_port.h"
#include "prefs/base/colour_apply_port.h"
#include "prefs/base/xmp_apply_port.h"
#include "processing/base/lab2rgb_data.h"

// RecordingPort owns one of these and returns it as each of the four port references. Its own call
// list is separate, so the order between a call noted there and one noted here is not recorded.
class RecordingProcessingPorts : public KMO_ColourApplyPort,
                                 public KMO_CacheApplyPort,
                                 public KMO_BrowseActionsApplyPort,
                                 public KMO_XMPApplyPort {
 public:
  // `optionWordSource`, when given, answers the raw cache's option word
  // until the blocks set one.
  explicit RecordingProcessingPorts(std::function<quint32()> optionWordSource = {})
      : optionWordSource(std::move(optionWordSource)) {}

  // Every call, in order.
  QStringList calls;

  // What the colour port answers.
  int internal = 0;
  // Stays as the test set it, since no recorder call writes it; setInternalProfile changes
  // `internal` alone.
  int file = -1;
  bool withoutRaw = false;
  bool xtrans = false;
  bool usm = true;
  bool fbo = true;
  // Sixty-four filler bytes; the thumbnail profile line prints just the size, so a test can
  // recognise this profile by the number 64.
  QByteArray display = QByteArray(64, 'd');
  // Starts at -1 and takes the index of the latest setThumbnailColorProfile call, so a second run
  // on the same object sees the space published by the first.
  int publishedSpace = -1;
  // The last conversion data handed over.
  LAB2RGB_data_t thumbData;
  // Kept whole because the recorded line shows gamma and the table flag but not the matrix or the
  // white point; a test of those reads them here.
  LAB2RGB_data_t imageData;

  int internalProfile() override { return internal; }
  int fileProfile() override { return file; }
  // Stores the index before noting it, so internalProfile answers the new value for the rest of
  // the run. Setting 3 gives the line "internalProfile 3".
  void setInternalProfile(int index) override {
    internal = index;
    calls << QStringLiteral("internalProfile %1").arg(index);
  }
  bool showsImageWithoutRaw() override { return withoutRaw; }
  bool isXTrans() override { return xtrans; }
  void setSceneColorManaged(bool on) override { calls << QStringLiteral("sceneCM %1").arg(on); }
  bool screenSharpeningAvailable() override { return usm; }
  bool framebufferObjects() override { return fbo; }
  void runAnisoTest() override { calls << "anisoTest"; }
  // Booleans print as 1 or 0 in these lines, so a call with true, 2 and false reads
  // "displayProfiles 1 2 0".
  void makeDisplayProfiles(bool all, int previous, bool progress) override {
    calls << QStringLiteral("displayProfiles %1 %2 %3").arg(all).arg(previous).arg(progress);
  }
  void processEvents() override { calls << "processEvents"; }
  void forceImageRefreshNow() override { calls << "forceRefreshNow"; }
  void updateAllViews() override { calls << "updateAllViews"; }
  // Gamma is a float and is printed with six significant digits, so 2.2f appears as "2.2" and not
  // with the digits of its binary rounding.
  void publishThumbnailConversion(const LAB2RGB_data_t& d) override {
    thumbData = d;
    calls << QStringLiteral("thumbConversion gamma=%1 table=%2").arg(double(d.gamma)).arg(d.useGammaTable);
  }
  void setImageConversion(const LAB2RGB_data_t& d, bool cmyk) override {
    imageData = d;
    calls << QStringLiteral("imageConversion gamma=%1 table=%2 cmyk=%3").arg(double(d.gamma)).arg(d.useGammaTable).arg(cmyk);
  }
  QByteArray displayProfileData() override { return display; }
  // Builds a different text for each index, "icc2" for index 2, so the profile that ends up in a
  // thumbnail profile line shows which space was asked for.
  QByteArray outputSpaceProfile(int index) override { return QByteArray("icc") + QByteArray::number(index); }
  int publishedThumbnailSpace() override { return publishedSpace; }
  // The profile is written out as text but the display profile by its size. With the defaults,
  // index 2 gives "thumbProfile 2 icc2 64".
  void setThumbnailColorProfile(int index, const QByteArray& profile, const QByteArray& d) override {
    publishedSpace = index;
    calls << QStringLiteral("thumbProfile %1 %2 %3").arg(index).arg(QString::fromLatin1(profile)).arg(d.size());
  }
  void rememberFilmstripPosition() override { calls << "rememberPosition"; }
  void restoreFilmstripPosition() override { calls << "restorePosition"; }
  void requestVisibleThumbnails() override { calls << "visibleThumbnails"; }
  void updateProgramLabels() override { calls << "programLabels"; }

  // What the cache port answers.
  qint64 memoryMiB = 16 * 1024;
  quint32 optionWord = 0;
  // Called afresh at each read, so the answer follows its source. In RecordingPort it computes the
  // word from the window's preferences, and a preference changed in mid-run shows in the next
  // read.
  std::function<quint32()> optionWordSource;
  bool rawOffAllowed = true;

  void setThumbnailBudgetKB(int kib) override { calls << QStringLiteral("thumbBudget %1").arg(kib); }
  void setMetadataEntryLimit(int n) override { calls << QStringLiteral("metadataLimit %1").arg(n); }
  // The default of 16 * 1024 MiB is 16 GiB, a fixed amount, so cache sizes derived from it do not
  // depend on the machine running the test.
  qint64 systemMemoryMiB() override { return memoryMiB; }
  void setRawCacheSize(int n) override { calls << QStringLiteral("rawCacheSize %1").arg(n); }
  void setRawThreading(int n) override { calls << QStringLiteral("rawThreading %1").arg(n); }
  void setJpegCacheSize(int n) override { calls << QStringLiteral("jpegCacheSize %1").arg(n); }
  void setJpegThreading(int n) override { calls << QStringLiteral("jpegThreading %1").arg(n); }
  // A source takes precedence over the stored word; a test that wants to set optionWord directly
  // has to construct the recorder without a source.
  quint32 rawOptionWord() override { return optionWordSource ? optionWordSource() : optionWord; }
  // The source has to be dropped here. Otherwise rawOptionWord would go on answering from it and
  // the word just set would not be seen.
  void setRawOptionWord(quint32 bits) override {
    optionWordSource = nullptr;
    optionWord = bits;
    calls << QStringLiteral("rawOptions %1").arg(bits);
  }
  bool disableRawAllowed() override { return rawOffAllowed; }
  void setInternalJpegOpenMode(bool on) override { calls << QStringLiteral("previewFirst %1").arg(on); }

  // What the browse-action port answers.
  QString currentFile = QStringLiteral("/photos/a.cr2");
  QString currentFolder = QStringLiteral("/photos");
  int mode = 0;
  bool undelete = false;
  quint32 features = 0x1;

  QString currentFilePath() override { return currentFile; }
  QString currentFolderPath() override { return currentFolder; }
  int browsingMode() override { return mode; }
  bool undeleteEnabled() override { return undelete; }
  quint32 featureWord() override { return features; }
  // Notes the request without keeping a state per action, so repeated calls for one id leave
  // repeated lines, and a test of the final state looks at the last of them.
  void setActionEnabled(const QString& id, bool on) override { calls << QStringLiteral("enable %1 %2").arg(id).arg(on); }
  void setActionVisible(const QString& id, bool on) override { calls << QStringLiteral("show %1 %2").arg(id).arg(on); }
  // Both texts go in through a single arg call, so a percent sign with a digit inside the id is
  // not mistaken for the next place marker.
  void setActionText(const QString& id, const QString& text) override { calls << QStringLiteral("text %1 %2").arg(id, text); }
  void setPanelsTranslucentOutside(bool on) override { calls << QStringLiteral("panelsTranslucent %1").arg(on); }

  // What the XMP port answers.
  bool raw = true;
  bool grid = false;
  QStringList labels{"Red", "Yellow", "Green", "Blue", "Purple"};
  bool labelRead = true;
  int label = 2;

  bool rawDataLoaded() override { return raw; }
  bool gridVisible() override { return grid; }
  // The mask is written in lower-case hexadecimal without padding: 31 becomes "writeRPPS 0x1f".
  void writeRPPS(unsigned mask) override { calls << QStringLiteral("writeRPPS 0x%1").arg(mask, 0, 16); }
  void writeFullXMP(unsigned mask) override { calls << QStringLiteral("writeFullXMP 0x%1").arg(mask, 0, 16); }
  QStringList xmpLabels() override { return labels; }
  // The labels are joined by commas without spaces, so the default five end the line as
  // "Red,Yellow,Green,Blue,Purple".
  void setXMPPanelButtons(bool reject, bool readOnly, const QStringList& l) override {
    calls << QStringLiteral("xmpPanelButtons %1 %2 %3").arg(reject).arg(readOnly).arg(l.join(','));
  }
  void refreshXMPTexts() override { calls << "xmpTexts"; }
  void setStatusBarVisibility() override { calls << "statusBarVisibility"; }
  void showXMPPanel() override { calls << "showXMPPanel"; }
  void publishExifGps(bool shown, int source) override { calls << QStringLiteral("exifGps %1 %2").arg(shown).arg(source); }
  // RecordingViewPorts writes the same text for its rebuildXMPConfig. The two stay apart because
  // each recorder has a list of its own.
  void publishXMPConfig() override { calls << "xmpConfig"; }
  // Notes the attempt even when it fails. With labelRead false the caller's variable is left
  // untouched, so whatever it held before the call remains; with labelRead true the pointer must
  // be valid.
  bool readCurrentLabel(int* l) override {
    calls << "readLabel";
    if (labelRead) *l = label;
    return labelRead;
  }
  // Does not change `label`: after writing 4, a read still answers the value the test set.
  void writeCurrentLabel(int l) override { calls << QStringLiteral("writeLabel %1").arg(l); }
};
