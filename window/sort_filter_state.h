#pragma once
// The sort order, the sort and filter panel's options and open groups and
// the file filters, kept between runs in the interface-state group.
class QSettings;
class KMO_FilesFilterPass;
class KMO_SortFilterPanel;

// Gives the panel the stored sort order (its own order stays in force when
// none is stored), its options and its open groups; answers the order in
// force.
unsigned restoreSortPanel(QSettings& lastUsed, KMO_SortFilterPanel& panel);
// Reads the state back into the panel and the filtering pass; answers
// whether a remembered filter came back (its recall command is then
// available).
bool restoreSortFilterState(QSettings& lastUsed, KMO_SortFilterPanel& panel, KMO_FilesFilterPass& pass);
void saveSortFilterState(QSettings& lastUsed, const KMO_SortFilterPanel& panel, const KMO_FilesFilterPass& pass);
