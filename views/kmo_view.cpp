#include "views/kmo_view.h"

#include <QAction>
#include <QDateTime>

KMO_View::KMO_View(KMO_Shortcuts* shortcuts, KMO_Prefs* prefs, QWidget* parent)
    : KMO_View_Base(prefs, parent), shortcuts(shortcuts), clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
  // Files and folders may be dropped on the view; a viewport set later
  // takes drops too (the view grid sees to its OpenGL viewports).
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void KMO_View::setSpecialKeys(const QMap<QString, QAction*>& actions) {
  // Rebuilt on every call: a key the shortcut editor took off an action must
  // reach the view's own handling again.
  specialKeys.clear();
  for (QAction* action : actions) {
    if (!action) continue;
    for (const QKeySequence& sequence : action->shortcuts())
      specialKeys.insert(sequence.toString(QKeySequence::PortableText));
  }
}
