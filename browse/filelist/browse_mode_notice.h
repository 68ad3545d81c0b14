#pragma once
// The information box shown before a special browse mode starts: an
// information icon, a rich-text message, the buttons "Got it" and
// " No, I do not want it", and the check box "Do not show this message
// again".
#include <QString>

class QWidget;

// True when the user accepts; `dontShowAgain` is the check box's state.
bool browseModeNotice(QWidget* parent, const QString& title, const QString& text, const QString& styleSheet,
                      bool& dontShowAgain);
