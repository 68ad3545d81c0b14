#pragma once
// One configured global folder found missing or unusable.
#include <QList>
#include <QString>
#include <QtGlobal>

struct BadFolderInfo {
  QString path;              // native separators
  QString caption;           // the folder's role as the user sees it
  bool needsWriting = false; // the folder must be writable, not only readable
  qint32 section = 0;        // the preferences page that edits it

  bool operator==(const BadFolderInfo& o) const {
    return path == o.path && caption == o.caption && needsWriting == o.needsWriting && section == o.section;
  }
};

using BadFolderList = QList<BadFolderInfo>;
