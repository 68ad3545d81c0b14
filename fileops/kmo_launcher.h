#pragma once
// Starts other programs and shows paths in the desktop's file manager.
// Programs are started with an argument list, never through a shell, so
// no character of a path can change what runs.
#include <QString>
#include <QStringList>

class KMO_Launcher {
 public:
  virtual ~KMO_Launcher() = default;

  // Starts the program without waiting for it; false when it cannot start.
  virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
  // Calls a method of the desktop's file manager with a list of URIs;
  // false when no file manager answered.
  virtual bool callFileManager(const QString& method, const QStringList& uris) = 0;

  // Shows a folder, or a file selected in its folder; false when no file
  // manager took it (none answered on the bus and the program that opens
  // folders could not be started). An empty path does nothing.
  bool reveal(const QString& path);

  // The launcher the program uses; tests put their own in place (null
  // restores the system's) and get the previous one back.
  static KMO_Launcher& instance();
  static KMO_Launcher* setInstance(KMO_Launcher* launcher);
};
