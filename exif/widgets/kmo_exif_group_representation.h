#pragma once
// One group row of the EXIF editor: move-up and move-down buttons, the
// group's title and one check box per item (named after the item).
#include <QWidget>

#include "exif/user_exif_group.h"

class QGridLayout;
class QLabel;
class QPushButton;

class KMO_ExifGroupRepresentation : public QWidget {
  Q_OBJECT

 public:
  QGridLayout* grid = nullptr;
  QPushButton* upButton = nullptr;
  QPushButton* downButton = nullptr;
  QLabel* titleLabel = nullptr;
  int index = -1;  // position in the editor's list; -1 until the editor numbers it

  // styleProperty names the dynamic property set on the title, by which the
  // dialog's style sheet styles it.
  KMO_ExifGroupRepresentation(const UserExif_group& group, const QString& styleProperty, QWidget* parent);
  ~KMO_ExifGroupRepresentation() override;

 signals:
  void moveUp_pressed(int index);
  void moveDown_pressed(int index);

 public slots:
  void moveUp_handler();
  void moveDown_handler();
};

// The window is light when its palette's window colour is lighter than Qt's
// grey; icons and title styles follow.
bool kmo_exif_light_window(const QWidget* widget);
