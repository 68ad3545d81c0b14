#pragma once
// The information box before subfolder or fixed-list browsing starts.
#include <QString>

#include "browse/filelist/base/browsing_mode.h"

class QWidget;

// Its title, and its text for a fixed list (mode 2) or subfolders.
QString fixedFileListNoticeTitle();
QString fixedFileListNoticeText(browsingMode_t mode);

// The box over the main window: true when the user accepts ("Got it");
// `dontShowAgain` is the state of its check box.
bool fixedFileListNotify(QWidget* window, QString styleSheet, bool& dontShowAgain, browsingMode_t mode);
