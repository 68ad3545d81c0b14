#pragma once
// The parameters of one hot-folder watch, handed to the worker by value
// through a queued call.
#include <QMetaType>
#include <QString>

#include "vocab/ext_file_list_info.h"

// Option bits of hotfolder_params_t::flags.
enum hotfolder_flag_t : int {
  HF_PAIR_RAW_JPEG = 0x1,   // a RAW file and its JPEG file make one entry
  HF_WAIT_FOR_PAIR = 0x2,   // an entry needs both its main and its paired file
  HF_WAIT_FOR_RAW = 0x4,    // an entry whose main file is a ".jpg" waits
  HF_CHECK_FILES = 0x8,     // every file of an entry must pass the completeness test
  HF_ORDER_BY_TIME = 0x10,  // a batch is ordered by modification time, oldest first
};

struct hotfolder_params_t {
  QString folder;
  extFileListInfo_t extensions;
  int refreshPeriodMs = 0;  // the forced refresh period, 0 for none
  int flags = 0;
};
Q_DECLARE_METATYPE(hotfolder_params_t)
