#pragma once
// The table model of the external-program dialogs: one row per listed slot
// or found program, with the row's decision in column 0.
#include <QAbstractListModel>
#include <QList>

#include "fileops/base/ext_existing_prog_info.h"

class KMO_ExtExistingProgDataModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Roles between the model and the drop-down editor.
  enum { KindRole = Qt::UserRole, ModeRole = Qt::UserRole + 1 };

  KMO_ExtExistingProgDataModel(const QList<extExistingProgInfo_t>& list, unsigned mode, QObject* parent);
  ~KMO_ExtExistingProgDataModel() override;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  QList<extExistingProgInfo_t> rows;
  int columns = 3;
  unsigned mode = 0;
};
