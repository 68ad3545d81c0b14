/*
 * Applies the interface style to the filmstrip panel and to the folder statistics model, and does
 * nothing for a null target.
 */
#include "prefs/interface_styling.h"

#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QStackedWidget>

#include "app/base/kmo_fontinfo.h"
#include "thumbnails/base/kmo_folder_stats_model.h"
#include "thumbnails/kmo_filmstrip.h"
#include "thumbnails/kmo_thumb_view.h"

void applyFilmstripStyle(KMO_Filmstrip* panel, const QHash<QString, QString>& table, const QString& menuStyle,
                         const kmo_fontinfo_t& fonts, int tone) {
  if (!panel) return;
  // Has to come first: the style sheets below are read from the panel's own `styles`, which this
  // base step provides. The cast selects the dock base's applyStyle.
  static_cast<KMO_DockWidget*>(panel)->applyStyle(table, menuStyle, fonts, tone);
  const QHash<QString, QString>& own = panel->styles;
  if (panel->view) panel->view->setStyleSheet(own.value(QStringLiteral("filmstripStyle")));
  panel->messageLabel->setStyleSheet(own.value(QStringLiteral("filmstripMessageStyle")));
  const QString container = own.value(QStringLiteral("filmstripContainerStyle"));
  panel->stack->setStyleSheet(container);
  panel->page->setStyleSheet(container);
  auto* window = qobject_cast<QMainWindow*>(panel->parentWidget());
  // A floating panel, or one whose parent is not a main window, counts as being in no dock area,
  // whatever area the main window may still record for it.
  const Qt::DockWidgetArea area =
      window && !panel->isFloating() ? window->dockWidgetArea(panel) : Qt::NoDockWidgetArea;
  panel->dockAreaChanged(area);
}

void setFolderStatsStyle(KMO_FolderStatsModel* model, int pointSize, const QString& iconPath) {
  if (!model) return;
  model->setStyle(QFont(kmo_interface_font_family(), pointSize, QFont::Normal, false),
                  QFont(kmo_interface_font_family(), pointSize, QFont::Normal, true), QIcon(iconPath));
}
