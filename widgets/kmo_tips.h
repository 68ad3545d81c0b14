#pragma once
// The tips window: one usage tip at a time, a page of the usage-tips PDF
// drawn at the screen's resolution, chosen from a list of titles or stepped
// through with the previous and next buttons, with the choice of opening it
// at start-up. Hiding it is how it closes. The document and the title index
// are read at the first showing.
#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QCloseEvent;
class QHBoxLayout;
class QPdfDocument;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

class KMO_Tips : public QDialog {
  Q_OBJECT

 public:
  KMO_Tips(bool showAtStartup, int startTip, int dialogsFont, const QString& dialogStyle, QWidget* parent);
  ~KMO_Tips() override;

  // The style sheet of the list, the start-up box and the close button;
  // kept only when the dialog font size is above 0.
  void applyDialogStyle(int dialogsFont, const QString& dialogStyle);

  // Loads the document and the title index and shows `startTip`, clamped
  // to the titles; nothing when the document is loaded already.
  void createPDFViewer(int startTip);
  // Shows tip `index` (its page, the last page past the end) and its title.
  void loadTip(int index);
  // The list's font size for the page size: "QWidget {font-size: Npt;}".
  QString makeDropdownStyle() const;

  QVBoxLayout* mainLayout = nullptr;
  QHBoxLayout* navigationLayout = nullptr;
  QHBoxLayout* bottomLayout = nullptr;
  QScrollArea* pageArea = nullptr;
  QLabel* pageLabel = nullptr;
  QWidget* navigationRow = nullptr;
  QWidget* bottomRow = nullptr;
  QCheckBox* startupBox = nullptr;  // "Open tips at startup"
  QPushButton* nextButton = nullptr;
  QPushButton* prevButton = nullptr;
  QComboBox* tipList = nullptr;     // its current index is the current tip
  QPushButton* closeButton = nullptr;
  QStringList titles;
  float pixelRatio = 1.0f;
  QPdfDocument* document = nullptr;  // child of the window, made at the first showing
  int pageCount = 0;
  int startTip = 0;
  QString dialogStyle;
  // Where the document and the index are read; the owner sets the folder.
  QString documentFolder;
  QString documentName = QStringLiteral("Kelmora-UsageTips.pdf");
  QString indexPath = QStringLiteral(":/tips-20/tips-index.txt");

 signals:
  // The window was hidden or closed (closing hides it).
  void closing();

 public slots:
  void indexChanged(int index);
  void prevTip();
  void nextTip();
  void closeDialog();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
};
