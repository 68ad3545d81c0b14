#pragma once
// The sort and filter panel's requests, handed to the filtering pass: the
// date-range editor, the name filter set or cleared, the filter options
// changed; and the check marks the model itself changed, which the
// checked-files filter follows.
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QString>

#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailHosts;

class KMO_SortFilterRequests : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // The requests go to the filtering pass of `hosts`.
  KMO_SortFilterRequests(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailHosts& hosts,
                         QObject* parent);
  // Connects the panel's and the model's signals; made once they exist.
  void connectSignals();

 public slots:
  void editDateRange(unsigned code, const QPoint& globalPosition);
  void filterByNameSet(const QString& text, bool invert);
  void filterByNameCleared();
  void filterOptionsChanged(unsigned oldOptions, unsigned newOptions);
  void selectionUpdateStats(int count, KMO_SELECTION_CHANGED_FLAGS flags, QSet<QString> added,
                            QSet<QString> removed);

 private:
  const KMO_ThumbnailHosts& hosts_;
};
