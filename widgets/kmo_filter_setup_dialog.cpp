/*
 * Builds the filter dialog and converts between its check boxes and a filterSettings record. Box
 * positions carry the meaning: index 0 is "Any", and the indexes after it map to criterion ids.
 * Each toggle, by the user or by code, runs keepAnyInvariant for its column, so setSettings, reset
 * and the constructor rely on these signals to clear or correct other boxes. exec brackets the
 * modal run with a snapshot in saved, which an accepted run replaces and a cancelled one puts
 * back.
 */
#include "widgets/kmo_filter_setup_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "panels/kmo_gi_xmp_window.h"
#include "panels/rounded_window_mask.h"
#include "xmp/kmo_xmpw_config.h"

namespace {

constexpr quint32 kRatingCategory = 2;
constexpr quint32 kLabelCategory = 3;
// The ids of rating boxes 1 to 7: not set, reject, one to five stars.
constexpr quint32 kRatingIds[] = {0, 0x202, 0x201, 0x203, 0x204, 0x205, 0x206, 0x207};
// Index of "Reject" in ratingBoxes; the star boxes follow it, so box 3 has one star and box 7 has
// five.
constexpr int kRejectBox = 2;

// Box 1, "Not set", gives 0x301, and the label boxes 2 to 6 give 0x302 to 0x306.
quint32 labelId(int box) { return 0x300 + quint32(box); }

// Each arg() call fills the lowest-numbered marker still in the text, so the order of args must
// follow the numbering in the style. An unknown key gives an empty style sheet.
QString fill(const QHash<QString, QString>& styles, const char* key, const QStringList& args) {
  QString text = styles.value(QLatin1String(key));
  if (text.isEmpty()) return text;
  for (const QString& arg : args) text = text.arg(arg);
  return text;
}

}  // namespace

// The boxes are created before setButtonText runs, because it indexes both lists. The widgets and
// layouts end up owned by the dialog, so the public pointers must not be deleted.
KMO_FilterSetupDialog::KMO_FilterSetupDialog(int mode, bool showClear, const QString& headingText,
                                             KMO_XMPWConfig* config, QWidget* parent)
    : QDialog(parent) {
  gridLayout = new QGridLayout(this);
  setWindowFlags((windowFlags() & ~(Qt::FramelessWindowHint | Qt::WindowContextHelpButtonHint)) |
                 Qt::FramelessWindowHint);
  heading = new QLabel(headingText.isEmpty() ? QStringLiteral("<b>File filter settings</b>") : headingText, this);
  gridLayout->addWidget(heading, 0, 0, 1, 4, Qt::AlignCenter);
  ratingHeading = new QLabel(QStringLiteral("Rating"), this);
  labelHeading = new QLabel(QStringLiteral("Label"), this);
  gridLayout->addWidget(ratingHeading, 1, 0, 1, 2, Qt::AlignCenter);
  gridLayout->addWidget(labelHeading, 1, 2, 1, 2, Qt::AlignCenter);

  ratingColumn = new QVBoxLayout;
  gridLayout->addLayout(ratingColumn, 2, 0, 1, 2, Qt::AlignLeft);
  for (int i = 0; i < 8; ++i) {
    auto* box = new QCheckBox(this);
    ratingBoxes << box;
    connect(box, &QCheckBox::toggled, this, &KMO_FilterSetupDialog::ratingCheckChanged);
    ratingColumn->addWidget(box);
    if (i == 0)
      box->setText(QStringLiteral("Any"));
    else if (i == 1)
      box->setText(QStringLiteral("Not set"));
    else if (i == kRejectBox)
      box->setText(QStringLiteral("Reject"));
    else
      box->setText(QString(i - 2, QChar(0x2606)));
  }
  // Done after the loop, when the whole column exists: this call already fires ratingCheckChanged,
  // which walks the list.
  ratingBoxes[0]->setChecked(true);

  labelColumn = new QVBoxLayout;
  gridLayout->addLayout(labelColumn, 2, 2, 1, 2, Qt::AlignLeft);
  for (int i = 0; i < 7; ++i) {
    auto* box = new QCheckBox(this);
    labelBoxes << box;
    connect(box, &QCheckBox::toggled, this, &KMO_FilterSetupDialog::labelCheckChanged);
    labelColumn->addWidget(box);
    if (i == 0) box->setText(QStringLiteral("Any"));
    if (i == 1) box->setText(QStringLiteral("Not set"));
  }
  labelBoxes[0]->setChecked(true);
  labelColumn->addStretch(1);

  clearSelection = new QCheckBox(QStringLiteral("Clear existing selection"), this);
  gridLayout->addWidget(clearSelection, 3, 0, 1, 4, Qt::AlignCenter);
  clearSelection->setVisible(showClear);

  buttonRow = new QHBoxLayout;
  applyButton = new QPushButton(QStringLiteral("&Apply"), this);
  resetButton = new QPushButton(QStringLiteral("&Reset"), this);
  cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
  buttonRow->addWidget(applyButton);
  buttonRow->addWidget(resetButton);
  buttonRow->addWidget(cancelButton);
  gridLayout->addLayout(buttonRow, 4, 0, 1, 4, Qt::AlignCenter);
  connect(applyButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(resetButton, &QPushButton::clicked, this, &KMO_FilterSetupDialog::reset);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  gridLayout->addItem(new QSpacerItem(1, 1, QSizePolicy::Expanding, QSizePolicy::Expanding), 3, 5, 1, 1);
  // Ties the dialog to the layout's size hint, so it follows changes of label texts, fonts and
  // hidden boxes and cannot be resized by hand.
  gridLayout->setSizeConstraint(QLayout::SetFixedSize);
  setButtonText(mode, config);
}

void KMO_FilterSetupDialog::setButtonText(int mode, KMO_XMPWConfig* config) {
  QCheckBox* reject = ratingBoxes[kRejectBox];
  // Disabling comes before unchecking: the toggle signal then recounts the column without this
  // box.
  reject->setEnabled(mode != 0);
  reject->setVisible(mode != 0);
  if (mode == 0) reject->setChecked(false);
  if (!config) return;
  const QStringList names = config->xmpLabels();
  // The first name goes to box 2, after "Any" and "Not set". Surplus names are ignored, and boxes
  // without a name keep their text.
  for (int i = 0; i < labelBoxes.size() - 2 && i < names.size(); ++i) labelBoxes[i + 2]->setText(names[i]);
}

// Must be reached through a box's signal, as sender() tells which box changed; a direct call does
// nothing.
void KMO_FilterSetupDialog::keepAnyInvariant(QList<QCheckBox*>& boxes) {
  auto* sender = qobject_cast<QCheckBox*>(this->sender());
  if (!sender) return;
  // Checking "Any" clears the rest of the column. Unchecking it falls through to the count, which
  // checks it again if no other box is on.
  if (sender == boxes[0] && boxes[0]->isChecked()) {
    for (int i = 1; i < boxes.size(); ++i) boxes[i]->setChecked(false);
    return;
  }
  int checked = 0;
  int enabled = 0;
  for (int i = 1; i < boxes.size(); ++i) {
    if (!boxes[i]->isEnabled()) continue;
    ++enabled;
    if (boxes[i]->isChecked()) ++checked;
  }
  // With seven enabled boxes, three checked turn "Any" off. Checking the seventh turns it on, and
  // its own signal then clears all seven, as choosing everything restricts nothing. With "Reject"
  // disabled, six checked boxes have the same effect.
  boxes[0]->setChecked(checked == 0 || checked == enabled);
}

void KMO_FilterSetupDialog::ratingCheckChanged() { keepAnyInvariant(ratingBoxes); }

void KMO_FilterSetupDialog::labelCheckChanged() { keepAnyInvariant(labelBoxes); }

// Starts at box 1, since "Any" has no id. When it alone is checked, the category gets no key at
// all in criteria.
filterSettings KMO_FilterSetupDialog::currentSettings() const {
  filterSettings settings;
  for (int i = 1; i < ratingBoxes.size(); ++i)
    if (ratingBoxes[i]->isChecked()) settings.criteria[kRatingCategory].insert(kRatingIds[i]);
  for (int i = 1; i < labelBoxes.size(); ++i)
    if (labelBoxes[i]->isChecked()) settings.criteria[kLabelCategory].insert(labelId(i));
  return settings;
}

// Checks the boxes named in the record but does not itself uncheck the others; call reset first
// when the boxes must match the record exactly.
void KMO_FilterSetupDialog::setSettings(const filterSettings& settings) {
  const QSet<quint32> ratings = settings.criteria.value(kRatingCategory);
  int found = 0;
  for (int i = 1; i < ratingBoxes.size(); ++i) {
    if (!ratings.contains(kRatingIds[i])) continue;
    // A rating whose box is disabled stays unchecked but still counts as found. If it was the sole
    // rating, unchecking "Any" below fires the signal, which finds nothing checked and turns "Any"
    // back on.
    ratingBoxes[i]->setChecked(ratingBoxes[i]->isEnabled());
    ++found;
  }
  ratingBoxes[0]->setChecked(found == 0);
  const QSet<quint32> labels = settings.criteria.value(kLabelCategory);
  found = 0;
  for (int i = 1; i < labelBoxes.size(); ++i) {
    if (!labels.contains(labelId(i))) continue;
    labelBoxes[i]->setChecked(true);
    ++found;
  }
  labelBoxes[0]->setChecked(found == 0);
}

// An empty record checks "Any" in both columns, and the signals of these two boxes clear the rest.
void KMO_FilterSetupDialog::reset() { setSettings(filterSettings()); }

int KMO_FilterSetupDialog::exec() {
  saved = currentSettings();
  const int result = QDialog::exec();
  if (result != 0) {
    saved = currentSettings();
  } else {
    // setSettings leaves boxes absent from the record as they are, so the
    // boxes are cleared first: a cancelled run shows what it started with.
    reset();
    setSettings(saved);
  }
  return result;
}

// Can be called again after a font size change. A style missing from the hash clears that widget's
// own style sheet.
void KMO_FilterSetupDialog::applyStyles(const QHash<QString, QString>& styles, int fontSize) {
  const QString size = QString::number(fontSize);
  setStyleSheet(fill(styles, "DialogdialogStyle", {size, QStringLiteral("6")}));
  for (QLabel* label : {heading, ratingHeading, labelHeading})
    label->setStyleSheet(fill(styles, "FileFilterLabelStyle", {size}));
  for (int i = 0; i < ratingBoxes.size(); ++i)
    ratingBoxes[i]->setStyleSheet(fill(styles, "FileFilterRatingCheckboxlStyle",
                                       {size, i > kRejectBox ? QStringLiteral("bold") : QStringLiteral("normal")}));
  for (int i = 0; i < labelBoxes.size(); ++i) {
    // Label boxes 2 to 6 take label colours 1 to 5; "Any" and "Not set" have a fixed grey.
    const QString box = i >= 2 ? QString::fromLatin1(KMO_GI_XMPWindow::getLabelColors(i - 1).colors[3])
                               : QStringLiteral("#a0a0a0");
    const QString text = i >= 2 ? QStringLiteral("#ffffff") : QStringLiteral("#f0f0f0");
    labelBoxes[i]->setStyleSheet(fill(styles, "FileFilterLabeCheckboxlStyle", {size, box, text}));
  }
  clearSelection->setStyleSheet(fill(styles, "FileFilterRatingCheckboxlStyle", {size, QStringLiteral("normal")}));
  gridLayout->setSpacing(fontSize / 2);
  const QString button = fill(styles, "DialogbuttonStyle", {size});
  for (QPushButton* b : {applyButton, resetButton, cancelButton}) b->setStyleSheet(button);
}

// The mask is cut for one size, so it has to be made anew after each resize.
void KMO_FilterSetupDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  apply_rounded_window_mask(this, 7);
}
