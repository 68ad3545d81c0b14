/*
 * Carries the sort and filter panel's signals and the model's check mark changes to the window's
 * filter host. connectSignals wires the senders to the slots, and each slot looks up the host when
 * it runs, so a request made while there is no host is lost.
 */
#include "thumbnails/control/sort_filter_requests.h"

#include "context/kmo_context.h"
#include "thumbnails/control/thumbnail_hosts.h"
#include "thumbnails/kmo_sort_filter_panel.h"
#include "widgets/kmo_gui.h"
#include "window/kmo_window_filter_host.h"

KMO_SortFilterRequests::KMO_SortFilterRequests(const kmo_thumbnails_parts_t& parts,
                                               const KMO_ThumbnailHosts& hosts, QObject* parent)
    : QObject(parent), kmo_thumbnails_parts_t(parts), hosts_(hosts) {}

// A missing model or panel is passed over without a retry, so both must exist by now. Call it
// once: Qt's connect adds a second connection for the same pair, and each request would then run
// twice.
void KMO_SortFilterRequests::connectSignals() {
  // The checked-files filter follows the marks the model itself changed,
  // after the context's listeners; a re-announcement (the filtering pass's
  // own report among them) must not apply that filter again.
  if (KMO_ThumbModel* model = context.listModel())
    connect(model, &KMO_ThumbModel::selectionChanged, this, &KMO_SortFilterRequests::selectionUpdateStats);
  if (KMO_SortFilterPanel* sort = gui.sortFilterWindow) {
    using R = KMO_SortFilterRequests;
    connect(sort, &KMO_SortFilterPanel::filterOptionsChanged, this, &R::filterOptionsChanged);
    connect(sort, &KMO_SortFilterPanel::editRequested, this, &R::editDateRange);
    connect(sort, &KMO_SortFilterPanel::textFilterSet, this, &R::filterByNameSet);
    connect(sort, &KMO_SortFilterPanel::textFilterCleared, this, &R::filterByNameCleared);
  }
}

// This goes to the host itself, while the other requests go to its filtering pass.
void KMO_SortFilterRequests::editDateRange(unsigned code, const QPoint& globalPosition) {
  if (hosts_.filter()) hosts_.filter()->editDateRange(code, globalPosition);
}

void KMO_SortFilterRequests::filterByNameSet(const QString& text, bool invert) {
  if (hosts_.filter()) hosts_.filter()->pass.filterByNameSet(text, invert);
}

void KMO_SortFilterRequests::filterByNameCleared() {
  if (hosts_.filter()) hosts_.filter()->pass.filterByNameCleared();
}

void KMO_SortFilterRequests::filterOptionsChanged(unsigned oldOptions, unsigned newOptions) {
  if (hosts_.filter()) hosts_.filter()->pass.filterOptionsChanged(oldOptions, newOptions);
}

// The signal's count, flags and path sets are not used; the pass gets the options the panel holds
// at this moment.
void KMO_SortFilterRequests::selectionUpdateStats(int, KMO_SELECTION_CHANGED_FLAGS, QSet<QString>,
                                                  QSet<QString>) {
  if (hosts_.filter()) hosts_.filter()->pass.checkMarksChanged(gui.sortFilterWindow->getSortPanelOptions());
}

#include "moc_sort_filter_requests.cpp"
