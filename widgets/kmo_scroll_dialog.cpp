/*
 * Shows a text in a scrollable label and hands the same text out to a file or the clipboard. The
 * label is the only store of the text: plainText() and the HTML copy both read it back from there,
 * so a later change to the label changes what is saved and copied. The save and copy buttons exist
 * only when asked for; otherwise their pointers stay null.
 */
#include "widgets/kmo_scroll_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTextStream>

#include "folders/file_dialogs.h"

KMO_ScrollDialog::KMO_ScrollDialog(const QString& text, const QString& title, const QString& header, QWidget* parent,
                                   bool withSave, bool withCopy, int minWidth, int minHeight)
    : QDialog(parent) {
  layout = new QGridLayout(this);
  setLayout(layout);
  setWindowTitle(title);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setDefault(true);
  // Rows are counted because the header is optional: without it the scroll area takes row 0 and
  // the buttons row 1, with it rows 1 and 2.
  int row = 0;
  if (!header.isEmpty()) {
    headerLabel = new QLabel(header, this);
    layout->addWidget(headerLabel, row++, 0, 1, 3);
  }
  const bool extra = withSave || withCopy;
  scrollArea = new QScrollArea(this);
  scrollArea->setMinimumHeight(minHeight);
  scrollArea->setMinimumWidth(minWidth);
  textLabel = new QLabel(scrollArea);
  // The text has to be in place before setWidget(): the scroll area is not set to resize its
  // widget, so the label gets its size from its size hint at that moment.
  textLabel->setText(text);
  scrollArea->setWidget(textLabel);
  layout->addWidget(scrollArea, row++, 0, 1, extra ? 4 : 3);
  // Alone, OK sits in the middle of three columns; with extra buttons it moves to column 0,
  // leaving 1 for saving and 2 and 3 for copying.
  layout->addWidget(okButton, row, extra ? 0 : 1);
  connect(okButton, &QPushButton::clicked, this, &KMO_ScrollDialog::OKpressed);
  if (withSave) {
    saveButton = new QPushButton(QStringLiteral("Save to file"), this);
    layout->addWidget(saveButton, row, 1);
    connect(saveButton, &QPushButton::clicked, this, &KMO_ScrollDialog::SavePressed);
  }
  if (withCopy) {
    copyTextButton = new QPushButton(QStringLiteral("Copy to clipboard as text"), this);
    copyHtmlButton = new QPushButton(QStringLiteral("Copy to clipboard as HTML"), this);
    layout->addWidget(copyTextButton, row, 2);
    layout->addWidget(copyHtmlButton, row, 3);
    connect(copyTextButton, &QPushButton::clicked, this, &KMO_ScrollDialog::ClipboardPressedText);
    connect(copyHtmlButton, &QPushButton::clicked, this, &KMO_ScrollDialog::ClipboardPressedHTML);
  }
}

int KMO_ScrollDialog::run() { return exec(); }

// Only the exact spelling "<br/>" is replaced; other markup stays as written.
QString KMO_ScrollDialog::plainText() const {
  QString text = textLabel->text();
  return text.replace(QLatin1String("<br/>"), QLatin1String("\n"));
}

void KMO_ScrollDialog::OKpressed() { done(1); }

void KMO_ScrollDialog::SavePressed() {
  QString name = chooseSaveFile(this, QStringLiteral("Save to text file"), QString(), QStringLiteral("*.txt"),
                                QFileDialog::Options());
  if (name.isEmpty()) return;
  // "notes" becomes "notes.txt", while a name that has a suffix, such as "notes.log", is kept.
  if (QFileInfo(name).suffix().isEmpty()) name += QLatin1String(".txt");
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)) {
    QMessageBox::information(this, QStringLiteral("File open error"),
                             QStringLiteral("Cannot create file %1: %2").arg(name, file.errorString()));
    return;
  }
  QTextStream out(&file);
  // The codec and the byte order mark must be set before the first write. The stream is declared
  // after the file, so it is destroyed first and flushes its buffer while the file is still open.
  out.setCodec("UTF-8");
  out.setGenerateByteOrderMark(true);
  out << plainText();
}

void KMO_ScrollDialog::ClipboardPressedText() {
  auto* data = new QMimeData;
  data->setText(plainText());
  // The clipboard takes ownership of the data object, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void KMO_ScrollDialog::ClipboardPressedHTML() {
  auto* data = new QMimeData;
  data->setHtml(textLabel->text());
  QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}
