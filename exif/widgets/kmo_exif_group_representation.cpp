/*
 * Builds one group's row and passes clicks on its arrows to the editor together with the row's
 * current index. The row does not move itself: the editor reorders the layout and writes the new
 * index back. The object names set here are what the editor later reads as group order and checked
 * items.
 */
#include "exif/widgets/kmo_exif_group_representation.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVariant>

namespace {

const char* const kButtonStyle =
    "QPushButton{ spacing: 6px; margin: 0px 6px 0px 6px; border: 0px;} QPushButton::hover { background: "
    "#a0a0a0; border: 1px solid #808080;}";

QPushButton* moveButton(QWidget* parent, int size, const char* icon, const QString& tip) {
  auto* button = new QPushButton(parent);
  button->setFixedSize(size, size);
  button->setStyleSheet(QString::fromLatin1(kButtonStyle));
  button->setIcon(QIcon(QString::fromLatin1(icon)));
  button->setToolTip(tip);
  return button;
}

}  // namespace

// Qt's grey has a lightness of about 162 of 255, so a window colour of 240 counts as light and one
// of 60 as dark.
bool kmo_exif_light_window(const QWidget* widget) {
  return widget->palette().color(QPalette::Active, QPalette::Window).lightness() > QColor(Qt::gray).lightness();
}

KMO_ExifGroupRepresentation::KMO_ExifGroupRepresentation(const UserExif_group& group, const QString& styleProperty,
                                                         QWidget* parent)
    : QWidget(parent) {
  // Registers the icons explicitly, since a linker can drop the resource's own initialiser from a
  // static library. It has to run before the icons are loaded below.
  Q_INIT_RESOURCE(exif_widgets);
  setObjectName(group.name);
  grid = new QGridLayout(this);
  grid->setContentsMargins(4, 4, 4, 4);
  grid->setSpacing(4);
  // Scales the buttons with the font: an M 12 pixels wide gives int(21.6) = 21.
  const int size = int(1.8 * fontMetrics().horizontalAdvance(QLatin1Char('M')));
  const bool light = kmo_exif_light_window(this);
  upButton = moveButton(this, size, light ? ":/svg/exif-up.svg" : ":/svg/exif-up-w.svg",
                        QStringLiteral("Move group up"));
  downButton = moveButton(this, size, light ? ":/svg/exif-down.svg" : ":/svg/exif-down-w.svg",
                          QStringLiteral("Move group down"));
  titleLabel = new QLabel(group.title, this);
  titleLabel->setProperty(styleProperty.toLatin1().constData(), true);
  grid->addWidget(upButton, 0, 0);
  grid->addWidget(downButton, 0, 1);
  grid->addWidget(titleLabel, 0, 2);
  // Row 0 holds the arrows and the title, so item k goes to row k + 1, under the title.
  for (int k = 0; k < group.items.size(); k++) {
    const UserExif_item& item = group.items[k];
    // An ampersand in a label ("Date&Time") is shown, not taken as a shortcut mark.
    const QString text = QStringLiteral("%1%2").arg(item.label, item.description);
    auto* box = new QCheckBox(QString(text).replace(QLatin1Char('&'), QLatin1String("&&")), this);
    box->setObjectName(item.name);
    grid->addWidget(box, k + 1, 2);
  }
  connect(upButton, &QPushButton::clicked, this, &KMO_ExifGroupRepresentation::moveUp_handler);
  connect(downButton, &QPushButton::clicked, this, &KMO_ExifGroupRepresentation::moveDown_handler);
}

KMO_ExifGroupRepresentation::~KMO_ExifGroupRepresentation() = default;

// Reads index at the time of the click, so the editor gets the position it assigned last. A row
// still at -1 is turned away by the range checks in groupUp and groupDn.
void KMO_ExifGroupRepresentation::moveUp_handler() { emit moveUp_pressed(index); }

void KMO_ExifGroupRepresentation::moveDown_handler() { emit moveDown_pressed(index); }
