#pragma once
// The selection of the listed files by rating, label and name pattern,
// picked in the file filter setup dialog.
#include <QObject>

#include "culling/control/culling_parts.h"

class KMO_WindowCulling;
class kmo_file_list_service;
class kmo_folders_service;

class KMO_SelectionCommands : public QObject {
  Q_OBJECT

 public:
  // `folders` checks every listed file, `fileList` counts the files whose
  // metadata is still read; `host` shows the progress dialog.
  KMO_SelectionCommands(const kmo_culling_parts_t& parts, KMO_WindowCulling& host,
                        kmo_folders_service& folders, kmo_file_list_service& fileList);

 public slots:
  // The command of the action table.
  void selectByRatingLabel();

 private:
  const kmo_culling_parts_t w_;
  KMO_WindowCulling& host_;
  kmo_folders_service& folders_;
  kmo_file_list_service& fileList_;
};
