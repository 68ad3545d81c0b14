/*
 * Keeps the rows that extDialogRows makes from the caller's list and serves them to a table view
 * cell by cell. The mode word selects the headings and whether column 2 tells of the found or the
 * configured program. A row's action in column 0 is the one editable value: data hands it out
 * under EditRole, setData writes it back, and rows then holds the decision.
 */
#include "fileops/kmo_ext_existing_prog_data_model.h"

#include <QDir>

#include "fileops/base/external_program_rows.h"

KMO_ExtExistingProgDataModel::KMO_ExtExistingProgDataModel(const QList<extExistingProgInfo_t>& list, unsigned mode,
                                                           QObject* parent)
    : QAbstractListModel(parent), rows(extDialogRows(list, mode)), mode(mode) {
  // One row with a newer replacement is enough for the fourth column: replacementVersion 5 against
  // version 3 gives four columns, equal versions leave three. Found mode keeps three.
  if (!(mode & EXT_MODE_FOUND)) {
    for (const extExistingProgInfo_t& row : rows)
      if (row.replacementVersion > row.version) columns = 4;
  }
}

KMO_ExtExistingProgDataModel::~KMO_ExtExistingProgDataModel() = default;

int KMO_ExtExistingProgDataModel::rowCount(const QModelIndex&) const { return rows.size(); }

// The list model base reports a single column; this override makes the view show a table.
int KMO_ExtExistingProgDataModel::columnCount(const QModelIndex&) const { return columns; }

QVariant KMO_ExtExistingProgDataModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rows.size()) return QVariant();
  const extExistingProgInfo_t& row = rows[index.row()];
  const int column = index.column();
  const bool found = mode & EXT_MODE_FOUND;
  // Answered before the column is looked at, so an editor can ask for the mode from any valid
  // cell.
  if (role == ModeRole) return mode;
  switch (role) {
    case Qt::DisplayRole:
      // The decision is no display text: it leaves as a number under EditRole, and the cell itself
      // shows a blank.
      if (column == 0) return QStringLiteral(" ");
      if (column == 1) return row.shortcut;
      if (column == 2) return found ? row.replacementName : row.name;
      if (column == 3 && (row.kind == 18 || row.kind == 21 || row.kind == 25)) return row.replacementName;
      return QVariant();
    case Qt::EditRole:
      return column == 0 ? QVariant(row.action) : QVariant();
    case Qt::ToolTipRole:
      if (column == 2) return QDir::toNativeSeparators(found ? row.replacementPath : row.path);
      if (column == 3) return QDir::toNativeSeparators(row.replacementPath);
      return QVariant();
    case Qt::TextAlignmentRole:
      return column == 1 ? QVariant(int(Qt::AlignCenter)) : QVariant();
    case KindRole:
      // The dialog reads the kind from column 0 to decide which rows get an open editor.
      return column == 0 ? QVariant(unsigned(row.kind)) : QVariant();
    default:
      return QVariant();
  }
}

bool KMO_ExtExistingProgDataModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || index.row() < 0 || index.row() >= rows.size()) return false;
  if (role != Qt::EditRole || index.column() != 0) return false;
  // A value that does not convert to a number is stored as 0. The store comes before the signal,
  // because views read the cell again when they receive it.
  rows[index.row()].action = value.toInt();
  emit dataChanged(index, index, {role});
  return true;
}

QVariant KMO_ExtExistingProgDataModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return QVariant();
  if (role == Qt::TextAlignmentRole && section == 0) return int(Qt::AlignLeft);
  if (role != Qt::DisplayRole) return QVariant();
  switch (section) {
    case 0:
      return QStringLiteral("Action");
    case 1:
      return QStringLiteral("Shortcut");
    case 2:
      // Tested first, so this heading wins when both mode bits are set.
      if (mode & EXT_MODE_FOUND) return QStringLiteral("Found Applications");
      if (mode & EXT_MODE_ALL_ROWS) return QStringLiteral("Configured Application");
      return QStringLiteral("Missing Application");
    case 3:
      return QStringLiteral("Replacement Application");
    default:
      return QVariant();
  }
}

Qt::ItemFlags KMO_ExtExistingProgDataModel::flags(const QModelIndex& index) const {
  // No cell is selectable; column 0 differs just by being editable.
  if (index.column() == 0) return Qt::ItemIsEnabled | Qt::ItemIsEditable;
  return Qt::ItemIsEnabled;
}
