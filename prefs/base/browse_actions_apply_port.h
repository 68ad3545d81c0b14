#pragma once
// What the browse-mode, file-operation and panel-transparency apply blocks
// need of the main window: where it browses, its actions and its panels.
#include <QString>

class KMO_BrowseActionsApplyPort {
 public:
  virtual ~KMO_BrowseActionsApplyPort() = default;

  virtual QString currentFilePath() = 0;
  virtual QString currentFolderPath() = 0;
  // Bit values 1 (with subfolders) and 2 (fixed file list).
  virtual int browsingMode() = 0;
  virtual bool undeleteEnabled() = 0;
  virtual quint32 featureWord() = 0;

  virtual void setActionEnabled(const QString& id, bool enabled) = 0;
  virtual void setActionVisible(const QString& id, bool visible) = 0;
  virtual void setActionText(const QString& id, const QString& text) = 0;

  // Gives the seven side panels the translucent-outside switch and lets
  // each apply its title bar and opacity again.
  virtual void setPanelsTranslucentOutside(bool translucent) = 0;
};
