#pragma once
// The modal preferences dialog: a list of sections on the left, one page per
// section on the right (the page stack and the section list are indexed
// alike), Cancel and OK below. It edits its own copy of
// the preferences; changes of the interface controls are announced at once
// through interfaceChanged.
#include <QDialog>
#include <QFontMetrics>
#include <QList>
#include <QString>
#include <QStringList>

#include "app/base/kmo_prefs.h"

class QAbstractButton;
class QCheckBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QListWidget;
class QStackedWidget;
class QWidget;

class KMO_Prefs_Dialog : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_Prefs_Dialog(QWidget* parent);
  ~KMO_Prefs_Dialog() override;

  // The section titles, in section order.
  static const QStringList sections;
  // Section of the "Other" page.
  static constexpr int otherSection = 24;

  // What the graphics can do, as the main window learns it once the
  // graphics have started: the display shaders' capability bits, whether
  // on-screen sharpening is possible (framebuffer objects) and the
  // renderer's description.
  void setGraphicsCaps(int caps, bool sharpening, const QString& renderer);
  int graphicsCaps() const { return shaderCaps; }
  bool sharpeningSupported() const { return sharpening; }
  QString rendererName() const { return renderer; }
  // Loads the controls from the copy and runs the modal loop; 1 after OK.
  int exec() override;
  void initControls();
  void controls2data();

  QStackedWidget* pageStack;
  QListWidget* sectionList;
  QList<QWidget*> pages;
  QList<QGridLayout*> pageLayouts;
  QDialogButtonBox* buttonBox;
  KMO_Prefs prefs;  // the dialog's own copy
  QFontMetrics defaultMetrics;
  int defaultPointSize;
  // "Use reduced Folders panel functions": object name
  // "SimpleFoldersHandling"; the main window sets its dynamic property
  // "startvalue" to the value the program started with.
  QCheckBox* simpleFoldersBox;
  QLabel* restartNote;
  QCheckBox* foldersAutoRefreshBox;

 signals:
  void interfaceChanged(QList<int> values);

 public slots:
  void buttonBoxClicked(QAbstractButton* button);
  void SimpleFoldersHandlingMessageEnabler();

 private:
  void buildSections();
  void Constructor_other();

  int shaderCaps = 0;
  bool sharpening = true;
  QString renderer;
};
