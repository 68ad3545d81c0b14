#pragma once
// The shared standard selection of both thumbnail views.
#include <QItemSelectionModel>

class KMO_SelectionModel : public QItemSelectionModel {
  Q_OBJECT

 public:
  KMO_SelectionModel(QAbstractItemModel* model, QObject* parent);
};
