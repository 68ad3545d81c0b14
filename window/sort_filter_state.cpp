/*
 * Moves the sort order, the panel's options and the file filters between the settings and the
 * running program: the restore functions fill the panel and the filtering pass, and the save
 * function writes their state back.
 */
#include "window/sort_filter_state.h"

#include <QDebug>
#include <QSettings>

#include "thumbnails/base/files_filter_pass.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "window/program_state.h"

unsigned restoreSortPanel(QSettings& lastUsed, KMO_SortFilterPanel& panel) {
  // 0 stands for no stored order, so it is not passed to the panel.
  const unsigned stored = lastUsed.value(QStringLiteral("FileSortOrder"), 0u).toUInt();
  if (stored != 0) {
    panel.setSortOrder(stored);
    qDebug() << "Sort order set to" << stored;
  }
  panel.setSortPanelOptions(lastUsed.value(QStringLiteral("SortPanelOptions"), 3u).toUInt());
  panel.loadExpanded(lastUsed.value(QStringLiteral("SortPanelExpanded")).toStringList());
  // Nothing stored: the panel's initial order (natural file-name sort).
  return stored != 0 ? stored : panel.getSortOrder();
}

bool restoreSortFilterState(QSettings& lastUsed, KMO_SortFilterPanel& panel, KMO_FilesFilterPass& pass) {
  pass.lastSortOrder = restoreSortPanel(lastUsed, panel);
  pass.rememberedFilter.deserializeCriteria(lastUsed.value(QStringLiteral("FilesFilter")).toString());
  return !pass.rememberedFilter.criteria.isEmpty();
}

void saveSortFilterState(QSettings& lastUsed, const KMO_SortFilterPanel& panel, const KMO_FilesFilterPass& pass) {
  writeSortPanel(lastUsed, {panel.getSortOrder(), panel.getSortPanelOptions(), panel.expandedList()});
  // Three filters are handed over for writing, while restoreSortFilterState fills in the
  // remembered one alone.
  writeFileFilters(lastUsed, pass.currentFilter, pass.toggledFilter, pass.rememberedFilter);
}
