/*
 * Edits a date range in a frameless modal dialog, either as two dates or as a number of last days.
 * setParams loads a range and picks which editors show, edits run checkValues, which gates the OK
 * button, and getParams reads the result back in the order setParams takes it. rangeId, the
 * exclusive pair of check boxes and the editors form the shared state. The dialog also cuts its
 * own rounded outline and moves itself when dragged by its top strip.
 */
#include "panels/kmo_date_range_edit.h"

#include <QBitmap>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The two open-ended ranges: RANGE_TODAY has a start but no end, RANGE_PAST an end but no start.
// Other ids use both dates.
enum : unsigned { RANGE_TODAY = 1025, RANGE_PAST = 1030 };

QDate dayOf(int julianDay) { return QDate::fromJulianDay(julianDay); }

// Counts both end days, so a start of today gives 1 and a start six days ago gives 7. A start in
// the future is raised to 1, the smallest count the spin box takes.
int daysSince(const QDate& today, const QDate& start) {
  return qMax(1, int(start.daysTo(today)) + 1);
}

}  // namespace

KMO_DateRangeEdit::KMO_DateRangeEdit(QWidget* parent, const QDate& today)
    : QDialog(parent, Qt::FramelessWindowHint), fixedToday(today) {
  setModal(true);
  setWindowTitle(QStringLiteral("Set date range"));

  statusLabel = new QLabel(QStringLiteral("Set Date Range"));
  statusLabel->setAlignment(Qt::AlignCenter);
  statusLabel->setTextFormat(Qt::PlainText);
  rangeCheck = new QCheckBox;
  lastDaysCheck = new QCheckBox;
  startEdit = new QDateEdit;
  startEdit->setCalendarPopup(true);
  endEdit = new QDateEdit;
  endEdit->setCalendarPopup(true);
  pastLabel = new QLabel(QStringLiteral("Past"));
  futureLabel = new QLabel(QStringLiteral("Future"));
  dashLabel = new QLabel(QStringLiteral("-"));
  lastLabel = new QLabel(QStringLiteral("Last "));
  daysLabel = new QLabel(QStringLiteral("days"));
  daysSpin = new QSpinBox;
  daysSpin->setButtonSymbols(QAbstractSpinBox::NoButtons);
  daysSpin->setRange(1, 9999);
  daysSpin->setPrefix(QStringLiteral(" "));
  okButton = new QPushButton(QStringLiteral("OK"));
  cancelButton = new QPushButton(QStringLiteral("Cancel"));
  defaultButton = new QPushButton(QStringLiteral("Set default"));

  dateRow = new QHBoxLayout;
  dateRow->addWidget(rangeCheck);
  dateRow->addStretch(5);
  dateRow->addWidget(startEdit);
  dateRow->addWidget(pastLabel);
  dateRow->addWidget(dashLabel);
  dateRow->addWidget(endEdit);
  dateRow->addWidget(futureLabel);
  dateRow->addStretch(5);
  daysRow = new QHBoxLayout;
  daysRow->addWidget(lastDaysCheck);
  daysRow->addWidget(lastLabel);
  daysRow->addWidget(daysSpin);
  daysRow->addWidget(daysLabel);
  daysRow->addStretch(20);
  buttonRow = new QHBoxLayout;
  buttonRow->addWidget(okButton);
  buttonRow->addWidget(defaultButton);
  buttonRow->addWidget(cancelButton);
  // Installing the layout on the dialog makes the dialog the parent of the widgets created above
  // without one, so it deletes them.
  mainLayout = new QVBoxLayout(this);
  mainLayout->addWidget(statusLabel);
  mainLayout->addLayout(dateRow);
  mainLayout->addLayout(daysRow);
  mainLayout->addLayout(buttonRow);
  // An explicit hide keeps these labels hidden when the dialog is shown; setParams decides when
  // they appear.
  pastLabel->hide();
  futureLabel->hide();

  connect(startEdit, &QDateEdit::dateChanged, this, &KMO_DateRangeEdit::checkValues);
  connect(endEdit, &QDateEdit::dateChanged, this, &KMO_DateRangeEdit::checkValues);
  connect(daysSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &KMO_DateRangeEdit::checkValues);
  connect(rangeCheck, &QCheckBox::toggled, this, &KMO_DateRangeEdit::toggleInputs);
  connect(lastDaysCheck, &QCheckBox::toggled, this, &KMO_DateRangeEdit::toggleInputs);
  connect(okButton, &QPushButton::clicked, this, &KMO_DateRangeEdit::OKpressed);
  connect(defaultButton, &QPushButton::clicked, this, &KMO_DateRangeEdit::DefaultPressed);
  connect(cancelButton, &QPushButton::clicked, this, &KMO_DateRangeEdit::CancelPressed);

  // The exclusive group unchecks one box when the other is checked, so a mode change emits toggled
  // from both.
  modeGroup = new QButtonGroup(this);
  modeGroup->setExclusive(true);
  modeGroup->addButton(rangeCheck);
  modeGroup->addButton(lastDaysCheck);
  rangeCheck->setChecked(true);
  startEdit->setEnabled(true);
  endEdit->setEnabled(true);
  daysSpin->setEnabled(false);

  // Computed once for the day of construction; DefaultPressed reads this table later.
  initStandardDataRanges(standardRanges, QLocale(), currentDay());
}

QDate KMO_DateRangeEdit::currentDay() const {
  return fixedToday.isValid() ? fixedToday : QDate::currentDate();
}

// Changes both dates without running checkValues on a half-updated pair; the caller has to check
// afterwards. A null pointer leaves that editor's date alone. The earlier blocking state is
// restored, not simply cleared, so calls can nest.
void KMO_DateRangeEdit::setDatesBlocked(const QDate* start, const QDate* end) {
  const bool startBlocked = startEdit->blockSignals(true);
  const bool endBlocked = endEdit->blockSignals(true);
  if (start) startEdit->setDate(*start);
  if (end) endEdit->setDate(*end);
  startEdit->blockSignals(startBlocked);
  endEdit->blockSignals(endBlocked);
}

// With mode 1, a is a day count and b is ignored. Otherwise a and b are Julian days, of which
// RANGE_TODAY uses only a and RANGE_PAST only b. RANGE_PAST has no last-days form, so it selects
// the date mode whatever the mode says.
void KMO_DateRangeEdit::setParams(unsigned id, int a, int b, int mode) {
  const bool startBlocked = startEdit->blockSignals(true);
  const bool endBlocked = endEdit->blockSignals(true);
  rangeId = id;
  const bool past = id == RANGE_PAST;
  if (past || mode == 0)
    rangeCheck->setChecked(true);
  else
    lastDaysCheck->setChecked(true);
  for (QWidget* w : {static_cast<QWidget*>(rangeCheck), static_cast<QWidget*>(lastDaysCheck),
                     static_cast<QWidget*>(lastLabel), static_cast<QWidget*>(daysSpin),
                     static_cast<QWidget*>(daysLabel)})
    w->setVisible(!past);
  lastDaysCheck->setEnabled(!past);

  const QDate today = currentDay();
  // Tested before RANGE_TODAY, because that id may also come with mode 1 and its day count would
  // then be read as a Julian day.
  if (!past && mode == 1) {
    startEdit->show();
    pastLabel->hide();
    endEdit->setVisible(id > RANGE_TODAY);
    futureLabel->setVisible(id == RANGE_TODAY);
    daysSpin->setValue(a);
    // Today counts as one of the days: with a = 7 and today 20 March, the range starts on 14
    // March. The 64-bit arithmetic keeps the subtraction from overflowing.
    startEdit->setDate(today.addDays(1 - qint64(a)));
    endEdit->setDate(today);
  } else if (id == RANGE_TODAY) {
    startEdit->show();
    futureLabel->show();
    pastLabel->hide();
    endEdit->hide();
    startEdit->setDate(dayOf(a));
    daysSpin->setValue(daysSince(today, dayOf(a)));
  } else if (past) {
    startEdit->hide();
    pastLabel->show();
    endEdit->show();
    futureLabel->hide();
    endEdit->setDate(dayOf(b));
  } else {
    startEdit->show();
    endEdit->show();
    pastLabel->hide();
    futureLabel->hide();
    startEdit->setDate(dayOf(a));
    endEdit->setDate(dayOf(b));
    // Fills in the matching day count, so switching to last days starts from the same first day,
    // within the spin box's limits.
    daysSpin->setValue(daysSince(today, dayOf(a)));
  }
  startEdit->blockSignals(startBlocked);
  endEdit->blockSignals(endBlocked);
  // The date editors were blocked above, so the message and the OK button are brought up to date
  // here.
  checkValues();
}

// Returns id, two values and the mode. In mode 1 the values are the day count and today's Julian
// day. For an open-ended range in mode 0 the hidden editor's date is still included, so the id
// must tell which date counts.
QList<int> KMO_DateRangeEdit::getParams() const {
  if (lastDaysCheck->isChecked() && rangeId != RANGE_PAST)
    return {int(rangeId), daysSpin->value(), int(currentDay().toJulianDay()), 1};
  return {int(rangeId), int(startEdit->date().toJulianDay()), int(endEdit->date().toJulianDay()), 0};
}

// The radius is only stored here; the outline takes it up at the next resize.
void KMO_DateRangeEdit::applyStyles(const QHash<QString, QString>& styleHash, int radius) {
  setStyleSheet(styleHash.value(QStringLiteral("DateRangeEditor")));
  const QString field = styleHash.value(QStringLiteral("DateRangeEditField"));
  startEdit->setStyleSheet(field);
  endEdit->setStyleSheet(field);
  cornerRadius = radius;
}

void KMO_DateRangeEdit::setValid(bool valid, const QString& text) {
  statusLabel->setText(text);
  okButton->setEnabled(valid);
  // OK is the default button only while the input is valid.
  okButton->setDefault(valid);
}

void KMO_DateRangeEdit::checkValues() {
  if (rangeCheck->isChecked()) {
    // Equal dates are valid and mean a single day. Open-ended ranges skip the comparison, since
    // their hidden editor may hold an unrelated date.
    const bool valid = endEdit->date() >= startEdit->date() || rangeId == RANGE_TODAY ||
                       rangeId == RANGE_PAST;
    setValid(valid, valid ? QStringLiteral("Set Date range")
                          : QStringLiteral("Incorrect range: start > end"));
    return;
  }
  const int days = daysSpin->value();
  const bool valid = days >= 1 && days <= 9999;
  setValid(valid, valid ? QStringLiteral("Set Date range") : QStringLiteral("Incorrect range:"));
}

void KMO_DateRangeEdit::OKpressed() { accept(); }

void KMO_DateRangeEdit::CancelPressed() { reject(); }

// Reads the boxes' state instead of the signal's argument, so the order of the two toggled signals
// does not affect the final result.
void KMO_DateRangeEdit::toggleInputs() {
  startEdit->setEnabled(rangeCheck->isChecked());
  endEdit->setEnabled(rangeCheck->isChecked());
  daysSpin->setEnabled(lastDaysCheck->isChecked());
}

void KMO_DateRangeEdit::DefaultPressed() {
  rangeCheck->setChecked(true);
  // The clamped range code is turned into a zero-based index into the table.
  const dateRangeEntry& standard = standardRanges.ranges[clampDateRangeCode(rangeId) - DATE_RANGE_FIRST];
  const QDate start = dayOf(standard.from);
  const QDate end = dayOf(standard.to);
  // Only the bounds that the range uses are reset; the hidden editor keeps its date.
  setDatesBlocked(rangeId == RANGE_PAST ? nullptr : &start, rangeId == RANGE_TODAY ? nullptr : &end);
  checkValues();
  toggleInputs();
}

// The mask has a fixed size, so it is rebuilt on each resize. Pixels set to color1 stay visible
// and color0 pixels are cut away.
void KMO_DateRangeEdit::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  QBitmap mask(size());
  mask.fill(Qt::color0);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::color1);
  painter.drawRoundedRect(QRect(1, 0, width() - 1, height()), cornerRadius, cornerRadius);
  // Painting must be finished before the bitmap is used as the mask.
  painter.end();
  setMask(mask);
}

void KMO_DateRangeEdit::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Taken at show time, when the layout has given the label its height.
  dragZone = 2 * statusLabel->height();
}

void KMO_DateRangeEdit::mousePressEvent(QMouseEvent* event) {
  const QPoint pos = event->localPos().toPoint();
  // A press below the top strip stores (-1, -1), which means no drag.
  dragOrigin = pos.y() < dragZone ? pos : QPoint(-1, -1);
}

void KMO_DateRangeEdit::mouseMoveEvent(QMouseEvent* event) {
  // Keeps the grabbed point under the pointer: grabbed at (40, 10) with the pointer now at screen
  // (500, 300), the window moves to (460, 290). This works because the window has no frame to
  // offset its position.
  if (dragOrigin.x() >= 0 && dragOrigin.y() >= 0) move(event->screenPos().toPoint() - dragOrigin);
}

void KMO_DateRangeEdit::mouseReleaseEvent(QMouseEvent*) { dragOrigin = QPoint(-1, -1); }
