#pragma once
// The opening road's message boxes as they are shown on the screen.
#include <QString>

#include "browse/opening/base/kmo_prompt_port.h"

class QMessageBox;
class QWidget;

// The box described by `box`, not yet run, with the dialogs' style sheet
// when one is given (empty: the box keeps its own look); the caller owns it.
QMessageBox* buildPromptBox(const KMO_MessageBox& box, QWidget* parent, const QString& styleSheet);
