#pragma once
// Window tests: a quiet window, small colour-bar DNGs written into a folder for a list,
// and the closing of the display's report that the window has no OpenGL
// in an offscreen test.
#include <QApplication>
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include "metadata/kmo_metadata_decoder.h"
#include "mainwindow/kmo_mainwindow.h"
#include "tests/support/rawlib/colour_bar_dng.h"
#include "thumbnails/thumbnail_data.h"

// A constructed window past its start, its thumbnail fetcher paused so
// that nothing but the test reads the files.
inline bool quietWindow(KMO_MainWindow& window) {
  if (window.constructionFailed()) return false;
  window.root().startupState = 1;
  window.thumbnailData()->decoder->fetchPaused = 1;
  return true;
}

// Writes a 60 x 40 bar file of each name into `folder`; their paths, or
// an empty list when one could not be written.
inline QStringList writeBarFiles(const QString& folder, const QStringList& names) {
  kmo::test::ColourBarLayout layout;
  layout.bars = {"red", "green"};
  layout.width = 60;
  layout.height = 40;
  QStringList paths;
  for (const QString& name : names) {
    paths << QDir(folder).filePath(name);
    if (!kmo::test::writeColourBarDng(paths.back().toStdString(), layout)) return {};
  }
  return paths;
}

// Closes the "File display" box whenever it is the open modal dialog:
// opening a file without OpenGL reports it, and nobody answers it here.
inline void closeDisplayReports(QTimer& timer) {
  QObject::connect(&timer, &QTimer::timeout, [] {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->windowTitle() == QLatin1String("File display")) modal->close();
  });
  timer.start(20);
}
