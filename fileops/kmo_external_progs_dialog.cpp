/*
 * Lays out a header, a table, a footer and a button row, and closes with accept or reject by the
 * role of the clicked button. The model builds its rows from the list and the mode, and the
 * delegate supplies the editors for the decisions, which stay open while the dialog is up. The
 * click's role is stored before closing, since Save and "Save and Edit" both accept and
 * clickedRole is what tells them apart.
 */
#include "fileops/kmo_external_progs_dialog.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include "fileops/base/external_program_rows.h"
#include "fileops/combo_box_item_delegate.h"
#include "fileops/kmo_ext_existing_prog_data_model.h"

namespace {
// Stretch factor of the header and footer labels.
constexpr int kLabelStretch = 132;
}  // namespace

KMO_ExternalProgsDialog::KMO_ExternalProgsDialog(const QString& title, const QString& headerText,
                                                 const QString& footerText, const QList<extExistingProgInfo_t>& list,
                                                 unsigned mode, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(title);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  layout = new QVBoxLayout(this);
  header = new QLabel(headerText, this);
  header->setTextFormat(Qt::RichText);
  layout->addWidget(header, kLabelStretch);
  header->setAlignment(Qt::AlignCenter);

  view = new QTableView(this);
  layout->addWidget(view, 0);
  view->setAlternatingRowColors(true);
  view->verticalHeader()->hide();

  footer = new QLabel(footerText, this);
  footer->setTextFormat(Qt::RichText);
  layout->addWidget(footer, kLabelStretch);

  auto* delegate = new ComboBoxItemDelegate(this);
  model = new KMO_ExtExistingProgDataModel(list, mode, this);
  view->setModel(model);
  // The delegate has to be in place before the loop at the end opens editors, because it creates
  // them.
  view->setItemDelegate(delegate);
  view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  view->resizeColumnsToContents();
  view->resizeRowsToContents();
  view->horizontalHeader()->setStretchLastSection(true);

  QHeaderView* columns = view->horizontalHeader();
  // One header height per row, one for the header itself and a fifth on top: a header of 25 pixels
  // with 4 rows gives 25 * 5 * 12 / 10 = 150. The vertical scroll bar is off, so this height has
  // to show the rows. Multiplying before dividing keeps the fraction in whole numbers.
  view->setFixedHeight(columns->height() * (model->rowCount() + 1) * 12 / 10);
  // A tenth wider than the columns together: 600 pixels of columns give 660.
  view->setMinimumWidth(columns->length() * 11 / 10);
  view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  view->setFocusPolicy(Qt::NoFocus);
  view->setSelectionMode(QAbstractItemView::NoSelection);
  view->setEditTriggers(QAbstractItemView::AllEditTriggers);

  if (mode & EXT_MODE_SAVE_AND_EDIT) {
    buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel | QDialogButtonBox::YesToAll,
                                   this);
    buttons->button(QDialogButtonBox::YesToAll)->setText(QStringLiteral("Save and Edit"));
  } else {
    buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  }
  // The mode bit changes the wording alone; the button keeps its reject role.
  buttons->button(QDialogButtonBox::Cancel)
      ->setText(mode & EXT_MODE_CANCEL_TEXT ? QStringLiteral("Cancel") : QStringLiteral("Discard"));
  layout->addWidget(buttons, 0);
  connect(buttons, &QDialogButtonBox::clicked, this, &KMO_ExternalProgsDialog::buttonClicked);

  setLayout(layout);
  // Editors open without a click, so the decisions are visible at once. Rows of kind 34 get none
  // and keep the blank cell.
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex cell = model->index(row, 0);
    if (cell.data(KMO_ExtExistingProgDataModel::KindRole).toInt() != 34) view->openPersistentEditor(cell);
  }
}

KMO_ExternalProgsDialog::~KMO_ExternalProgsDialog() = default;

void KMO_ExternalProgsDialog::setStyles(const QString& styleSheet) {
  setStyleSheet(styleSheet);
  header->setStyleSheet(styleSheet);
  footer->setStyleSheet(styleSheet);
  view->setStyleSheet(styleSheet);
  buttons->setStyleSheet(styleSheet);
}

void KMO_ExternalProgsDialog::buttonClicked(QAbstractButton* button) {
  // A null button leaves the earlier role standing. The initial 2 equals DestructiveRole, so a
  // null click before any real one rejects.
  if (button && buttons) clickedRole = buttons->buttonRole(button);
  if (clickedRole == QDialogButtonBox::RejectRole || clickedRole == QDialogButtonBox::DestructiveRole)
    reject();
  else
    accept();
}
