#pragma once
// What the kmo_probe subcommands that render widgets share: an offscreen
// application, their arguments and the saving of the picture.
#include <memory>

#include <QString>

#include "tools/kmo_probe/probe_commands.h"

class QApplication;
class QTemporaryDir;
class QWidget;

namespace kmo_probe {

// A QApplication on the offscreen platform (unless another one is asked
// for in QT_QPA_PLATFORM), alive as long as this object.
class OffscreenApplication {
 public:
  OffscreenApplication();
  ~OffscreenApplication();

 private:
  std::unique_ptr<QApplication> app_;
};

// Points the program's settings, data and cache folders into `folder` and
// gives it an empty documents folder (no manual, tips or scripts), so a
// window built by the probe reads and writes nothing of the user's.
void useTemporaryProgramFolders(const QTemporaryDir& folder);

// "[FILE] --out PNG": the file only when withFile.
bool parseOutArgs(const Args& args, bool withFile, QString& file, QString& out);
// Shows the widget offscreen, grabs it and writes the picture; the exit code.
int saveGrab(QWidget& widget, const QString& out, const char* command);

}  // namespace kmo_probe
