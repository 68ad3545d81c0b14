/*
 * Passes both arguments on to Qt's selection model, which does the work.
 */
#include "thumbnails/kmo_selection_model.h"

KMO_SelectionModel::KMO_SelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent) {}
