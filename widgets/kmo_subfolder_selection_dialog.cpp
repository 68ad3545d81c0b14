/*
 * Builds a dialog around an editable folder field and a depth list; the getters read the answer
 * straight from those widgets, so no second copy has to be kept in step. The field shows native
 * separators while QDir and askFolder get "/" paths, so a path is converted on its way in and out.
 * folderUp and folderSelect rewrite the field in place.
 */
#include "widgets/kmo_subfolder_selection_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QString limitText(int limit) { return limit < 1 ? QStringLiteral("unlimited") : QString::number(limit); }

QLabel* rightAligned(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

KMO_SubfolderSelectionDialog::KMO_SubfolderSelectionDialog(const QString& folder, int depth, int folderLimit,
                                                           int fileLimit, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select folder to browse in subfolder mode"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  layout = new QGridLayout(this);
  // Widths are multiples of a "w" in the dialog's font and so follow its size: at 10 pixels the
  // field is at least 300 wide and the up button 40.
  const int w = QFontMetrics(font()).horizontalAdvance(QLatin1Char('w'));

  layout->addWidget(rightAligned(QStringLiteral("Folder:"), this), 0, 0);
  folderField = new QLineEdit(QDir::toNativeSeparators(folder), this);
  folderField->setMinimumWidth(30 * w);
  layout->addWidget(folderField, 0, 1, 1, 3);
  upButton = new QPushButton(this);
  upButton->setIcon(QIcon(QStringLiteral(":/svg/up-filter.svg")));
  upButton->setFixedWidth(4 * w);
  upButton->setToolTip(QStringLiteral("Up one level"));
  // A single character is the root "/", which has no parent to go to.
  upButton->setEnabled(folderField->text().size() > 1);
  layout->addWidget(upButton, 0, 4);
  chooseButton = new QPushButton(QStringLiteral("[..]"), this);
  chooseButton->setFixedWidth(5 * w);
  chooseButton->setToolTip(QStringLiteral("Select root folder"));
  layout->addWidget(chooseButton, 0, 5);

  layout->addWidget(rightAligned(QStringLiteral("Recurse depth:"), this), 1, 0);
  depthBox = new QComboBox(this);
  depthBox->addItem(QStringLiteral("Unlimited"), -1);
  for (int levels = 1; levels <= 9; ++levels) depthBox->addItem(QStringLiteral("%1 levels down").arg(levels), levels);
  // Entry n holds n levels and entry 0 holds -1, so a depth serves as its own index: 4 selects "4
  // levels down", 12 is cut to 9, and 0 or -1 leaves the first entry selected.
  if (depth > 0) depthBox->setCurrentIndex(qBound(1, depth, 9));
  layout->addWidget(depthBox, 1, 1);
  layout->addWidget(
      new QLabel(QStringLiteral("Limits: %1 folders, %2 files").arg(limitText(folderLimit), limitText(fileLimit)), this),
      1, 2, 1, 2);

  connect(upButton, &QPushButton::pressed, this, &KMO_SubfolderSelectionDialog::folderUp);
  connect(chooseButton, &QPushButton::pressed, this, &KMO_SubfolderSelectionDialog::folderSelect);

  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttonBox, 2, 3, 1, 3);
  connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Enter in the folder field then accepts the dialog.
  buttonBox->button(QDialogButtonBox::Ok)->setDefault(true);
}

QString KMO_SubfolderSelectionDialog::chosenFolder() const { return QDir::fromNativeSeparators(folderField->text()); }

int KMO_SubfolderSelectionDialog::chosenDepth() const { return depthBox->currentData(Qt::UserRole).toInt(); }

void KMO_SubfolderSelectionDialog::folderUp() {
  QDir dir(QDir::fromNativeSeparators(folderField->text()));
  // A drive root such as "C:\" is longer than one character, so there the climb ends by cdUp
  // failing and not by the length test below.
  if (!dir.cdUp()) {
    upButton->setEnabled(false);
    return;
  }
  folderField->setText(QDir::toNativeSeparators(dir.absolutePath()));
  upButton->setEnabled(folderField->text().size() > 1);
}

void KMO_SubfolderSelectionDialog::folderSelect() {
  // Calling an empty std::function would throw.
  if (!askFolder) return;
  QString start = QDir::fromNativeSeparators(folderField->text());
  if (start.isEmpty()) start = QDir::currentPath();
  const QString chosen = askFolder(this, QStringLiteral("Open Folder with raw files"), start,
                                   QFileDialog::ShowDirsOnly | QFileDialog::ReadOnly);
  // A cancelled chooser leaves the field as it was.
  if (!chosen.isEmpty()) folderField->setText(QDir::toNativeSeparators(chosen));
}
