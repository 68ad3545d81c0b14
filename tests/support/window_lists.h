#pragma once
// Window tests: a file list handed to the running window the way the
// file-name cache delivers a newly opened folder or list.
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include "browse/filelist/base/fc_refresh_flags.h"
#include "browse/opening/control/opening_controller.h"
#include "mainwindow/kmo_mainwindow.h"
#include "vocab/dual_file_info.h"
#include "vocab/rename_result.h"

inline void deliverNewList(KMO_MainWindow& window, const QString& folder, const QStringList& paths) {
  DualFileInfoList list;
  for (const QString& p : paths) list << DualFileInfo(QFileInfo(p));
  window.openingController()->getFileList(list, folder, fc_flags::NewList, QString(), rename_result_t(),
                                          QStringList());
}
