#include "panels/kmo_stats_window.h"

#include <QAction>
#include <QActionGroup>
#include <QFont>
#include <QMenu>
#include <QTableView>

namespace {

struct line_choice_t {
  const char* text;
  int lines;
};

const line_choice_t kLineChoices[] = {{"Dynamic resize", 0}, {"1 Line", 1}, {"3 Lines", 3}, {"4 Lines", 4}};

}  // namespace

KMO_StatsWindow::KMO_StatsWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                                 const QMap<QChar, QColor>& colorMap, QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(tr("Exposure Stats"), style, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true,
                     action, parent, flags),
      colorMap(colorMap), tableMetrics(QFont(QStringLiteral("Tahoma"), 10)) {
  const char* const options[] = {"Always display OE+Corr column", "Display statistics in color",
                                 "Show pixel counts"};
  QAction** targets[] = {&alwaysCorrAction, &colorAction, &countsAction};
  alwaysShowOptions = true;
  for (int i = 0; i < 3; ++i) {
    optionsMenu->addSeparator();
    QAction* option = optionsMenu->addAction(tr(options[i]), this, &KMO_StatsWindow::outputStats);
    option->setCheckable(true);
    *targets[i] = option;
  }

  panelSizeMenu = optionsMenu->addMenu(tr("Panel size"));
  lineGroup = new QActionGroup(this);
  lineGroup->setExclusive(true);
  for (const line_choice_t& choice : kLineChoices) {
    QAction* entry = panelSizeMenu->addAction(tr(choice.text), this, &KMO_StatsWindow::changeLines);
    entry->setData(choice.lines);
    entry->setCheckable(true);
    lineActions << entry;
    lineGroup->addAction(entry);
  }

  statsView = new QTableView(this);
  statsView->setFrameShape(QFrame::NoFrame);
  setWidget(statsView);
  tableMetrics = QFontMetrics(QFont(QStringLiteral("Tahoma"), font.sideBarFontSize));
  statsView->setFixedHeight(tableHeightFor(tableLines));
  tableHeight = statsView->height();
  clearStats();
}

KMO_StatsWindow::~KMO_StatsWindow() = default;

int KMO_StatsWindow::tableHeightFor(int rows) const {
  return ((rows * 24 + 24) * tableMetrics.height()) / 20 + extraHeight;
}

void KMO_StatsWindow::setLines(int lines) {
  tableLines = lines;
  for (QAction* entry : lineActions)
    entry->setChecked(entry->data().toInt() == lines);
  // "Dynamic resize" follows the channel count; with nothing shown it is 0.
  const int rows = lines > 0 ? lines : qBound(0, channelCount, 4);
  tableHeight = tableHeightFor(rows);
  statsView->setFixedHeight(tableHeight);
}

void KMO_StatsWindow::changeLines() {
  auto* entry = qobject_cast<QAction*>(sender());
  if (entry && entry->data().toInt() >= 0)
    setLines(entry->data().toInt());
}

void KMO_StatsWindow::clearStats() {
  oeCounts.clear();
  channelCount = 0;
  KMO_DockWidget::dockMayChanged();
}

// Until statistics of a raw image have been counted the table stays empty
// rather than showing zeros.
void KMO_StatsWindow::outputStats() {
  if (oeCounts.size() < 4)
    clearStats();
}
