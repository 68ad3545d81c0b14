#pragma once
// How a path is shown in the desktop's file manager: the file manager's bus
// method and the URI it gets, and the program started with the folder when
// no file manager answers.
#include <QString>
#include <QStringList>

struct kmo_reveal_plan_t {
  QString busMethod;  // "ShowFolders" for a folder, "ShowItems" for a file
  QString uri;
  QString fallbackProgram;
  QStringList fallbackArguments;
};

kmo_reveal_plan_t revealPlan(const QString& path, bool isFolder);
