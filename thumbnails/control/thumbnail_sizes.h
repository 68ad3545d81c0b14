#pragma once
// The thumbnail sizes the metadata decoder makes for the grid and the
// filmstrip, following their parameters; a change the user made may offer
// to empty the thumbnail database.
#include <QObject>

#include "thumbnails/control/thumbnails_parts.h"

class KMO_ThumbnailsGridSwitch;
class KMO_WindowFilmstrip;
class kmo_display_service;
class kmo_image_service;

class KMO_ThumbnailSizes : public QObject, private kmo_thumbnails_parts_t {
  Q_OBJECT

 public:
  // `grid` says whether the grid is shown; `images` answers the filmstrip's
  // prefetch.
  KMO_ThumbnailSizes(const kmo_thumbnails_parts_t& parts, const KMO_ThumbnailsGridSwitch& grid,
                     kmo_image_service& images, QObject* parent);
  // The display, which repaints the shown image when the sizes change, and
  // the filmstrip's place memory, both made after the controller.
  void setDisplay(kmo_display_service& display) { display_ = &display; }
  void setFilmstrip(KMO_WindowFilmstrip* filmstrip) { filmstrip_ = filmstrip; }
  // Both views' size changes and the filmstrip's other parameters reach
  // this object; made once the thumbnail list exists.
  void connectSignals();

 signals:
  // The thumbnails grew past what the thumbnail database stores, after the
  // user changed their size.
  void thumbsDBOutgrown();

 public slots:
  void thumbnailSizeChanged();
  void thumbnailSizeChangedManual();
  void filmstripSizeChanged();

 private:
  const KMO_ThumbnailsGridSwitch& grid_;
  kmo_image_service& images_;
  kmo_display_service* display_ = nullptr;
  KMO_WindowFilmstrip* filmstrip_ = nullptr;
};
