/*
 * Keeps the layout groupList as the one record of the group order: moving a group moves its layout
 * item, and reading the result walks the layout from top to bottom. A row's button signal carries
 * the row's index, which groupUp and groupDn take as a layout position. Each change of order
 * therefore ends in settle or numberRows, which renew that index and the enabled state of the
 * arrows.
 */
#include "exif/widgets/kmo_exif_editor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "app/base/kmo_fontinfo.h"
#include "exif/exif_standard_items.h"
#include "exif/widgets/kmo_exif_group_representation.h"

namespace {

// Check boxes of items have names; the two option boxes have none.
bool isItemBox(const QCheckBox* box) { return box->objectName().size() >= 2; }

constexpr int kScrollMargin = 50;

}  // namespace

KMO_EXIF_Editor::KMO_EXIF_Editor(QHash<QString, UserExif_group>& groups, const QStringList& groupOrder,
                                 const QStringList& checkedItems, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(QStringLiteral("Select EXIF tags to display"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  mainLayout = new QVBoxLayout(this);
  scrollArea = new QScrollArea(this);
  scrollArea->setWidgetResizable(true);
  listWidget = new QWidget(scrollArea);
  groupList = new QVBoxLayout(listWidget);
  scrollArea->setWidget(listWidget);
  mainLayout->addWidget(scrollArea);

  const QString styleProperty =
      kmo_exif_light_window(this) ? QStringLiteral("exifwhite") : QStringLiteral("exifblack");
  for (const QString& name : groupOrder) {
    // Names from the settings that have no entry in the map are skipped.
    const auto group = groups.constFind(name);
    // A name repeated in a stored order shows its group once.
    if (group == groups.constEnd() || groupRows.contains(name)) continue;
    auto* row = new KMO_ExifGroupRepresentation(group.value(), styleProperty, listWidget);
    groupList->addWidget(row);
    groupRows.insert(name, row);
    connect(row, &KMO_ExifGroupRepresentation::moveUp_pressed, this, &KMO_EXIF_Editor::groupUp);
    connect(row, &KMO_ExifGroupRepresentation::moveDown_pressed, this, &KMO_EXIF_Editor::groupDn);
  }
  // Works before the spacer exists, because rowCount subtracts it only when it is found in the
  // layout.
  numberRows();
  spacer = new QSpacerItem(1, 1, QSizePolicy::Minimum, QSizePolicy::Expanding);
  groupList->addItem(spacer);

  skipEmptyBox = new QCheckBox(QStringLiteral("Do not show empty values"), this);
  rowLabelsBox = new QCheckBox(QStringLiteral("Show row labels"), this);
  mainLayout->addWidget(skipEmptyBox);
  mainLayout->addWidget(rowLabelsBox);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  defaultsButton = buttons->addButton(QStringLiteral("Defaults"), QDialogButtonBox::ResetRole);
  mainLayout->addWidget(buttons);

  setCheckedList(checkedItems);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // Fires for OK and Cancel too, so defaults has to pick out its own button.
  connect(buttons, &QDialogButtonBox::clicked, this, &KMO_EXIF_Editor::defaults);
}

KMO_EXIF_Editor::~KMO_EXIF_Editor() = default;

void KMO_EXIF_Editor::setStyles(const QString& styleSheet, int pointSize) {
  setStyleSheet(styleSheet);
  const QFontMetrics fm(kmo_interface_font(pointSize));
  setMinimumSize(25 * fm.horizontalAdvance(QLatin1Char('M')), 20 * fm.height());
  setMaximumHeight(35 * fm.height());
}

void KMO_EXIF_Editor::setCheckedList(const QStringList& names) {
  // The search covers the whole dialog and also finds the two option boxes, which isItemBox leaves
  // as they are.
  for (QCheckBox* box : findChildren<QCheckBox*>())
    if (isItemBox(box)) box->setChecked(names.contains(box->objectName()));
}

int KMO_EXIF_Editor::rowCount() const { return groupList->count() - (groupList->indexOf(spacer) >= 0 ? 1 : 0); }

// Null for the spacer, which has no widget, and for a position past the end, so callers can loop
// over the raw item count.
KMO_ExifGroupRepresentation* KMO_EXIF_Editor::rowAt(int position) const {
  QLayoutItem* item = groupList->itemAt(position);
  return item ? qobject_cast<KMO_ExifGroupRepresentation*>(item->widget()) : nullptr;
}

QStringList KMO_EXIF_Editor::groupOrder() const {
  QStringList order;
  for (int i = 0; i < groupList->count(); i++)
    if (const KMO_ExifGroupRepresentation* row = rowAt(i)) order.append(row->objectName());
  return order;
}

// Follows the layout and not the list of child widgets, which keeps its creation order when a
// group moves.
QStringList KMO_EXIF_Editor::checkboxes() const {
  QStringList checked;
  for (int i = 0; i < groupList->count(); i++) {
    const KMO_ExifGroupRepresentation* row = rowAt(i);
    if (!row) continue;
    for (const QCheckBox* box : row->findChildren<QCheckBox*>())
      if (isItemBox(box) && box->isChecked()) checked.append(box->objectName());
  }
  return checked;
}

void KMO_EXIF_Editor::numberRows() {
  const int n = rowCount();
  for (int i = 0; i < n; i++) settle(i, i > 0, i < n - 1, false);
}

void KMO_EXIF_Editor::settle(int position, bool upEnabled, bool downEnabled, bool scrollTo) {
  KMO_ExifGroupRepresentation* row = rowAt(position);
  if (!row) return;
  row->upButton->setEnabled(upEnabled);
  row->downButton->setEnabled(downEnabled);
  row->index = position;
  if (scrollTo) scrollArea->ensureWidgetVisible(row, kScrollMargin, kScrollMargin);
}

// Takes out the row above and puts it back below: with A, B, C and i = 1, A is inserted at 1,
// giving B, A, C. Only places 0 and 1 changed, so only they are settled, and the view scrolls to
// B.
void KMO_EXIF_Editor::groupUp(int i) {
  const int n = rowCount();
  if (i < 1 || i > n - 1) return;
  groupList->insertItem(i, groupList->takeAt(i - 1));
  settle(i - 1, i > 1, true, true);
  settle(i, true, i < n - 1, false);
}

// The limit n - 2 keeps the last row from changing places with the spacer behind it. With A, B, C
// and i = 1, B goes to place 2 and loses its down button, and C is settled at 1.
void KMO_EXIF_Editor::groupDn(int i) {
  const int n = rowCount();
  if (i < 0 || i > n - 2) return;
  groupList->insertItem(i + 1, groupList->takeAt(i));
  settle(i + 1, true, i + 1 < n - 1, true);
  settle(i, i > 0, true, false);
}

void KMO_EXIF_Editor::defaults(QAbstractButton* button) {
  if (button != defaultsButton) return;
  // The rows stay alive; only their places in the list change.
  while (QLayoutItem* item = groupList->takeAt(0))
    if (item != spacer) delete item;
  // A default name without a row is passed over. addWidget gives each row a new layout item in
  // place of the deleted one.
  for (const QString& name : defaultUserExifGroupOrder())
    if (KMO_ExifGroupRepresentation* row = groupRows.value(name)) groupList->addWidget(row);
  numberRows();
  groupList->addItem(spacer);
  skipEmptyBox->setChecked(true);
  rowLabelsBox->setChecked(true);
  setCheckedList(defaultUserExifChecked());
}
