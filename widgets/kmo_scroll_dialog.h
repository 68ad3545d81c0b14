#pragma once
// Modal viewer of a long text, plain or HTML, under an optional header, with
// an OK button and on request buttons that save the text to a UTF-8 file or
// copy it to the clipboard as text or HTML.
#include <QDialog>
#include <QString>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;

class KMO_ScrollDialog : public QDialog {
  Q_OBJECT
 public:
  // `minWidth` and `minHeight` are the scroll area's minimum size.
  KMO_ScrollDialog(const QString& text, const QString& title, const QString& header, QWidget* parent,
                   bool withSave, bool withCopy, int minWidth, int minHeight);

  int run();
  // The text with every "<br/>" turned into a line feed.
  QString plainText() const;

  QPushButton* okButton = nullptr;
  QPushButton* saveButton = nullptr;
  QPushButton* copyTextButton = nullptr;
  QPushButton* copyHtmlButton = nullptr;
  QScrollArea* scrollArea = nullptr;
  QLabel* textLabel = nullptr;
  QLabel* headerLabel = nullptr;
  QGridLayout* layout = nullptr;

 public slots:
  void OKpressed();
  void SavePressed();
  void ClipboardPressedText();
  void ClipboardPressedHTML();
};
