#pragma once
// The dialog in which the user chooses the EXIF panel's items, the order of
// their groups and the two display options. It holds its state in its
// widgets only: the caller constructs it from the settings, runs it and
// reads groupOrder(), checkboxes() and the two option boxes back.
#include <QDialog>
#include <QHash>
#include <QStringList>

#include "exif/user_exif_group.h"

class KMO_ExifGroupRepresentation;
class QAbstractButton;
class QCheckBox;
class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

class KMO_EXIF_Editor : public QDialog {
  Q_OBJECT

 public:
  QCheckBox* skipEmptyBox = nullptr;   // "Do not show empty values"
  QCheckBox* rowLabelsBox = nullptr;   // "Show row labels"

  KMO_EXIF_Editor(QHash<QString, UserExif_group>& groups, const QStringList& groupOrder,
                  const QStringList& checkedItems, QWidget* parent);
  ~KMO_EXIF_Editor() override;

  // The dialog style sheet, and a size in lines and characters of the
  // interface font at pointSize.
  void setStyles(const QString& styleSheet, int pointSize);
  // Checks the item boxes named in names and clears the others.
  void setCheckedList(const QStringList& names);
  // Group names top to bottom.
  QStringList groupOrder() const;
  // Checked item names, group by group top to bottom, in item order.
  QStringList checkboxes() const;

 public slots:
  void groupUp(int index);
  void groupDn(int index);
  void defaults(QAbstractButton* button);

 private:
  QVBoxLayout* mainLayout = nullptr;
  QScrollArea* scrollArea = nullptr;
  QWidget* listWidget = nullptr;
  QVBoxLayout* groupList = nullptr;  // the rows, then the spacer
  QPushButton* defaultsButton = nullptr;
  QSpacerItem* spacer = nullptr;
  QHash<QString, KMO_ExifGroupRepresentation*> groupRows;

  int rowCount() const;
  KMO_ExifGroupRepresentation* rowAt(int position) const;
  void numberRows();
  void settle(int position, bool upEnabled, bool downEnabled, bool scrollTo);
};
