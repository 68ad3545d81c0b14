#pragma once
// KMO_RenameFollowUp: a list delivered after a rename is followed by the
// metadata decoder, both image caches, the view grid, the recent files and
// the thumbnail database, which take the new names; the checked files stay
// checked under them. Owned by the opening controller; GUI thread only.
#include <QObject>
#include <QStringList>

#include "browse/opening/control/opening_controller.h"
#include "vocab/rename_result.h"

class kmo_image_service;

class KMO_RenameFollowUp : public QObject {
  Q_OBJECT

 public:
  // `images` holds the opening road, whose neighbour processed ahead a
  // rename lets go.
  KMO_RenameFollowUp(const kmo_opening_parts_t& parts, const kmo_image_service& images, QObject* parent);

 public slots:
  void rewriteForRename(const rename_result_t& rename);
  void rewriteRenamedSelection(const QStringList& selection, const rename_result_t& rename);

 private:
  const kmo_opening_parts_t parts_;
  const kmo_image_service& images_;
};
