#pragma once
// Decisions of the image views' drag and drop that need no widget: which
// drops open what, which drags from inside the program may enter, and where
// the drag picture is held.
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QUrl>

// What a drop on an image window opens.
struct kmo_view_drop_t {
  enum kind_t { NOTHING, FILE, FOLDER, FILE_TO_SECONDARY };
  kind_t kind = NOTHING;
  QString path;
  // FILE: whether the drag started in this program.
  bool fromInside = false;
  // FOLDER: the folder options.
  unsigned flags = 0;
};

// A drop of these readable folders and files (in drop order) on window
// `window` (-1 primary, 0..2 secondary): the primary window opens the first
// folder, else the first file; a secondary window shows the first file and
// ignores folders.
kmo_view_drop_t kmo_viewDrop(int window, const QStringList& folders, const QStringList& files,
                             bool fromInside);

// A drag from inside the program may enter only with exactly one URL that
// names an existing, readable file.
bool kmo_insideDragAcceptable(const QList<QUrl>& urls);

// Whether a dropped URL is a file reference that must be resolved first.
bool kmo_isFileReferenceUrl(const QUrl& url);

// The drag picture's hot spot: (offset, offset) on systems whose drags
// place the picture far from the pointer, when the offset is positive;
// (0, 0) otherwise.
QPoint kmo_dragHotSpot(bool offsetSystem, int offset);
