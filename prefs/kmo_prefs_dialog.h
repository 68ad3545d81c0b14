#pragma once
// The modal preferences dialog: a list of sections on the left, one page per
// section on the right (the page stack and the section list are indexed
// alike), Restore Defaults, Cancel and OK below. It edits its own copy of
// the preferences; changes of the interface controls are announced at once
// through interfaceChanged.
//
// Pages: the controls of the sections belong to page classes
// (prefs/pages/), each building its controls onto the section pages
// (pages.at(section), pageLayouts.at(section)) and appending its table of
// bindings with bind(). The pages build once, in a fixed order, from the
// constructor; the table's order is the order in which initControls loads
// the controls.
#include <QDialog>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include "prefs/kmo_pref_binding.h"
#include "vocab/kmo_prefs.h"

class KMO_PrefsPage;
class QAbstractButton;
class QDialogButtonBox;
class QGridLayout;
class QListWidget;
class QStackedWidget;
class QWidget;

// The facts of the machine that the machine-dependent defaults come from;
// the real machine unless a caller injects others.
struct KMO_PrefsMachine {
  qint64 memoryMiB = 0;
  int idealThreads = 1;
  int physCores = 1;
  int logCores = 1;
  bool avx = false;    // the processor has AVX and the system saves its registers
  bool sse41 = false;
  bool f16c = false;   // half-float conversion usable (with SSE4.1 and AVX)

  static KMO_PrefsMachine host();
};

class KMO_Prefs_Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_Prefs_Dialog(QWidget* parent);
  ~KMO_Prefs_Dialog() override;
  void showEvent(QShowEvent* event) override;
  // Loads the controls from the copy and runs the modal loop; 1 after OK.
  int exec() override;

  // The section titles, in section order.
  static const QStringList sections;
  // Sections the callers and pages reach by number.
  static constexpr int xmpSection = 5;
  static constexpr int ratingsLabelsSection = 6;
  static constexpr int xmpExposureSection = 7;
  static constexpr int interfaceSection = 8;
  static constexpr int externalEditorsSection = 20;
  static constexpr int otherSection = 24;

  // What the graphics can do, as the main window learns it once the
  // graphics have started: the display shaders' capability bits, whether
  // on-screen sharpening is possible (framebuffer objects) and the
  // renderer's description.
  void setGraphicsCaps(int caps, bool sharpening, const QString& renderer);
  int graphicsCaps() const { return shaderCaps; }
  bool sharpeningSupported() const { return sharpening; }
  QString rendererName() const { return renderer; }
  // The main window's graphics-mode integer, forwarded at each opening.
  int graphicsMode = 0;
  // Memory, threads and processor features for the machine-dependent
  // defaults (Restore Defaults and the pages' limits).
  void setMachine(const KMO_PrefsMachine& m);
  const KMO_PrefsMachine& machineFacts() const { return machine; }

  // Preferences copy to controls, controls to copy, and the built-in
  // defaults (keeping the fixed set of kept keys) loaded into the controls.
  void initControls();
  void controls2data();
  void defaults();
  // Appends a page's rows to the loading sequence.
  void bind(const QVector<KMO_PrefBinding>& rows) { bindings.add(rows); }
  const KMO_PrefBindingTable& bindingTable() const { return bindings; }
  // The integer keys Restore Defaults keeps besides the rows flagged so.
  static const QVector<pref_key_t> keptOnResetKeys;

  // The warning for writing XMP into image files; the button pressed.
  int JPEGWarnMesssage();

  QStackedWidget* pageStack;
  QListWidget* sectionList;
  QList<QWidget*> pages;
  QList<QGridLayout*> pageLayouts;
  QDialogButtonBox* buttonBox;
  KMO_Prefs prefs;  // the dialog's own copy
  QFontMetrics defaultMetrics;
  int defaultPointSize;

  // The pages, in building order; a page by its class.
  const QList<KMO_PrefsPage*>& pageList() const { return pageObjects; }
  template <class Page>
  Page* page() const {
    for (KMO_PrefsPage* p : pageObjects)
      if (auto* found = dynamic_cast<Page*>(p)) return found;
    return nullptr;
  }

  // Shows only the GPU controls the context can serve (the GPU Processing
  // page decides which).
  void setGraphicsFeatures(bool programBinaries, bool desktopGL, bool floatTextures);
  // The index of "Standard dialogs font size" (0 before the Interface page
  // is built) and the style sheet of the dialogs at a font index.
  int dialogsFontIndex() const;
  QString dialogStyleFor(int fontIndex) const;
  int sectionListWidth() const;

 signals:
  void interfaceChanged(QList<int> values);
  // The Interface page's "Edit bottom bar items": the window's bar editor
  // is asked to run.
  void bottomBarEditorWanted();

 public slots:
  void buttonBoxClicked(QAbstractButton* button);
  // Styles the dialog by "Standard dialogs font size".
  void changeDialogFontSize();

 private:
  void buildSections();

  QList<KMO_PrefsPage*> pageObjects;
  KMO_PrefBindingTable bindings;
  KMO_PrefsMachine machine;
  int shaderCaps = 0;
  bool sharpening = true;
  QString renderer;
};
