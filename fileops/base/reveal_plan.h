#pragma once
// How a path is shown in the desktop's file manager: a file is shown
// selected through the file manager's bus method, with its folder opened
// when no file manager answers; a folder is opened. Paths travel as single
// arguments, never inside script or shell text.
#include <QString>
#include <QStringList>

struct kmo_reveal_plan_t {
  QString busMethod;  // "ShowItems" for a file; empty for a folder
  QString uri;
  QString fallbackProgram;
  QStringList fallbackArguments;
};

kmo_reveal_plan_t revealPlan(const QString& path, bool isFolder);
