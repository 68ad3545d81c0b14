#pragma once
// The constructed main window started and shown at 1200x800, for tests
// that list empty raw files in it.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include "mainwindow/kmo_mainwindow.h"
#include "metadata/kmo_metadata_decoder.h"
#include "thumbnails/base/date_range_filter.h"
#include "thumbnails/base/kmo_thumb_model.h"
#include "thumbnails/thumbnail_data.h"
#include "vocab/dual_file_info.h"

namespace kmo::test {

// Shows `window` as started and starts `boxCloser`: the listed raw files are
// empty, so when a slow run lets the filmstrip open one, the box that says
// it cannot be shown is closed instead of waiting for a click.
inline void showStartedWindow(KMO_MainWindow& window, QTimer& boxCloser) {
  window.root().startupState = 1;
  window.resize(1200, 800);
  window.show();
  boxCloser.setInterval(50);
  QObject::connect(&boxCloser, &QTimer::timeout, [] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->reject();
  });
  boxCloser.start();
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
}

// Lists `count` empty raw files IMG_0.DNG ... in `folder` in the window's
// thumbnail views, with the thumbnail decoder paused: no metadata is read.
inline void listEmptyRawFiles(KMO_MainWindow& window, const QDir& folder, int count) {
  thumbnail_data_t* thumbs = window.thumbnailData();
  thumbs->decoder->fetchPaused = 1;
  DualFileInfoList files;
  for (int i = 0; i < count; ++i) {
    const QString path = folder.filePath(QStringLiteral("IMG_%1.DNG").arg(i));
    QFile(path).open(QIODevice::WriteOnly);
    files << DualFileInfo(QFileInfo(path));
  }
  QList<DualFileInfo> sortMissing, filterMissing;
  thumbs->model->setDataList(files, true, thumbs->decoder, 1, sortMissing, filterSettings(), filterMissing,
                             dateRangeFilter(), false, false);
}

}  // namespace kmo::test
