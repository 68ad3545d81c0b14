#pragma once
// The two decode caches seen by the opening road: decoded files the raw
// cache already holds, the decode requests it was sent, and every entry
// handed back.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "browse/opening/base/kmo_image_caches_port.h"

namespace kmo::test {

class FakeImageCaches : public KMO_ImageCachesPort {
 public:
  struct Request {
    QString file;
    QString imageFile;  // the paired file of a raw request, the image of a non-RAW one
    CorvidData_wrapper* wrapper;
    int direction;
    int limit;
    unsigned flags;
  };

  CorvidData_wrapper* fastLookup(const QString& path, unsigned flags) override {
    return (flags & 0x8000) ? nullptr : held.value(path.toLower());
  }
  void openRawFile(const QString& file, const QString& pairedFile, int direction, int previewLimit,
                   unsigned flags) override {
    rawRequests << Request{file, pairedFile, nullptr, direction, previewLimit, flags};
  }
  void prefetchRawFile(const QString& file, int previewLimit) override {
    rawPrefetches << Request{file, QString(), nullptr, 0, previewLimit, 0};
  }
  void openJpegFile(const QString& file, const QString& imageFile, CorvidData_wrapper* wrapper, int direction,
                    int limit, unsigned flags) override {
    jpegRequests << Request{file, imageFile, wrapper, direction, limit, flags};
  }
  void prefetchImageFile(const QString& file, int limit) override {
    imagePrefetches << Request{file, file, nullptr, 0, limit, 0};
  }
  void unlockRaw(CorvidData_wrapper* wrapper, const QString& reason) override {
    ++rawUnlocks[wrapper];
    unlockReasons << reason;
  }
  void unlockJpeg(JpegItem* item) override { ++jpegUnlocks[item]; }

  int requestCount() const { return rawRequests.size() + jpegRequests.size(); }

  // Finished decodes by lower-cased path.
  QHash<QString, CorvidData_wrapper*> held;
  QList<Request> rawRequests;
  QList<Request> rawPrefetches;
  QList<Request> jpegRequests;
  QList<Request> imagePrefetches;
  QHash<CorvidData_wrapper*, int> rawUnlocks;
  QHash<JpegItem*, int> jpegUnlocks;
  QStringList unlockReasons;
};

}  // namespace kmo::test
