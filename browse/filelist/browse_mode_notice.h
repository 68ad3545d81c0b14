#pragma once
// The information box shown before a special browse mode starts: an
// information icon, a rich text, OK and Cancel, and the check box "Do not
// show this message again" beside the buttons.
#include <QString>

#include "browse/filelist/base/browsing_mode.h"

class KMO_MainWindow;
class QCheckBox;
class QMessageBox;
class QWidget;

// The box, not yet run (the caller owns it); `checkBox` receives its check
// box. `okText` and `cancelText` replace the buttons' own texts when not
// empty; `styleSheet` is applied when not empty.
QMessageBox* makeBrowseModeNotice(QWidget* parent, const QString& title, const QString& text,
                                  const QString& okText, const QString& cancelText, const QString& styleSheet,
                                  QCheckBox** checkBox);
// Runs such a box modally: true when answered with OK; `dontShowAgain` is
// the check box's state either way.
bool runBrowseModeNotice(QWidget* parent, const QString& title, const QString& text, const QString& okText,
                         const QString& cancelText, const QString& styleSheet, bool& dontShowAgain);

// The title and text of the box before subfolder or fixed-list browsing
// (`fixedList`: the list wording, else the subfolder wording).
QString fixedFileListNoticeTitle();
QString fixedFileListNoticeText(bool fixedList);
// The box before subfolder or fixed-list browsing, over the main window:
// true when the user accepts ("Got it").
bool fixedFileListNotify(KMO_MainWindow* window, QString styleSheet, bool& dontShowAgain, browsingMode_t mode);
