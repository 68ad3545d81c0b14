/*
 * Builds two button rows, the option menus and two text lines once, then keeps them in step with
 * the values pushed in. A click goes through processRatingButton or processLabelButton, which
 * update the row and emit the choice; pushed values go through setRating and setLabel, which emit
 * nothing and skip a value already shown. The batch state lives in dynamic properties of the
 * reject and clear-label buttons, written by setBatchMode and read back by updateLabels. The line
 * counts are held by the checked menu entries, and dockMayChanged turns them into heights.
 */
#include "panels/kmo_gi_xmp_window.h"

#include <QAction>
#include <QActionGroup>
#include <QColor>
#include <QDebug>
#include <QIcon>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "panels/kmo_dblc_label.h"
#include "panels/style_sheet.h"

namespace {

// The row number doubles as label value and as position in labelButtons: getLabelColors,
// buildButtons and setTemplate index by it, so the order must stay. setTemplate takes colour 0 for
// the normal state, 1 for checked and 3 for disabled.
const kmo_label_colors_t labelTable[6] = {
    {0, "Clear Label", {"#808080", "#808080", "#808080", "#808080"}},
    {1, "Select", {"#804040", "#E80000", "#D01010", "#A02020"}},
    {2, "Second", {"#909030", "#F0F000", "#E0E010", "#B0B020"}},
    {3, "Approved", {"#20A020", "#40F040", "#20C020", "#30B030"}},
    {4, "Review", {"#408080", "#00FFFF", "#20C0C0", "#20A0A0"}},
    {5, "To Do", {"#804080", "#E020E0", "#C020C0", "#A020A0"}},
};

struct rating_button_t {
  const char* text;
  const char* toolTip;
  int rating;
};

// The position becomes the grid column and the index in ratingButtons, so the button for n stars
// sits at n + 1 (three stars at index 4). The star entries have no text because setTemplate gives
// them icons.
const rating_button_t rbuttons[7] = {
    {"R", "Reject", -1},          {"X", "Clear rating", 0},     {"", "Set rating to 1", 1},
    {"", "Set rating to 2", 2},   {"", "Set rating to 3", 3},   {"", "Set rating to 4", 4},
    {"", "Set rating to 5", 5},
};

constexpr int kRejectButton = 0;
constexpr int kClearRatingButton = 1;
constexpr int kClearLabelButton = 0;

// The index of the checked entry of a lines submenu, 0 when none is.
int checkedIndex(const QVector<QAction*>& actions) {
  // The entries are added in line-count order to an exclusive group, so at most one is checked and
  // its index is the number of lines to show.
  for (int i = 0; i < actions.size(); ++i) {
    if (actions[i]->isChecked())
      return i;
  }
  return 0;
}

}  // namespace

KMO_GI_XMPWindow::KMO_GI_XMPWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font,
                                   QAction* action, const QStringList& labelNames, bool showReject, bool readOnly,
                                   int titleLines, int descriptionLines, QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(tr("XMP Metadata"), style, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true,
                     action, parent, flags) {
  // Needed before buildLines, which sizes the title line from it.
  lineHeight = font.sideBarLineHeight;
  mainWidget = new QWidget(this);
  mainLayout = new QVBoxLayout(mainWidget);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  buttonArea = new QWidget(mainWidget);
  buttonArea->setCursor(Qt::ArrowCursor);
  buttonGrid = new QGridLayout(buttonArea);
  buttonGrid->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(buttonArea, 1);
  // The order counts: setToolTipsAndRatingButton touches both button rows, and titlHeight and
  // descHeight below read the menu entries made by buildMenus.
  buildButtons();
  buildMenus(titleLines, descriptionLines);
  buildLines();
  setToolTipsAndRatingButton(showReject, readOnly, labelNames);
  mainLayout->addWidget(titleLine, 1);
  mainLayout->addWidget(descriptionLine, 1);
  setWidget(mainWidget);
  connect(titleLine, &KMO_DBLC_Label::doubleClicked, this, &KMO_GI_XMPWindow::iptcEditRequestTitle);
  connect(descriptionLine, &KMO_DBLC_Label::doubleClicked, this, &KMO_GI_XMPWindow::iptcEditRequestDesc);
  titleLine->setVisible(titlHeight() > 0);
  descriptionLine->setVisible(descHeight() > 0);
  // Tone 32 is below 119, so the panel starts with the white icons. This has to precede
  // dockMayChanged, which multiplies the buttonUnit set here; it would still be 0.
  setTemplate(style, font, 32);
  dockMayChanged();
}

KMO_GI_XMPWindow::~KMO_GI_XMPWindow() = default;

const kmo_label_colors_t& KMO_GI_XMPWindow::getLabelColors(int label) {
  // Out-of-range numbers land on the nearest end: -1 gives row 0 and 9 gives row 5. The reference
  // points into a static table, so callers may keep it.
  return labelTable[std::clamp(label, 0, 5)];
}

void KMO_GI_XMPWindow::buildButtons() {
  for (int i = 0; i < 7; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(rbuttons[i].text), buttonArea);
    // The clear button is an action, not a state, so it never holds a check mark that getRating
    // would have to consider.
    button->setCheckable(i != kClearRatingButton);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    // One handler serves the whole row and learns the rating from this property of its sender.
    button->setProperty("rating", rbuttons[i].rating);
    button->setProperty("batchmode", 0);
    button->setProperty("bmode", 0);
    button->setToolTip(tr(rbuttons[i].toolTip));
    connect(button, &QPushButton::clicked, this, &KMO_GI_XMPWindow::processRatingButton);
    buttonGrid->addWidget(button, 0, i);
    ratingButtons << button;
  }
  for (int j = 0; j < 6; ++j) {
    auto* button = new QPushButton(QStringLiteral(" "), buttonArea);
    button->setCheckable(j != kClearLabelButton);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setProperty("label", j);
    button->setToolTip(tr(labelTable[j].name));
    connect(button, &QPushButton::clicked, this, &KMO_GI_XMPWindow::processLabelButton);
    // One column further right, so clear label stands under clear rating and label n under the
    // button for n stars.
    buttonGrid->addWidget(button, 1, j + 1);
    labelButtons << button;
  }
  labelButtons[kClearLabelButton]->setText(QStringLiteral("X"));
  // No flags and a value of -3, which no button carries: with this start, the first setBatchMode
  // call finds a difference from any real shared rating and paints the batch look.
  ratingButtons[kRejectButton]->setProperty("rvalue", -3);
  ratingButtons[kRejectButton]->setProperty("mvbits", 0u);
  labelButtons[kClearLabelButton]->setProperty("lvalue", -3);
  labelButtons[kClearLabelButton]->setProperty("mvbits", 0u);
}

void KMO_GI_XMPWindow::buildMenus(int titleLines, int descriptionLines) {
  alwaysShowOptions = true;
  moveAfterMenu = optionsMenu->addMenu(tr("Move to next file after"));
  moveAfterGroup = new QActionGroup(this);
  moveAfterGroup->setExclusive(true);
  // No entry is checked here; that waits for restoreMoveAfter or a click.
  for (const char* text : {"  Do not move", "  Rating is set", "  Label is set", "  Rating or Label is set"}) {
    QAction* entry = moveAfterMenu->addAction(tr(text));
    entry->setCheckable(true);
    moveAfterGroup->addAction(entry);
    moveAfterActions << entry;
  }

  const auto linesMenu = [this](const QString& title, QActionGroup*& group, QVector<QAction*>& actions,
                                int checked, void (KMO_GI_XMPWindow::*slot)()) {
    QMenu* menu = optionsMenu->addMenu(title);
    group = new QActionGroup(this);
    group->setExclusive(true);
    for (int lines = 0; lines < 4; ++lines) {
      const QString text = lines == 0 ? tr("Do not show")
                                      : tr("Show %1 line%2").arg(lines).arg(lines > 1 ? QStringLiteral("s") : QString());
      // The slot hangs on the action's triggered signal, which setChecked does not emit. The
      // preset below therefore cannot run changeT or changeD while titleLine and descriptionLine
      // are still null.
      QAction* entry = menu->addAction(text, this, slot);
      entry->setCheckable(true);
      group->addAction(entry);
      actions << entry;
    }
    actions[std::clamp(checked, 0, 3)]->setChecked(true);
    return menu;
  };
  titleMenu = linesMenu(tr("Show Title"), titleGroup, titleActions, titleLines, &KMO_GI_XMPWindow::changeT);
  descriptionMenu = linesMenu(tr("Show Description"), descriptionGroup, descriptionActions, descriptionLines,
                              &KMO_GI_XMPWindow::changeD);
}

void KMO_GI_XMPWindow::buildLines() {
  titleLine = new KMO_DBLC_Label(mainWidget);
  descriptionLine = new KMO_DBLC_Label(mainWidget);
  for (KMO_DBLC_Label* line : {titleLine, descriptionLine}) {
    line->setWordWrap(true);
    line->setCursor(Qt::ArrowCursor);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }
  titleLine->setMaximumHeight(3 * lineHeight / 2);
  titleLine->setToolTip(tr("XMP/IPTC Title<p>Double-click to edit"));
  descriptionLine->setToolTip(tr("XMP/IPTC Description<p>Double-click to edit"));
}

int KMO_GI_XMPWindow::getRating() const {
  // Reject wins over stars. The stars are searched from the top because setRating checks the whole
  // run up to the rating: with three stars, indexes 2, 3 and 4 are checked and 4 answers first.
  if (ratingButtons[kRejectButton]->isChecked())
    return -1;
  for (int stars = 5; stars >= 1; --stars) {
    if (ratingButtons[stars + 1]->isChecked())
      return stars;
  }
  return 0;
}

void KMO_GI_XMPWindow::setRating(int rating, bool force) {
  // Compares with the value last shown, not with the buttons, so a caller that knows the check
  // marks have moved must force.
  if (rating == shownRating && !force)
    return;
  ratingButtons[kRejectButton]->setChecked(rating == -1);
  // A rating of 3 checks indexes 2 to 4; 0 and -1 check no star.
  for (int stars = 1; stars <= 5; ++stars)
    ratingButtons[stars + 1]->setChecked(rating >= stars);
  for (QPushButton* button : ratingButtons)
    button->setProperty("buttonchecked", button->isChecked());
  shownRating = rating;
}

int KMO_GI_XMPWindow::getLabel() const {
  for (int label = 1; label <= 5; ++label) {
    if (labelButtons[label]->isChecked())
      return labelButtons[label]->property("label").toInt();
  }
  return 0;
}

void KMO_GI_XMPWindow::setLabel(int label, bool force) {
  if (label == shownLabel && !force)
    return;
  // Label 0 leaves the whole row unchecked, because the clear button is excluded from the match.
  for (int j = 0; j < labelButtons.size(); ++j) {
    const bool checked = j != kClearLabelButton && labelButtons[j]->property("label").toInt() == label;
    labelButtons[j]->setChecked(checked);
    labelButtons[j]->setProperty("buttonchecked", checked ? 1 : 0);
  }
  shownLabel = label;
}

void KMO_GI_XMPWindow::processRatingButton(bool) {
  // sender() is null when this is called directly and not through a signal; there is then no
  // rating to read.
  QObject* button = sender();
  if (!button)
    return;
  const int rating = std::clamp(button->property("rating").toInt(), -2, 5);
  // Qt has already toggled the clicked button by now. With three stars shown, a click on the third
  // unchecks it, and only a forced call checks it again.
  setRating(rating, true);
  emit ratingChanged(rating);
}

void KMO_GI_XMPWindow::processLabelButton(bool) {
  QObject* button = sender();
  if (!button)
    return;
  const int label = button->property("label").toInt();
  emit labelChanged(label);
  // Forced as in the rating row: a click on the label already shown has just unchecked it.
  setLabel(label, true);
}

// Assigning titleText or descriptionText repaints nothing by itself; call this afterwards.
void KMO_GI_XMPWindow::updateLabels() {
  const QString color = styles.value(QStringLiteral("XMPDockTextColor"));
  // Escaping keeps markup characters in a title from being read as rich text. Colour and text go
  // into a single arg call, which substitutes in one pass, so a %1 inside the title is not taken
  // for a placeholder.
  const QString title = QStringLiteral("<b><font color=%1>%2</font></b>").arg(color, titleText.toHtmlEscaped());
  const QString description = QStringLiteral("<font color=%1>%2</font>").arg(color, descriptionText.toHtmlEscaped());
  QPushButton* reject = ratingButtons[kRejectButton];
  if (!reject->property("batchmode").toBool()) {
    titleLine->setText(title);
    descriptionLine->setText(description);
    return;
  }
  // Tested before the bits, so a conflict replaces even texts that the files share.
  if (descriptionLine->property("conflict").toBool()) {
    titleLine->clear();
    descriptionLine->setText(
        QStringLiteral("<font color=%1>XMP change disabled: filename conflict, files with same name are selected</font>")
            .arg(styles.value(QStringLiteral("XMPDockTextColorPale"))));
    return;
  }
  const QString multiple = QStringLiteral("<font color=%1><i>multiple values</i></font>").arg(color);
  // The flags stored by setBatchMode: a set bit means the selected files agree on that text, so it
  // can be shown as it is.
  const unsigned bits = reject->property("mvbits").toUInt();
  titleLine->setText(bits & SSS_TITLE ? title : multiple);
  descriptionLine->setText(bits & SSS_DESCRIPTION ? description : multiple);
}

void KMO_GI_XMPWindow::enableDisable(bool enable, bool clear) {
  // Set ahead of the branches, because the loops below leave the reject button's enabled state
  // alone.
  ratingButtons[kRejectButton]->setEnabled(enable);
  if (!enable && clear) {
    for (int i = 0; i < ratingButtons.size(); ++i) {
      if (i != kClearRatingButton) ratingButtons[i]->setChecked(false);
      if (i != kRejectButton) ratingButtons[i]->setEnabled(false);
    }
    for (QPushButton* button : labelButtons) {
      button->setChecked(false);
      button->setEnabled(false);
    }
    // -10 matches no real value, so the next setRating or setLabel gets past its early return and
    // fills the emptied row again.
    shownRating = shownLabel = -10;
  } else {
    // Also reached when disabling without clear: check marks and remembered values stay, so the
    // panel goes on showing the rating but takes no clicks.
    for (int i = 1; i < ratingButtons.size(); ++i) ratingButtons[i]->setEnabled(enable);
    for (int j = 1; j < labelButtons.size(); ++j) labelButtons[j]->setEnabled(enable);
    labelButtons[kClearLabelButton]->setEnabled(enable);
    labelButtons[kClearLabelButton]->setChecked(false);
  }
  const QString hint = enable ? tr("<p>Double-click to edit") : QString();
  titleLine->setToolTip(tr("XMP/IPTC Title %1").arg(hint));
  descriptionLine->setToolTip(tr("XMP/IPTC Description %1").arg(hint));
}

namespace {

// Re-applies the style sheet's property selectors after a property change.
void setModeRepolished(QPushButton* button, int mode) {
  // bmode is 0 outside batch mode, 1 in it, and 2 for the reject button or colour label that the
  // files share. Polishing restyles the button, so an unchanged mode returns early.
  if (button->property("bmode").toInt() == mode) return;
  button->setProperty("bmode", mode);
  button->style()->unpolish(button);
  button->style()->polish(button);
}

}  // namespace

// In batch mode each row is repainted only when its flags or value differ from those stored on its
// first button. Leaving the mode resets these stores and gives the buttons their normal look back.
void KMO_GI_XMPWindow::setBatchMode(bool on, int fileCount, bool conflict, const selectionStatsSame& same) {
  QPushButton* reject = ratingButtons[kRejectButton];
  QPushButton* clearLabel = labelButtons[kClearLabelButton];
  if (on) {
    const bool ratingsShown =
        reject->property("mvbits").toUInt() == unsigned(same.flags) && reject->property("rvalue").toInt() == same.rating;
    const bool labelsShown = clearLabel->property("mvbits").toUInt() == unsigned(same.flags) &&
                             clearLabel->property("lvalue").toInt() == same.label;
    if (!ratingsShown || !labelsShown) {
      // Serves the debug line only; a number is meaningful just when its flag says that the files
      // agree.
      const auto value = [&](int bit, int v) {
        return same.flags & bit ? QString::number(v) : QStringLiteral("(several)");
      };
      qDebug().noquote() << "XMP panel batch values: rating" << value(SSS_RATING, same.rating) << "label"
                         << value(SSS_LABEL, same.label);
    }
    reject->setProperty("batchmode", true);
    if (!ratingsShown) {
      reject->setProperty("mvbits", unsigned(same.flags));
      reject->setProperty("rvalue", same.rating);
      const bool allRejected = (same.flags & SSS_RATING) && same.rating == -1;
      for (int i = 0; i < ratingButtons.size(); ++i) {
        if (i == kClearRatingButton) continue;
        // Index 4 stands for three stars. With a shared rating of 3, indexes 2 to 4 get the bold
        // asterisk and 5 and 6 the plain one; without a shared rating all five are plain.
        const int stars = i - 1;
        if (i != kRejectButton)
          ratingButtons[i]->setIcon((same.flags & SSS_RATING) && stars <= same.rating ? boldAsteriskIcon
                                                                                      : asteriskIcon);
        setModeRepolished(ratingButtons[i], i == kRejectButton && allRejected ? 2 : 1);
      }
    }
    if (!labelsShown) {
      clearLabel->setProperty("batchmode", true);
      clearLabel->setProperty("lvalue", same.label);
      clearLabel->setProperty("mvbits", unsigned(same.flags));
      // A shared label 2 gives button 2 mode 2 and the other four mode 1. A shared 0 means no
      // label, so no button stands out.
      for (int j = 1; j < labelButtons.size(); ++j)
        setModeRepolished(labelButtons[j], (same.flags & SSS_LABEL) && same.label > 0 && j == same.label ? 2 : 1);
    }
    if (titleLabel)
      titleLabel->setText(conflict ? tr("XMP change disabled") : tr("XMP batch change: %1 files").arg(fileCount));
    // Must be stored before updateLabels, which reads it to choose between the notice and the
    // texts.
    descriptionLine->setProperty("conflict", conflict);
    titleLine->setEnabled(!conflict);
    descriptionLine->setEnabled(!conflict);
    updateLabels();
    update();
    return;
  }
  if (reject->property("batchmode").toBool()) {
    reject->setProperty("batchmode", false);
    // Back to the starting pair, so that a later batch with the same shared values is painted
    // again.
    reject->setProperty("mvbits", 0u);
    reject->setProperty("rvalue", -3);
    for (int i = 0; i < ratingButtons.size(); ++i) {
      if (i == kClearRatingButton) continue;
      if (i != kRejectButton) ratingButtons[i]->setIcon(starIcon);
      setModeRepolished(ratingButtons[i], 0);
    }
  }
  if (clearLabel->property("batchmode").toBool()) {
    clearLabel->setProperty("lvalue", -3);
    clearLabel->setProperty("mvbits", 0u);
    clearLabel->setProperty("batchmode", false);
    for (int j = 1; j < labelButtons.size(); ++j) setModeRepolished(labelButtons[j], 0);
  }
  descriptionLine->setProperty("conflict", false);
  titleLine->setEnabled(true);
  descriptionLine->setEnabled(true);
  updateLabels();
  if (titleLabel) titleLabel->setText(tr("XMP Metadata"));
  update();
}

void KMO_GI_XMPWindow::setToolTipsAndRatingButton(bool showReject, bool readOnly, const QStringList& labelNames) {
  // Names start at label 1: labelNames[0] belongs to button 1. Surplus names are ignored, and
  // buttons beyond a short list keep the tool tip they have.
  for (int i = 0; i < 5 && i < labelNames.size(); ++i)
    labelButtons[i + 1]->setToolTip(tr("Set label to: %1").arg(labelNames[i]));
  QPushButton* reject = ratingButtons[kRejectButton];
  // A hidden button must not go on reporting -1 through getRating, so the rejection is dropped and
  // receivers are told with ratingChanged(0).
  if (!showReject && reject->isChecked()) {
    reject->setChecked(false);
    setRating(0, true);
    emit ratingChanged(0);
  }
  reject->setVisible(showReject);
  // The clear-rating button serves as the record of whether the panel is enabled, since
  // enableDisable switches it with the stars.
  reject->setEnabled(showReject && !readOnly && ratingButtons[kClearRatingButton]->isEnabled());
}

void KMO_GI_XMPWindow::restoreMoveAfter(bool moveAfterSet, int index) {
  if (moveAfterActions.size() != 4)
    return;
  // Entry 0 is "Do not move", so a stored index of 1 selects entry 2, "Label is set".
  const int chosen = moveAfterSet ? index + 1 : 0;
  for (int i = 0; i < 4; ++i)
    moveAfterActions[i]->setChecked(i == chosen);
}

int KMO_GI_XMPWindow::titlHeight() const { return checkedIndex(titleActions); }

int KMO_GI_XMPWindow::descHeight() const { return checkedIndex(descriptionActions); }

void KMO_GI_XMPWindow::changeT() {
  dockMayChanged();
  titleLine->setVisible(titlHeight() > 0);
}

void KMO_GI_XMPWindow::changeD() {
  descriptionLine->setVisible(descHeight() > 0);
  dockMayChanged();
}

void KMO_GI_XMPWindow::setTitleLines(int lines) {
  // setChecked does not trigger the action, hence the explicit changeT. The exclusive group
  // unchecks the former entry.
  titleActions[std::clamp(lines, 0, 3)]->setChecked(true);
  changeT();
}

void KMO_GI_XMPWindow::setDescriptionLines(int lines) {
  descriptionActions[std::clamp(lines, 0, 3)]->setChecked(true);
  changeD();
}

// The heights of the parts follow the line counts of the title and the
// description.
void KMO_GI_XMPWindow::dockMayChanged() {
  // With unit 8, line height 16, one title line and two description lines, the button area is 60,
  // the title block 39, the description block 51 and the whole 56 + 39 + 51 = 146. With both lines
  // hidden, the 4 left in titleBlock makes the whole equal to the button area.
  if (titleLine && buttonArea) {
    const int h = lineHeight;
    const int t = titlHeight();
    const int d = descHeight();
    const int titleBlock = t > 0 ? (t + 1) * h + 7 : 4;
    titleLine->setMaximumHeight(t > 0 ? t * h + h / 2 : 3 * h / 2);
    const int descriptionBlock = d > 0 ? (d + 1) * h + 3 : 0;
    buttonArea->setFixedHeight(7 * buttonUnit + 4);
    mainWidget->setFixedHeight(7 * buttonUnit + titleBlock + descriptionBlock);
  }
  KMO_DockWidget::dockMayChanged();
}

QStringList KMO_GI_XMPWindow::getColorForLabel(int label) {
  const kmo_label_colors_t& row = getLabelColors(label);
  QStringList colors;
  for (const char* color : row.colors) colors << QString::fromLatin1(color);
  return colors;
}

namespace {

// A checked and an unchecked picture, each with its disabled form.
QIcon iconSet(const char* on, const char* onDisabled, const char* off, const char* offDisabled) {
  QIcon icon;
  icon.addFile(QLatin1String(on), QSize(), QIcon::Normal, QIcon::On);
  icon.addFile(QLatin1String(onDisabled), QSize(), QIcon::Disabled, QIcon::On);
  icon.addFile(QLatin1String(off), QSize(), QIcon::Normal, QIcon::Off);
  icon.addFile(QLatin1String(offDisabled), QSize(), QIcon::Disabled, QIcon::Off);
  return icon;
}

QString rgba(const char* name, int alpha) {
  const QColor c{QString::fromLatin1(name)};
  return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

}  // namespace

int labelButtonAlpha(const QString& panelBackground) {
  const QColor background(panelBackground);
  // Red runs from 0 to 255, so the result stays between 210 and 252; "#606060" has red 96 and
  // gives 226.
  return 210 + (background.isValid() ? background.red() : 0) / 6;
}

void KMO_GI_XMPWindow::setTemplate(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, int tone) {
  kmo_setStyleSheet(buttonArea, style.value(QStringLiteral("XMPDockWidget")));
  kmo_setStyleSheet(mainWidget, style.value(QStringLiteral("XMPDockWidget")));
  // A long exposure summary is the yardstick for the widths set at the end.
  sampleWidth = font.sideBarMetrics.horizontalAdvance(QStringLiteral("1/1500 f/18 +2/3 ISO640 165mm AWB"));
  buttonUnit = font.sideBarCharWidth;
  lineHeight = font.sideBarLineHeight;
  const int u = buttonUnit;
  const bool dark = tone >= 119;
  if (dark) {
    starIcon = iconSet(":/svg/star-fill-black.svg", ":/svg/star-fill-ro-black.svg", ":/svg/star-contour.svg",
                       ":/svg/star-contour-disabled.svg");
    // The asterisk sets use one picture for on and off, unlike the stars, so in batch mode the
    // icon does not reveal the check mark.
    asteriskIcon = iconSet(":/svg/asterisk-black.svg", ":/svg/asterisk-black-disabled.svg",
                           ":/svg/asterisk-black.svg", ":/svg/asterisk-black-disabled.svg");
    boldAsteriskIcon = iconSet(":/svg/asterisk-bold-black.svg", ":/svg/asterisk-bold-black-disabled.svg",
                               ":/svg/asterisk-bold-black.svg", ":/svg/asterisk-bold-black-disabled.svg");
  } else {
    starIcon = iconSet(":/svg/star-fill.svg", ":/svg/star-fill-ro.svg", ":/svg/star-contour-white.svg",
                       ":/svg/star-contour-white-disabled.svg");
    asteriskIcon = iconSet(":/svg/asterisk-white.svg", ":/svg/asterisk-white-disabled.svg",
                           ":/svg/asterisk-white.svg", ":/svg/asterisk-white-disabled.svg");
    boldAsteriskIcon = iconSet(":/svg/asterisk-bold-white.svg", ":/svg/asterisk-bold-white-disabled.svg",
                               ":/svg/asterisk-bold-white.svg", ":/svg/asterisk-bold-white-disabled.svg");
  }
  for (int i = 0; i < ratingButtons.size(); ++i) {
    QPushButton* button = ratingButtons[i];
    kmo_setStyleSheet(button, style.value(QStringLiteral("st_xmpRatingButtonStyle")));
    button->setFixedSize(5 * u / 2, 5 * u / 2);
    if (i > kClearRatingButton) {
      button->setIcon(starIcon);
      button->setIconSize(QSize(2 * u, 2 * u));
    }
  }
  const int alpha = labelButtonAlpha(style.value(QStringLiteral("basePanelBackground")));
  const QString gray = style.value(QStringLiteral("xmpLabelGray"));
  const QString tpl = style.value(QStringLiteral("st_xmpLabelButtonStyle"));
  for (int j = 0; j < labelButtons.size(); ++j) {
    const kmo_label_colors_t& row = labelTable[j];
    // The clear button is gray in all three states, so the colours of table row 0 are not used
    // here.
    const bool clear = j == kClearLabelButton;
    const QString normal = clear ? gray : rgba(row.colors[0], alpha);
    const QString checked = clear ? gray : rgba(row.colors[1], alpha);
    const QString disabled = clear ? gray : rgba(row.colors[3], alpha);
    QString sheet = tpl;
    // A single arg call takes nine strings at most, so gray, the tenth, goes in a second call that
    // fills the lowest-numbered marker left. An empty template has no markers and is passed on as
    // it is.
    if (!sheet.isEmpty())
      sheet = sheet.arg(normal, style.value(QStringLiteral("xmpLabelBorder")),
                        style.value(QStringLiteral("xmpLabelFont")), QString::number(font.largePanelFontSize), checked,
                        style.value(QStringLiteral("xmpLabelCheckedBorder")),
                        style.value(QStringLiteral("xmpLabelDisabled")),
                        style.value(QStringLiteral("xmpLabelDisabledFont")), disabled)
                  .arg(gray);
    kmo_setStyleSheet(labelButtons[j], sheet);
    labelButtons[j]->setFixedSize(5 * u / 2, 5 * u / 2);
  }
  kmo_setStyleSheet(titleLine, style.value(QStringLiteral("XMPDockText")));
  kmo_setStyleSheet(descriptionLine, style.value(QStringLiteral("XMPDockText")));
  buttonArea->show();
  // For a sample width of 200 and unit 8, the button area may range from 184 to 240 pixels and the
  // text lines from 160 to 600.
  buttonArea->setMinimumWidth(sampleWidth - 2 * u);
  buttonArea->setMaximumWidth(6 * sampleWidth / 5);
  for (KMO_DBLC_Label* line : {titleLine, descriptionLine}) {
    line->setMaximumWidth(3 * sampleWidth);
    line->setMinimumWidth(4 * sampleWidth / 5);
  }
}
