/*
 * Builds one row of three exclusive radio buttons per entry of kStatusBarItems, plus a combo box
 * for the text width, and converts between these widgets and a settings hash. The widgets are
 * found again by object name, so the names given in the constructor are the link that
 * setDialogValues and getResult depend on. editStatusBarSettings runs the whole cycle: it loads
 * the settings, shows the dialog and writes the caller's hash only after OK.
 */
#include "panels/kmo_sb_editor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include "panels/base/status_bar_items.h"

namespace {

// Editor columns 1 to 3 hold the modes always, if fits and hide.
constexpr int kModeColumns[3] = {KMO_SB_Always, KMO_SB_IfFits, KMO_SB_Hidden};

// Creation and lookup both build the name here, from the item name and the mode value rather than
// the column, so columns can be reordered without breaking the lookup. Item names must be unique
// in the table.
QString radioName(const char* item, int mode) { return QStringLiteral("%1_%2").arg(QLatin1String(item)).arg(mode); }

QFrame* sunkenLine(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

QLabel* heading(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::RichText);
  return label;
}

}  // namespace

KMO_SB_Editor::KMO_SB_Editor(const QHash<QString, QVariant>& settings, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Set bottom bar items visibility"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  outerLayout = new QGridLayout(this);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->verticalScrollBar()->setMaximumWidth(15);
  scroll->horizontalScrollBar()->setMaximumHeight(5);
  auto* items = new QWidget(scroll);
  auto* grid = new QGridLayout(items);
  auto* visibility = heading(tr("<b>Visibility</b>"), items);
  visibility->setAlignment(Qt::AlignCenter);
  grid->addWidget(visibility, 0, 1, 1, 3);
  const char* const titles[4] = {"<b>Bottom bar item</b>", "<b>always</b>", "<b>if fits</b>", "<b>hide</b>"};
  for (int column = 0; column < 4; ++column)
    grid->addWidget(heading(tr(titles[column]), items), 1, column);
  grid->addWidget(sunkenLine(items), 2, 0, 1, 4);

  // Rows 0 to 2 hold the two header rows and a line. A separator uses up a row of its own: if the
  // item in row 3 has one, the line goes to row 4 and the next item to row 5.
  int row = 3;
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    grid->addWidget(heading(tr(item.description), items), row, 0);
    // All radio buttons share one parent, and Qt would treat them as a single exclusive set. A
    // group per item lets each row keep its own choice.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    for (int column = 0; column < 3; ++column) {
      auto* radio = new QRadioButton(items);
      radio->setObjectName(radioName(item.name, kModeColumns[column]));
      group->addButton(radio);
      grid->addWidget(radio, row, column + 1);
    }
    ++row;
    if (item.separatorAfter)
      grid->addWidget(sunkenLine(items), row++, 0, 1, 4);
  }
  scroll->setWidget(items);
  outerLayout->addWidget(scroll, 0, 0, 1, 4);

  outerLayout->addWidget(new QLabel(tr("Text fields (Filename,EXIF) width:"), this), 1, 0);
  auto* behaviour = new QComboBox(this);
  // The settings key doubles as the object name by which the combo box is found later.
  behaviour->setObjectName(QString::fromLatin1(kStatusBarTextBehaviourKey));
  // The setting stores the index of the entry, so the order of these texts is part of the stored
  // format: 0 is Auto, 1 the minimum and 2 the maximum.
  behaviour->addItems({tr("Auto"), tr("Minimum allowed"), tr("Maximum allowed")});
  outerLayout->addWidget(behaviour, 1, 1, 1, 3);

  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // A button with the reset role neither accepts nor rejects, so the dialog stays open and the
  // click is seen only through the clicked signal of the box.
  defaultsButton = box->addButton(tr("Defaults"), QDialogButtonBox::ResetRole);
  outerLayout->addWidget(box, 2, 0, 1, 4);

  // Must follow the creation of all radio buttons and the combo box, because it looks them up
  // among the dialog's children.
  setDialogValues(settings);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(box, &QDialogButtonBox::clicked, this, &KMO_SB_Editor::defaults);
}

void KMO_SB_Editor::setDialogValues(const QHash<QString, QVariant>& settings) {
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    const int value = settings.value(QLatin1String(item.name), -1).toInt();
    auto* always = findChild<QRadioButton*>(radioName(item.name, KMO_SB_Always));
    auto* ifFits = findChild<QRadioButton*>(radioName(item.name, KMO_SB_IfFits));
    auto* hide = findChild<QRadioButton*>(radioName(item.name, KMO_SB_Hidden));
    // Checking one button clears the others of its group, so one call per item is enough.
    if (always && value == KMO_SB_Always)
      always->setChecked(true);
    else if (ifFits && value == KMO_SB_IfFits)
      ifFits->setChecked(true);
    else if (hide)
      hide->setChecked(true);
  }
  if (auto* behaviour = findChild<QComboBox*>(QString::fromLatin1(kStatusBarTextBehaviourKey)))
    behaviour->setCurrentIndex(settings.value(QString::fromLatin1(kStatusBarTextBehaviourKey), 0).toInt());
}

// The box reports clicks on OK and Cancel here too, hence the comparison with defaultsButton. Only
// the widgets change; the caller's settings stay as they are until OK.
void KMO_SB_Editor::defaults(QAbstractButton* button) {
  if (button && button == defaultsButton)
    setDialogValues(statusBarDefaults());
}

QHash<QString, QVariant> KMO_SB_Editor::getResult() const {
  // Starting from the defaults keeps any key that has no widget here at its default value.
  QHash<QString, QVariant> result = statusBarDefaults();
  // A button that cannot be found counts as unchecked, and an item with no checked button ends up
  // hidden.
  const auto checked = [this](const char* item, int mode) {
    const auto* radio = findChild<QRadioButton*>(radioName(item, mode));
    return radio && radio->isChecked();
  };
  for (const kmo_status_bar_item_t& item : kStatusBarItems) {
    int mode = KMO_SB_Hidden;
    if (checked(item.name, KMO_SB_Hidden))
      mode = KMO_SB_Hidden;
    else if (checked(item.name, KMO_SB_IfFits))
      mode = KMO_SB_IfFits;
    else if (checked(item.name, KMO_SB_Always))
      mode = KMO_SB_Always;
    result.insert(QLatin1String(item.name), mode);
  }
  if (const auto* behaviour = findChild<QComboBox*>(QString::fromLatin1(kStatusBarTextBehaviourKey)))
    result.insert(QString::fromLatin1(kStatusBarTextBehaviourKey), behaviour->currentIndex());
  return result;
}

bool editStatusBarSettings(QHash<QString, QVariant>& settings, QWidget* parent, const QString& dialogStyleSheet,
                           const std::function<int(KMO_SB_Editor&)>& run) {
  KMO_SB_Editor editor(settings, parent);
  editor.setStyleSheet(dialogStyleSheet);
  editor.setModal(true);
  editor.show();
  // The width is read after show, when the layout has given the dialog its real size; a dialog 400
  // pixels wide gets a minimum of 430.
  editor.setMinimumWidth(editor.width() + 30);
  const int result = run ? run(editor) : editor.exec();
  if (result != QDialog::Accepted)
    return false;
  // The whole hash is replaced, so keys that are neither in the defaults nor shown in the dialog
  // do not survive. Any result other than Accepted leaves the hash untouched.
  settings = editor.getResult();
  return true;
}
