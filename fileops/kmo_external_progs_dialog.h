#pragma once
// The modal table dialog of the found-programs, missing-programs and rescan
// flows: a header, one row per program with its decision, a footer and the
// buttons the mode word asks for.
#include <QDialog>
#include <QList>
#include <QString>

#include "fileops/base/ext_existing_prog_info.h"

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QTableView;
class QVBoxLayout;
class KMO_ExtExistingProgDataModel;

class KMO_ExternalProgsDialog : public QDialog {
  Q_OBJECT

 public:
  KMO_ExternalProgsDialog(const QString& title, const QString& headerText, const QString& footerText,
                          const QList<extExistingProgInfo_t>& list, unsigned mode, QWidget* parent);
  ~KMO_ExternalProgsDialog() override;

  void setStyles(const QString& styleSheet);

  // The role of the last clicked button; 2 until one is clicked.
  int clickedRole = 2;
  QVBoxLayout* layout = nullptr;
  QLabel* header = nullptr;
  QLabel* footer = nullptr;
  KMO_ExtExistingProgDataModel* model = nullptr;
  QTableView* view = nullptr;
  QDialogButtonBox* buttons = nullptr;

 public slots:
  void buttonClicked(QAbstractButton* button);
};
