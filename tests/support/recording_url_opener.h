#pragma once
// Records what would have been handed to the browser or viewer, in place of
// the system's opener while it lives.
#include <QList>
#include <QUrl>

#include "widgets/kmo_url_opener.h"

namespace kmo::test {

struct RecordingOpener {
  QList<QUrl> opened;
  RecordingOpener() {
    kmoUrlOpener() = [this](const QUrl& url) {
      opened << url;
      return true;
    };
  }
  ~RecordingOpener() { kmoUrlOpener() = nullptr; }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;
};

}  // namespace kmo::test
