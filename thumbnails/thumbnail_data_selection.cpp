// The two selection modes: the program's own check marks, or the standard
// extended selection shared by both views, and the carrying of the marked
// files between them.
#include <QDebug>
#include <QItemSelectionModel>

#include "context/kmo_context.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/kmo_selection_model.h"
#include "thumbnails/kmo_thumb_view.h"
#include "thumbnails/thumbnail_data.h"

// The mode is read through row zero, so an empty or absent model reports false, whatever mode was
// set up.
bool thumbnail_data_t::ownModeOnRowZero() const {
  return model && model->rowCount() > 0 && model->data(model->index(0, 0), TMR_OWN_SELECTION).toBool();
}

QItemSelectionModel* thumbnail_data_t::sharedSelection() const { return context_.selectionModel(); }

bool thumbnail_data_t::isStandardSelectionMode() const { return sharedSelection() && !ownModeOnRowZero(); }

namespace {

// Gives the view a selection model; a plain one the controller made for the
// view before goes, so switching modes back and forth leaves none behind.
void replaceSelectionModel(QAbstractItemView* view, QItemSelectionModel* next, QObject* controller,
                           QItemSelectionModel* shared) {
  // QAbstractItemView does not delete the model it lets go of, so that is done here. The parent
  // test spares a model the controller does not own, such as the view's default one, and the
  // shared model is left to the caller because the other view may still be using it.
  QItemSelectionModel* old = view->selectionModel();
  view->setSelectionModel(next);
  if (old && old != next && old != shared && old->parent() == controller) old->deleteLater();
}

}  // namespace

// Both branches move the two views to their new selection models first and only then retire the
// previous shared one, so neither view is left pointing at a deleted object. The model and both
// views must exist before this is called.
void thumbnail_data_t::setupSelectionMode(bool ownMode, bool noOpenDelay) {
  QItemSelectionModel* previous = sharedSelection();
  if (ownMode) {
    model->ownSelection = true;
    for (KMO_ThumbView* view : {filmstripView, gridView}) {
      replaceSelectionModel(view, new QItemSelectionModel(model, this), this, previous);
      view->setSelectionMode(QAbstractItemView::NoSelection);
      view->ownSelectionMode = true;
      view->noOpenDelay = false;
      disconnect(view, &QAbstractItemView::activated, this, &thumbnail_data_t::standardItemActivated);
    }
    if (previous) {
      disconnect(previous, nullptr, this, nullptr);
      previous->deleteLater();
      // From here sharedSelection() returns null, which turns the import and blocking methods
      // below into no-ops.
      context_.setSelectionModel(nullptr);
    }
    return;
  }

  model->ownSelection = false;
  KMO_SelectionModel* shared = new KMO_SelectionModel(model, this);
  for (KMO_ThumbView* view : {filmstripView, gridView}) {
    replaceSelectionModel(view, shared, this, previous);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->ownSelectionMode = false;
    // Only the filmstrip can open without delay; the grid gets false whatever the argument says.
    view->noOpenDelay = view == filmstripView && noOpenDelay;
    // One connection however often the mode is set up.
    connect(view, &QAbstractItemView::activated, this, &thumbnail_data_t::standardItemActivated,
            Qt::UniqueConnection);
  }
  if (previous) {
    disconnect(previous, nullptr, this, nullptr);
    previous->deleteLater();
  }
  // The context must hold the new model before the import at the end, which fetches it through
  // sharedSelection().
  context_.setSelectionModel(shared);
  connect(shared, &QItemSelectionModel::selectionChanged, this, &thumbnail_data_t::standardSelectionChanged);
  connect(shared, &QItemSelectionModel::currentRowChanged, this, &thumbnail_data_t::thumbViewIndexChanged);
  importInternalSelection(true);
}

// Rebuilds the shared selection from the model's check marks. With addCurrent the current row is
// checked first, so that it is in the list and survives the replacement.
void thumbnail_data_t::importInternalSelection(bool addCurrent) {
  QItemSelectionModel* shared = sharedSelection();
  if (!shared) return;
  if (addCurrent && shared->currentIndex().isValid()) model->setCheckByIndex(shared->currentIndex());
  QItemSelection selection;
  for (const QString& path : model->checkedFilesList()) {
    const QModelIndex index = model->indexOfPath(path);
    // Checked files that have no row in the model are skipped.
    if (index.isValid()) selection.select(index, index);
  }
  // ClearAndSelect replaces the old selection as a whole, so no checked files means an empty
  // selection.
  shared->select(selection, QItemSelectionModel::ClearAndSelect);
}

void thumbnail_data_t::blockSelectionSignals() {
  if (QItemSelectionModel* shared = sharedSelection()) shared->blockSignals(true);
}

void thumbnail_data_t::unlockSelectionSignals(bool importFirst, bool addCurrent) {
  if (!sharedSelection()) return;
  // Importing while signals are still blocked keeps standardSelectionChanged from writing the same
  // marks back into the model.
  if (importFirst) importInternalSelection(addCurrent);
  sharedSelection()->blockSignals(false);
}

void thumbnail_data_t::standardSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
  // The filmstrip's flag stands for both views, since setupSelectionMode gives them the same
  // value.
  if (!filmstripView || filmstripView->ownSelectionMode) return;
  const QModelIndexList on = selected.indexes();
  const QModelIndexList off = deselected.indexes();
  if (on.isEmpty() && off.isEmpty()) return;
  qDebug() << "SelProxy: Checked" << on << "Unchecked" << off;
  model->changeSelectionByItemSelection(on, off);
}

void thumbnail_data_t::thumbViewIndexChanged(const QModelIndex& current, const QModelIndex& old) {
  qDebug() << "thumbViewIndexChanged from" << old << "to" << current;
  if (!old.isValid()) qDebug() << "Old index was not valid";
  if (current == old) return;
  thumbIndexChanged(current, true);
}
