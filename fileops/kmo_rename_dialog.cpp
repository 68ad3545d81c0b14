/*
 * Edits a rename pattern, previews its result on one file name and hands pattern, tokens and
 * conflict policy out as a rule set. The pattern sits in a plain line edit or in an editable
 * history box, and activeInput and setActiveText hide which one is in use. Text changes lead to
 * tokensChanged, which parses the pattern, refreshes the sample and enables GO. setupParams and
 * setupData come before execCentered, which uses their values to decide whether the last used
 * pattern replaces the initial text; renameRules and tryStoreLastUsedPattern then read the input
 * that is still active.
 */
#include "fileops/kmo_rename_dialog.h"

#include <QBitmap>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStandardItemModel>

#include "fileops/base/rename_run.h"
#include "metadata/metadata_cache_item.h"

namespace {

constexpr int kTitleRole = Qt::UserRole;   // 256: the token's title
constexpr int kIdRole = Qt::UserRole + 1;  // 257: the token id
constexpr int kSequenceStartMax = 99999999;
// accept drops entries from the end of the list beyond this number, the oldest uses first.
constexpr int kHistoryMax = 20;

// Shared by validate and fixup, so both agree on the character a pattern may not hold.
const QRegularExpression& colon() {
  static const QRegularExpression re(QStringLiteral("[:]"));
  return re;
}

// Works on the standard item model a combo box has by default. With another model, or an index
// outside the list, nothing happens.
void setEntryEnabled(QComboBox* box, int index, bool on) {
  auto* model = qobject_cast<QStandardItemModel*>(box->model());
  if (!model) return;
  if (QStandardItem* item = model->item(index)) {
    item->setEnabled(on);
    item->setSelectable(on);
  }
}

// A style template of the table with its placeholders filled; empty when
// the table has none of that name.
QString styled(const QHash<QString, QString>& styles, const char* name, int size, int second = -1) {
  const QString text = styles.value(QLatin1String(name));
  if (text.isEmpty()) return text;
  // Each arg call fills the lowest-numbered place marker left: with size 10 and second 6, the
  // first marker becomes 10 and the next 6. A negative second means the template has one value to
  // fill.
  return second < 0 ? text.arg(size) : text.arg(size).arg(second);
}

}  // namespace

// Invalid makes the input refuse a typed or pasted colon. The position moves to the first one,
// which is 3 for "abc:d".
QValidator::State KMO_RenameValidator::validate(QString& text, int& position) const {
  const int at = text.indexOf(colon());
  if (at < 0) return Acceptable;
  position = at;
  return Invalid;
}

// Removes every colon, so "a:b:c" becomes "abc".
void KMO_RenameValidator::fixup(QString& text) const {
  text.remove(colon());
}

KMO_RenameDialog::KMO_RenameDialog(QWidget* parent) : QDialog(parent, Qt::FramelessWindowHint) {
  setModal(true);
  layout = new QGridLayout(this);
  titleLabel = new QLabel(this);
  associatedLabel = new QLabel(this);
  patternLabel = new QLabel(tr("Rename pattern"), this);
  tokenLabel = new QLabel(tr("Token:"), this);
  sampleLabel = new QLabel(this);
  errorLabel = new QLabel(this);
  patternEdit = new QLineEdit(this);
  historyBox = new QComboBox(this);
  tokenBox = new QComboBox(this);
  addTokenButton = new QPushButton(QStringLiteral(" + "), this);
  replaceTokenButton = new QPushButton(QStringLiteral("+/-"), this);
  resetSequenceButton = new QPushButton(QStringLiteral(" %1 ").arg(QChar(0x2715)), this);
  historyCheck = new QCheckBox(tr("Enable history"), this);
  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  sequenceLabel = new QLabel(tr("Sequence start:"), this);
  sequenceSpin = new QSpinBox(this);
  conflictLabel = new QLabel(tr("On conflict<br/>or error"), this);
  conflictBox = new QComboBox(this);
  validator = new KMO_RenameValidator(this);
  extendedCheck = new QCheckBox(tr("Extended parameters"), this);
  useLastCheck = new QCheckBox(tr("Use last used pattern"), this);
  useLastSingleCheck = new QCheckBox(tr("Also for single file"), this);

  const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
  layout->addWidget(titleLabel, 0, 0, 1, 8, Qt::AlignCenter);
  layout->addWidget(associatedLabel, 1, 0, 1, 8, Qt::AlignCenter);
  layout->addWidget(patternLabel, 2, 0, right);
  const int inputWidth = 40 * patternEdit->fontMetrics().horizontalAdvance(QLatin1Char('w'));
  patternEdit->setMinimumWidth(inputWidth);
  historyBox->setMinimumWidth(inputWidth);
  historyBox->setEditable(true);
  // Only an accepted pattern enters the history, by its rules.
  historyBox->setInsertPolicy(QComboBox::NoInsert);
  historyBox->setVisible(false);
  // Both inputs take the same grid cells; setCompleterEnabled shows one and hides the other.
  layout->addWidget(patternEdit, 2, 2, 1, 6);
  layout->addWidget(historyBox, 2, 2, 1, 6);
  layout->addWidget(historyCheck, 3, 2);
  auto* lastRow = new QHBoxLayout;
  lastRow->addWidget(useLastCheck);
  lastRow->addStretch(1);
  lastRow->addWidget(useLastSingleCheck);
  lastRow->addStretch(3);
  layout->addLayout(lastRow, 3, 3, 1, 5);
  layout->addWidget(new QLabel(tr("Sample:"), this), 4, 0, right);
  layout->addWidget(sampleLabel, 4, 2, 1, 6);
  extendedCheck->setVisible(false);
  layout->addWidget(extendedCheck, 5, 2, 1, 2);
  layout->addWidget(tokenLabel, 6, 0, right);
  // The token controls take no focus, so the cursor stays in the pattern while tokens are picked
  // and added.
  tokenBox->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(tokenBox, 6, 2, 1, 3);
  addTokenButton->setToolTip(tr("Add token to current filename pattern"));
  replaceTokenButton->setToolTip(tr("Replace filename pattern with token"));
  addTokenButton->setFocusPolicy(Qt::NoFocus);
  replaceTokenButton->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(addTokenButton, 6, 5);
  layout->addWidget(replaceTokenButton, 6, 6);
  sequenceSpin->setRange(0, kSequenceStartMax);
  sequenceSpin->setValue(1);
  sequenceSpin->setAlignment(Qt::AlignRight);
  // The sequence controls start disabled; tokensChanged enables them while the pattern holds a
  // sequence token.
  sequenceLabel->setEnabled(false);
  sequenceSpin->setEnabled(false);
  resetSequenceButton->setToolTip(tr("Reset sequence number to 1"));
  resetSequenceButton->setEnabled(false);
  resetSequenceButton->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(sequenceLabel, 7, 3, right);
  layout->addWidget(sequenceSpin, 7, 4);
  layout->addWidget(resetSequenceButton, 7, 5);
  layout->addWidget(conflictLabel, 8, 0, right);
  // The order matters: renameRules passes the index on as the policy, 0 for stop, 1 for skip, 2
  // for suffix then stop, 3 for suffix then skip.
  conflictBox->addItems(
      {tr("Stop"), tr("Skip"), tr("Try -(NN) suffix, stop if failed"), tr("Try -(NN), skip if failed")});
  conflictBox->setCurrentIndex(0);
  layout->addWidget(conflictBox, 8, 2, 1, 3);
  okButton()->setText(tr("GO"));
  layout->addWidget(buttonBox, 9, 0, 1, 8, Qt::AlignCenter);
  errorLabel->setVisible(false);
  layout->addWidget(errorLabel, 10, 0, 1, 8, Qt::AlignCenter);

  // patternReturned calls this member instead of the message box, so the display can be exchanged
  // without touching the check.
  showPatternProblem = [this](const QString& title, const QString& text) {
    QMessageBox::warning(this, title, text, QMessageBox::Ok);
  };
  // The picker is filled before a text change can reach tokensChanged, which walks its entries.
  buildTokenPicker();
  connectControls();
  patternEdit->setValidator(validator);
  historyBox->setValidator(validator);
  okButton()->setDefault(true);
}

KMO_RenameDialog::~KMO_RenameDialog() = default;

QPushButton* KMO_RenameDialog::okButton() const {
  return buttonBox->button(QDialogButtonBox::Ok);
}

void KMO_RenameDialog::buildTokenPicker() {
  int firstToken = -1;
  for (const rename_tokeninfo_t& row : kRenameTokens) {
    if (row.hidden) continue;
    const QString title = QString::fromLatin1(row.title);
    // Titles starting with "--" are headings: they are listed but disabled, and they carry no
    // title data.
    if (title.startsWith(QLatin1String("--"))) {
      tokenBox->addItem(title);
      const int index = tokenBox->count() - 1;
      tokenBox->setItemData(index, row.id, kIdRole);
      setEntryEnabled(tokenBox, index, false);
      continue;
    }
    // The two spaces indent the entry on screen. The bare title goes along as data under
    // kTitleRole, so addToken need not strip them.
    tokenBox->addItem(QStringLiteral("  %1").arg(title), title);
    tokenBox->setItemData(tokenBox->count() - 1, row.id, kIdRole);
    if (firstToken < 0) firstToken = tokenBox->count() - 1;
  }
  // A combo box selects its first entry by itself. If that is a heading, addToken would find no
  // title and write "//", so the first real token is selected instead.
  if (firstToken >= 0) tokenBox->setCurrentIndex(firstToken);
}

void KMO_RenameDialog::connectControls() {
  connect(extendedCheck, &QCheckBox::toggled, this, &KMO_RenameDialog::extendedParamsChanged);
  connect(historyCheck, &QCheckBox::toggled, this, &KMO_RenameDialog::setCompleterEnabled);
  connect(addTokenButton, &QPushButton::pressed, this, [this] { addToken(false); });
  connect(replaceTokenButton, &QPushButton::pressed, this, [this] { addToken(true); });
  // Both inputs report their changes to the same slot, which reads just the active one, so
  // emptying the other does not disturb the sample.
  connect(patternEdit, &QLineEdit::textChanged, this, &KMO_RenameDialog::tokensChanged);
  connect(patternEdit, &QLineEdit::returnPressed, this, &KMO_RenameDialog::patternReturned);
  if (historyBox->lineEdit())
    connect(historyBox->lineEdit(), &QLineEdit::returnPressed, this, &KMO_RenameDialog::patternReturned);
  connect(historyBox, &QComboBox::currentTextChanged, this, &KMO_RenameDialog::tokensChanged);
  // GO and Cancel act on pressed, not on clicked, so the dialog reacts when the button goes down.
  connect(okButton(), &QPushButton::pressed, this, &KMO_RenameDialog::accept);
  connect(buttonBox->button(QDialogButtonBox::Cancel), &QPushButton::pressed, this, &QDialog::reject);
  connect(sequenceSpin, QOverload<int>::of(&QSpinBox::valueChanged), this, &KMO_RenameDialog::tokensChanged);
  connect(useLastCheck, &QCheckBox::toggled, this, &KMO_RenameDialog::useLastUsedChanged);
  connect(useLastSingleCheck, &QCheckBox::toggled, this, &KMO_RenameDialog::useLastUsedSingleChanged);
  connect(resetSequenceButton, &QPushButton::pressed, this, [this] { sequenceSpin->setValue(1); });
}

// The check box decides, not the visibility of the widgets. Code that needs the current pattern
// asks here, so the two inputs cannot be confused.
QLineEdit* KMO_RenameDialog::activeInput() const {
  return historyCheck->isChecked() && historyBox->lineEdit() ? historyBox->lineEdit() : patternEdit;
}

void KMO_RenameDialog::setActiveText(const QString& text) {
  if (activeInput() == patternEdit)
    patternEdit->setText(text);
  else
    historyBox->setEditText(text);
}

void KMO_RenameDialog::setupParams(const QStringList& history, bool completer, bool extended,
                                   bool useLastUsed, bool useLastUsedSingle, const QString& pattern) {
  historyBox->clear();
  // Stored before the check boxes change, because their toggled signals run slots that read it.
  lastUsedPattern = pattern;
  useLastCheck->setChecked(useLastUsed);
  useLastSingleCheck->setEnabled(useLastUsed);
  useLastSingleCheck->setChecked(useLastUsedSingle);
  // Runs before the history is loaded, so the text of the plain input has already moved into the
  // history box.
  setCompleterEnabled(completer);
  if (completer) {
    // Adding items to an empty combo box selects the first one and overwrites the edit text, so
    // the text is saved and put back.
    const QString text = historyBox->currentText();
    historyBox->addItems(history);
    historyBox->setEditText(text);
  }
  extendedCheck->setChecked(extended);
  // setChecked sends no signal when the state stays the same, so the state is applied here in any
  // case.
  extendedParamsChanged();
}

void KMO_RenameDialog::setupData(const rename_source_t& source,
                                 const QSharedPointer<MetadataCacheItem>& metadata, int count, int associated,
                                 int sequenceStart) {
  fileCount = count;
  const QString name = source.file.fileName();
  titleLabel->setText(count < 2 ? tr("Rename <b>%1</b>").arg(name) : tr("Rename <b>%1 files</b>").arg(count));
  associatedLabel->setVisible(associated > 0);
  if (associated > 0)
    associatedLabel->setText(tr("(and %1 associated file%2)")
                                 .arg(associated)
                                 .arg(associated > 1 ? QStringLiteral("s") : QString()));
  patternLabel->setText(count > 1 ? tr("Rename pattern") : tr("New name<br>or pattern"));
  // A start of 0 or less keeps the number the spin box already has.
  if (sequenceStart > 0) sequenceSpin->setValue(sequenceStart);
  // Split at the last dot: "a.b.jpg" gives the base name "a.b" and the suffix "jpg".
  baseName = source.file.completeBaseName();
  suffix = source.file.suffix();
  // A single file starts with its own name as plain text. Several files cannot share one literal
  // name, so they start with a token.
  setActiveText(count < 2 ? baseName : QStringLiteral("/Filename/"));
  activeInput()->selectAll();
  if (metadata && metadata->exif) {
    shotTime = int(metadata->exif->captureTime);
    shotMilliseconds = metadata->exif->captureMs;
  } else {
    // Without a capture time the sample uses the current time, and -1 stands in for the
    // milliseconds.
    shotTime = int(QDateTime::currentSecsSinceEpoch());
    shotMilliseconds = -1;
  }
  // Called directly because setting an unchanged text sends no signal, and a signal sent above
  // would still have used the previous capture time.
  tokensChanged();
  // The choice of extended controls is offered for a single file; with several files they are
  // shown regardless of the check box.
  extendedCheck->setVisible(count < 2);
  enableExtended(count > 1 ? true : extendedCheck->isChecked());
  adjustSize();
}

void KMO_RenameDialog::applyStyles(const QHash<QString, QString>& styles, int size) {
  setStyleSheet(styled(styles, "IPTCDialogdialogStyle", size, 6));
  associatedLabel->setStyleSheet(styled(styles, "IPTCDialogdialogStyle", size, 6));
  layout->setSpacing(size / 2);
  const QString lineEdit = styled(styles, "IPTCDialogLineEditStyle", size);
  patternEdit->setStyleSheet(lineEdit);
  historyBox->setStyleSheet(lineEdit);
  const QString button = styled(styles, "DialogbuttonStyle", size);
  for (QPushButton* b : {okButton(), buttonBox->button(QDialogButtonBox::Cancel), addTokenButton,
                         replaceTokenButton, resetSequenceButton})
    b->setStyleSheet(button);
  // Kept because resizeEvent uses it as the corner radius.
  fontSize = size;
  QFont font(QStringLiteral("Tahoma"));
  // Qt accepts only positive point sizes; otherwise the font keeps its default.
  if (size > 0) font.setPointSize(size);
  const QFontMetrics metrics(font);
  const int w = metrics.horizontalAdvance(QLatin1Char('w'));
  // Fixed to the input's minimum width, so a long sample name does not widen the dialog.
  sampleLabel->setFixedWidth(patternEdit->minimumWidth());
  resetSequenceButton->setFixedWidth(4 * w);
  addTokenButton->setFixedWidth(4 * w);
  replaceTokenButton->setFixedWidth(5 * w);
}

int KMO_RenameDialog::execCentered(QWidget* window) {
  setModal(true);
  if (window) {
    // Shown first, so that the layout has settled the width and height used for centring. A window
    // at x 100 that is 1000 wide and a dialog 400 wide give 100 + 500 - 200 = 400.
    show();
    const QRect g = window->geometry();
    move(g.x() + g.width() / 2 - width() / 2, g.y() + g.height() / 2 - height() / 2);
  }
  // Replaces the text from setupData. Several files need just the first check box; a single file
  // also needs its own check box and the extended parameters.
  if (!lastUsedPattern.isEmpty() && useLastCheck->isChecked() &&
      (fileCount > 1 || (useLastSingleCheck->isChecked() && extendedCheck->isChecked())))
    setActiveText(lastUsedPattern);
  return exec();
}

// Recomputes what depends on the pattern: the sample, the sequence controls, the picker entries
// and the GO button. It reads the widgets afresh, so it can be called at any time after
// construction.
void KMO_RenameDialog::tokensChanged() {
  bool ok = false;
  const QList<rename_token_t> tokens = parseRenameLine(activeInput()->text(), ok);
  bool sequence = false;
  if (ok) {
    for (const rename_token_t& t : tokens) sequence = sequence || isSequenceToken(t.type);
    // The preview counts on a local copy, so the spin box keeps its value.
    int counter = sequenceSpin->value();
    const QString newBase = applyRenameLine(baseName, tokens, unsigned(shotTime), shotMilliseconds, counter);
    // The five parts go in with one arg call. Chained calls would take a "%1" inside a file name
    // for a place marker.
    sampleLabel->setText(
        QStringLiteral("%1.%2 %3 %4.%5").arg(baseName, suffix, QStringLiteral("->"), newBase, suffix));
  } else {
    sampleLabel->setText(
        QStringLiteral("%1.%2 %3 pattern error").arg(baseName, suffix, QStringLiteral("->")));
  }
  sequenceSpin->setEnabled(sequence);
  sequenceLabel->setEnabled(sequence);
  resetSequenceButton->setEnabled(sequence);
  // While the pattern holds a sequence token, the picker's sequence entries are disabled, so it
  // offers no second one.
  for (int i = 0; i < tokenBox->count(); ++i)
    if (isSequenceToken(tokenBox->itemData(i, kIdRole).toInt())) setEntryEnabled(tokenBox, i, !sequence);
  // Disabling an entry does not deselect it, so the picker moves on to entry 1.
  if (sequence && isSequenceToken(tokenBox->currentData(kIdRole).toInt())) tokenBox->setCurrentIndex(1);
  // This also ends the state accept leaves after a refusal, with GO disabled and the error shown:
  // the next change to a parseable pattern reverses both.
  okButton()->setEnabled(ok);
  if (ok) errorLabel->setVisible(false);
  adjustSize();
}

// GO is disabled for a pattern that does not parse, so Return could not trigger it; the reason is
// shown here instead. A good pattern needs nothing from this slot.
void KMO_RenameDialog::patternReturned() {
  bool ok = false;
  parseRenameLine(activeInput()->text(), ok);
  if (!ok) showPatternProblem(QString::fromLatin1(kRenamePatternProblemTitle), renamePatternProblem(activeInput()->text()));
}

void KMO_RenameDialog::addToken(bool replace) {
  const QString token = QStringLiteral("/%1/").arg(tokenBox->currentData(kTitleRole).toString());
  // The token is appended at the end, not at the cursor. With "IMG_" in the field and a token
  // titled Filename, adding gives "IMG_/Filename/" and replacing gives "/Filename/".
  setActiveText(replace ? token : activeInput()->text() + token);
}

void KMO_RenameDialog::accept() {
  const QString text = activeInput()->text();
  bool ok = false;
  const QList<rename_token_t> tokens = parseRenameLine(text, ok);
  // Without a token, several files would all be given the same name, so the dialog stays open with
  // the error.
  if (fileCount > 1 && ok && !hasRenameToken(tokens)) {
    errorLabel->setText(QStringLiteral(
        "<font color=#a00000>At least one token required in pattern for multiple files rename</font>"));
    errorLabel->setVisible(true);
    okButton()->setEnabled(false);
    return;
  }
  // Only patterns with a slash, the mark around tokens, enter the history, and only while the
  // history box is in use; plain names are left out.
  if (!historyBox->isHidden() && !historyBox->currentText().isEmpty() && ok &&
      text.contains(QLatin1Char('/'))) {
    QStringList list = history();
    // Removing before prepending moves a repeated pattern to the front without a duplicate: using
    // c in the list a, b, c gives c, a, b.
    list.removeAll(text);
    list.prepend(text);
    while (list.size() > kHistoryMax) list.removeLast();
    // Clearing and refilling would otherwise run tokensChanged on an empty text.
    const QSignalBlocker block(historyBox);
    historyBox->clear();
    historyBox->addItems(list);
    // Clearing also emptied the edit text. Entry 0 is the accepted pattern, so renameRules can
    // still read it after the dialog closes.
    historyBox->setCurrentIndex(0);
  }
  QDialog::accept();
}

rename_ruleset_t KMO_RenameDialog::renameRules() const {
  rename_ruleset_t rules;
  rules.pattern = activeInput()->text();
  bool ok = false;
  const QList<rename_token_t> tokens = parseRenameLine(rules.pattern, ok);
  // A pattern that does not parse returns with its text but without tokens; the other fields keep
  // their defaults.
  if (!ok) return rules;
  rules.tokens = tokens;
  // The combo box reports -1 when nothing is selected, which becomes 0, the stop policy.
  rules.policy = qBound(0, conflictBox->currentIndex(), 3);
  rules.sequence = sequenceSpin->value();
  return rules;
}

void KMO_RenameDialog::tryStoreLastUsedPattern() {
  bool ok = false;
  const QString text = activeInput()->text();
  // The parse runs before ok is read, because && evaluates its left side first. A plain name or a
  // faulty pattern leaves the earlier stored one in place.
  if (hasRenameToken(parseRenameLine(text, ok)) && ok) lastUsedPattern = text;
}

QStringList KMO_RenameDialog::history() const {
  QStringList items;
  for (int i = 0; i < historyBox->count(); ++i) items << historyBox->itemText(i);
  return items;
}

void KMO_RenameDialog::setCompleterEnabled(bool on) {
  // isHidden tells the widget's own setting. isVisible would be false for both inputs until the
  // dialog itself is shown.
  const bool wasVisible = !historyBox->isHidden();
  {
    // Blocked because this is the check box's own slot and setupParams calls it too. The box is
    // set before the text moves, so activeInput already names the new input when the change
    // signals arrive.
    const QSignalBlocker block(historyCheck);
    historyCheck->setChecked(on);
  }
  patternEdit->setVisible(!on);
  historyBox->setVisible(on);
  // The text moves just on a real switch. A repeated call would copy the emptied input over the
  // current pattern.
  if (wasVisible == on) return;
  if (on) {
    historyBox->setEditText(patternEdit->text());
    patternEdit->clear();
    historyBox->setFocus();
  } else {
    patternEdit->setText(historyBox->currentText());
    historyBox->setEditText(QString());
    patternEdit->setFocus();
  }
}

void KMO_RenameDialog::enableExtended(bool on) {
  // The pattern input and the sample are not in this list, so a single file can still be renamed
  // with the extended controls hidden.
  for (QWidget* w : std::initializer_list<QWidget*>{
           historyCheck, useLastCheck, useLastSingleCheck, tokenLabel, tokenBox, addTokenButton,
           replaceTokenButton, sequenceLabel, sequenceSpin, resetSequenceButton, conflictLabel, conflictBox})
    w->setVisible(on);
  adjustSize();
}

void KMO_RenameDialog::extendedParamsChanged() {
  enableExtended(extendedCheck->isChecked());
  // fileCount is above 0 once setupData has run; before that no last used pattern is put in.
  if (fileCount > 0 && extendedCheck->isChecked()) {
    useLastUsedChanged(useLastCheck->isChecked());
    if (useLastSingleCheck->isChecked() && fileCount == 1 && !lastUsedPattern.isEmpty())
      setActiveText(lastUsedPattern);
  }
}

// The single-file check box depends on this one: switching off disables and clears it, and
// switching on can bring in the last used pattern at once.
void KMO_RenameDialog::useLastUsedChanged(bool on) {
  if (!on) {
    // Blocked so that clearing the box does not run its own slot.
    const QSignalBlocker block(useLastSingleCheck);
    useLastSingleCheck->setEnabled(false);
    useLastSingleCheck->setChecked(false);
    return;
  }
  useLastSingleCheck->setEnabled(true);
  if (!lastUsedPattern.isEmpty() &&
      (fileCount > 1 || (fileCount == 1 && extendedCheck->isChecked() && useLastSingleCheck->isChecked())))
    setActiveText(lastUsedPattern);
}

void KMO_RenameDialog::useLastUsedSingleChanged(bool on) {
  // Switching the box off leaves the current text; the earlier name is not brought back.
  if (on && fileCount == 1 && extendedCheck->isChecked() && !lastUsedPattern.isEmpty())
    setActiveText(lastUsedPattern);
}

// The window has no frame, so its rounded corners come from a mask: pixels painted with color1
// stay visible, the others are cut away. The mask depends on the size and is therefore rebuilt on
// each resize.
void KMO_RenameDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  QBitmap mask(size());
  // A new bitmap has undefined contents, so it is cleared before the shape is drawn.
  mask.clear();
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(Qt::color1);
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(rect(), fontSize, fontSize);
  // The painter has to let go of the bitmap before it is used as the mask.
  painter.end();
  setMask(mask);
}
