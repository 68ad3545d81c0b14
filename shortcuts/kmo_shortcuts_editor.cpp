/*
 * Builds the editor dialog and keeps its lines in step with the registry copy it edits. The
 * constructor makes the pages first and then adds the action lines, recording each line number and
 * label by action id. Later changes go to `shortcuts` first, and the refresh functions then find
 * the lines through those maps and rebuild them. No line is added after construction, so an action
 * without one is skipped from then on. OK and Cancel only set the result of the modal loop.
 */
#include "shortcuts/kmo_shortcuts_editor.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>

#include "shortcuts/base/shortcut_editing_rules.h"
#include "shortcuts/kmo_shortcuts_edit_group.h"

KMO_ShortcutsEditor::KMO_ShortcutsEditor(const KMO_Shortcuts& shortcuts, const QRect& geometry,
                                         unsigned featureMask, bool fixShift, QWidget* parent)
    : QDialog(parent),
      shortcuts(shortcuts),
      enabledFeatures(featureMask),
      savedGeometry(geometry),
      asks(std::make_shared<KMO_ShortcutEditorScreenAsks>()) {
  setWindowTitle(QStringLiteral("Keyboard Shortcuts editor"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  layout = new QGridLayout(this);
  chapterList = new QListWidget(this);
  chapterPages = new QStackedWidget(this);
  layout->addWidget(chapterList, 0, 0);
  layout->addWidget(chapterPages, 0, 1);

  QSet<int> shown;
  // `this->` is needed because the parameter has the same name; the bare name would be the
  // caller's registry, not the copy being edited.
  for (const QString& id : this->shortcuts.ids) {
    const KMO_ShortcutItem& item = this->shortcuts.items[id];
    if (available(item)) shown.insert(item.helpChapter);
  }
  // Each chapter gets a group, shown or not, so that a chapter number can index `groups` directly.
  // List rows and pages are added only for shown chapters, in the same order. With chapters 0 and
  // 2 shown, chapter 2 is row 1 and page 1 but still groups[2].
  for (int chapter = 0; chapter < KMO_Shortcuts::helpChapters.size(); ++chapter) {
    auto* group = new KMO_ShortcutsEditGroup(this, chapter, this);
    auto* area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setWidget(group);
    groups.append(group);
    scrollAreas.append(area);
    if (shown.contains(chapter)) {
      chapterPages->addWidget(area);
      chapterList->addItem(KMO_Shortcuts::helpChapters.at(chapter));
    } else {
      // The area is a child of the dialog but in no layout, so without this it would appear on top
      // of the other content.
      area->hide();
    }
  }
  chapterList->setCurrentRow(0);
  connect(chapterList, &QListWidget::currentRowChanged, chapterPages, &QStackedWidget::setCurrentIndex);

  buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Save | QDialogButtonBox::Open |
                                       QDialogButtonBox::Cancel | QDialogButtonBox::RestoreDefaults,
                                   this);
  // Only the captions change. buttonBoxClicked tells the buttons apart by their standard role, so
  // it still sees Open and Save.
  buttonBox->button(QDialogButtonBox::Open)->setText(QStringLiteral("Load"));
  buttonBox->button(QDialogButtonBox::Save)->setText(QStringLiteral("Export"));
  layout->addWidget(buttonBox, 1, 0, 1, 2);

  for (const QString& id : this->shortcuts.ids) {
    const KMO_ShortcutItem& item = this->shortcuts.items[id];
    // The first loop does not look at userAssignable, so a chapter can be listed on account of
    // actions that get no line here.
    if (!available(item) || !item.userAssignable || !validChapter(item.helpChapter)) continue;
    lineOfAction.insert(id, groups.at(item.helpChapter)->addLine(id, item, labelOfAction));
  }
  for (KMO_ShortcutsEditGroup* group : groups) group->addSpacer();
  connect(buttonBox, &QDialogButtonBox::clicked, this, &KMO_ShortcutsEditor::buttonBoxClicked);

  fixShiftBox = new QCheckBox(QStringLiteral("Remove extra Shift from Shift-non-letter shortcuts"), this);
  fixShiftBox->setChecked(fixShift);
  layout->addWidget(fixShiftBox, 2, 0, 1, 2, Qt::AlignCenter);
}

KMO_ShortcutsEditor::~KMO_ShortcutsEditor() = default;

bool KMO_ShortcutsEditor::available(const KMO_ShortcutItem& item) const {
  // Every bit of the item's mask must be enabled. A mask of 6 with only 4 enabled gives 4, not 6,
  // and fails; a mask of 0 always passes.
  return (item.groupMask & enabledFeatures) == item.groupMask;
}

void KMO_ShortcutsEditor::setShortcuts(const KMO_Shortcuts& other) {
  shortcuts.clone(other);
  refreshAll();
}

void KMO_ShortcutsEditor::setStyle(const QString& styleSheet, int fontSize) {
  setStyleSheet(styleSheet);
  QFont font(QStringLiteral("Tahoma"));
  // This font serves only to measure text here. A size of zero or less keeps the font's default
  // size.
  if (fontSize > 0) font.setPointSize(fontSize);
  const QFontMetrics metrics(font);
  const int mWidth = metrics.horizontalAdvance(QStringLiteral("M"));
  const int lineHeight = metrics.height();
  if (editorGeometryFits(savedGeometry, mWidth, lineHeight))
    setGeometry(savedGeometry);
  else
    setMinimumSize(85 * mWidth, 43 * lineHeight);
}

int KMO_ShortcutsEditor::exec() {
  // xmpRejectEnabled is a plain member that starts as true, so a value set after construction
  // reaches the labels through this call.
  refreshLabels();
  return QDialog::exec();
}

void KMO_ShortcutsEditor::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The hint depends on the font and style in force, so the width is taken when the dialog is
  // shown rather than in the constructor.
  chapterList->setFixedWidth(chapterList->sizeHintForColumn(0));
}

void KMO_ShortcutsEditor::buttonBoxClicked(QAbstractButton* button) {
  // OK and Cancel end the dialog; the other three act on the edited copy and leave it open.
  switch (buttonBox->standardButton(button)) {
    case QDialogButtonBox::Ok: done(1); break;
    case QDialogButtonBox::Cancel: done(0); break;
    case QDialogButtonBox::RestoreDefaults: defaults(); break;
    case QDialogButtonBox::Save: saveToFile(); break;
    case QDialogButtonBox::Open: loadFromFile(); break;
    default: break;
  }
}

void KMO_ShortcutsEditor::defaults() {
  shortcuts.updateKeys(defaultShortcuts);
  refreshAll();
}

void KMO_ShortcutsEditor::refreshAll() {
  for (const QString& id : shortcuts.ids) {
    const KMO_ShortcutItem& item = shortcuts.items[id];
    const auto line = lineOfAction.constFind(id);
    if (!item.userAssignable || !validChapter(item.helpChapter) || line == lineOfAction.cend()) continue;
    groups.at(item.helpChapter)->refreshLine(*line, id, item);
  }
}

void KMO_ShortcutsEditor::refreshActionLine(const QString& id, int line, int chapter) {
  // The edit may already have been made when the line is out of range; only the redraw is skipped
  // then.
  if (!validChapter(chapter) || line < 0) return;
  groups.at(chapter)->refreshLine(line, id, shortcuts.items[id]);
}

void KMO_ShortcutsEditor::refreshLabels() {
  for (auto it = labelOfAction.cbegin(); it != labelOfAction.cend(); ++it) {
    const KMO_ShortcutItem& item = shortcuts.items[it.key()];
    // Only actions with this flag bit depend on xmpRejectEnabled; the others just get their plain
    // title.
    const bool reject = item.flags & 16u;
    if (reject && !xmpRejectEnabled)
      it.value()->setText(
          QStringLiteral("<b>%1</b><br/><i>change disabled<br/>b/c XMP Reject use is disabled</i>").arg(item.description));
    else
      it.value()->setText(QStringLiteral("<b>%1</b>").arg(item.description));
    // A label and a line number are looked up separately, so both the chapter and the line are
    // checked before the buttons are touched.
    if (reject && validChapter(item.helpChapter) && lineOfAction.contains(it.key()))
      groups.at(item.helpChapter)->changeXMPReject(lineOfAction.value(it.key()), xmpRejectEnabled);
  }
}
