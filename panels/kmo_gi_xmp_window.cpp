#include "panels/kmo_gi_xmp_window.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>
#include <algorithm>

#include "panels/kmo_dblc_label.h"

namespace {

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
  lineHeight = font.sideBarLineHeight;
  mainWidget = new QWidget(this);
  mainLayout = new QVBoxLayout(mainWidget);
  mainLayout->setContentsMargins(0, 0, 0, 0);
  buttonArea = new QWidget(mainWidget);
  buttonArea->setCursor(Qt::ArrowCursor);
  buttonGrid = new QGridLayout(buttonArea);
  buttonGrid->setContentsMargins(0, 0, 0, 0);
  mainLayout->addWidget(buttonArea, 1);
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
  dockMayChanged();
}

KMO_GI_XMPWindow::~KMO_GI_XMPWindow() = default;

const kmo_label_colors_t& KMO_GI_XMPWindow::getLabelColors(int label) {
  return labelTable[std::clamp(label, 0, 5)];
}

void KMO_GI_XMPWindow::buildButtons() {
  for (int i = 0; i < 7; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(rbuttons[i].text), buttonArea);
    button->setCheckable(i != kClearRatingButton);
    button->setCursor(Qt::ArrowCursor);
    button->setFocusPolicy(Qt::NoFocus);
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
    buttonGrid->addWidget(button, 1, j + 1);
    labelButtons << button;
  }
  labelButtons[kClearLabelButton]->setText(QStringLiteral("X"));
}

void KMO_GI_XMPWindow::buildMenus(int titleLines, int descriptionLines) {
  alwaysShowOptions = true;
  moveAfterMenu = optionsMenu->addMenu(tr("Move to next file after"));
  moveAfterGroup = new QActionGroup(this);
  moveAfterGroup->setExclusive(true);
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
  if (ratingButtons[kRejectButton]->isChecked())
    return -1;
  for (int stars = 5; stars >= 1; --stars) {
    if (ratingButtons[stars + 1]->isChecked())
      return stars;
  }
  return 0;
}

void KMO_GI_XMPWindow::setRating(int rating, bool force) {
  if (rating == shownRating && !force)
    return;
  ratingButtons[kRejectButton]->setChecked(rating == -1);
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
  for (int j = 0; j < labelButtons.size(); ++j) {
    const bool checked = j != kClearLabelButton && labelButtons[j]->property("label").toInt() == label;
    labelButtons[j]->setChecked(checked);
    labelButtons[j]->setProperty("buttonchecked", checked ? 1 : 0);
  }
  shownLabel = label;
}

void KMO_GI_XMPWindow::processRatingButton(bool) {
  QObject* button = sender();
  if (!button)
    return;
  const int rating = std::clamp(button->property("rating").toInt(), -2, 5);
  setRating(rating, true);
  emit ratingChanged(rating);
}

void KMO_GI_XMPWindow::processLabelButton(bool) {
  QObject* button = sender();
  if (!button)
    return;
  const int label = button->property("label").toInt();
  emit labelChanged(label);
  setLabel(label, true);
}

void KMO_GI_XMPWindow::updateLabels() {
  const QString color = styles.value(QStringLiteral("XMPDockTextColor"));
  titleLine->setText(QStringLiteral("<b><font color=%1>%2</font></b>").arg(color, titleText.toHtmlEscaped()));
  descriptionLine->setText(QStringLiteral("<font color=%1>%2</font>").arg(color, descriptionText.toHtmlEscaped()));
}

void KMO_GI_XMPWindow::setToolTipsAndRatingButton(bool showReject, bool readOnly, const QStringList& labelNames) {
  for (int i = 0; i < 5 && i < labelNames.size(); ++i)
    labelButtons[i + 1]->setToolTip(tr("Set label to: %1").arg(labelNames[i]));
  QPushButton* reject = ratingButtons[kRejectButton];
  if (!showReject && reject->isChecked()) {
    reject->setChecked(false);
    setRating(0, true);
    emit ratingChanged(0);
  }
  reject->setVisible(showReject);
  reject->setEnabled(showReject && !readOnly && ratingButtons[kClearRatingButton]->isEnabled());
}

void KMO_GI_XMPWindow::restoreMoveAfter(bool moveAfterSet, int index) {
  if (moveAfterActions.size() != 4)
    return;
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
  titleActions[std::clamp(lines, 0, 3)]->setChecked(true);
  changeT();
}

void KMO_GI_XMPWindow::setDescriptionLines(int lines) {
  descriptionActions[std::clamp(lines, 0, 3)]->setChecked(true);
  changeD();
}

// The title and description lines hold as many text lines as chosen.
void KMO_GI_XMPWindow::dockMayChanged() {
  if (titleLine && lineHeight > 0) {
    titleLine->setMaximumHeight(std::max(1, titlHeight()) * lineHeight + lineHeight / 2);
    descriptionLine->setMaximumHeight(std::max(1, descHeight()) * lineHeight + lineHeight / 2);
  }
  KMO_DockWidget::dockMayChanged();
}
