#pragma once
// KMO_SecondaryOpenings: the openings of the side-by-side windows: a file
// dropped on one of them, and the image caches' answers for them, handed to
// the secondary opening road, which is made on first use over the main
// view's road and ended before it. Owned by the opening controller; GUI
// thread only.
#include <QObject>
#include <QString>
#include <memory>

#include "browse/opening/control/opening_controller.h"
#include "decode/corvid_wrapper_metatype.h"
#include "decode/jpeg_item.h"

class KMO_CorvidMultiCache;
class KMO_JpegCache;
class KMO_OpenedFileInterface;
class KMO_SecondaryOpeningRoad;
class kmo_image_service;
class kmo_windows_service;

class KMO_SecondaryOpenings : public QObject {
  Q_OBJECT

 public:
  // `images` holds the main view's road; `openedFile` is the interface that
  // follows an opened file, for both roads.
  KMO_SecondaryOpenings(const kmo_opening_parts_t& parts, const kmo_image_service& images,
                        KMO_OpenedFileInterface& openedFile, QObject* parent);
  ~KMO_SecondaryOpenings() override;
  // The side-by-side windows (the copies into them), made after the
  // controller; the composition root hands them over before any command runs.
  void setWindows(kmo_windows_service& windows) { windows_ = &windows; }
  // The caches' answers for the side-by-side windows, queued to this thread.
  void connectRawCache(KMO_CorvidMultiCache& cache);
  void connectJpegCache(KMO_JpegCache& cache);

  // The secondary road, made on first use; null while the main road, the
  // side-by-side windows or their processors do not exist.
  KMO_SecondaryOpeningRoad* road();
  // Ends the secondary road before the main road it shares.
  void release();

 signals:
  // The side-by-side windows' menus follow a secondary display; answered
  // by their feature, connected by the composition root.
  void multiwindowMenusFollow();

 public slots:
  // A file dropped on a secondary window.
  void openDroppedFile2(const QString& path, int window);
  // The caches' answers; those no secondary road takes hand their entries
  // back.
  void openFile2CorvidOnly(QString file, CorvidData_wrapper* decoder, int window, uint flags);
  void openFile2CorvidAndJpeg(QString file, CorvidData_wrapper* decoder, JpegItem* item, int window,
                              uint flags);
  void openFile2JpegExists(QString file, QString jpeg, CorvidData_wrapper* decoder, int window, uint flags);
  void retryCorvid2(QString file, QString jpeg, int window);
  // An answer no side-by-side road takes: the main road's cache exchange releases it.
  void cancelCorvidAndJpeg(QString file, CorvidData_wrapper* decoder);

 private:
  struct Road;

  const kmo_opening_parts_t parts_;
  const kmo_image_service& images_;
  KMO_OpenedFileInterface& openedFile_;
  kmo_windows_service* windows_ = nullptr;
  std::unique_ptr<Road> road_;
};
