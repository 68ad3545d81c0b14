#pragma once
// The "Exposure Stats" side panel: per colour channel the under-exposed,
// over-exposed and correction-over-exposed pixels of the current raw image,
// as a small table sized for a chosen number of lines.
#include <QChar>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

#include "panels/kmo_dock_widget.h"

class QActionGroup;
class QTableView;

class KMO_StatsWindow : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_StatsWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                  const QMap<QChar, QColor>& colorMap, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_StatsWindow() override;

  // The table height for `rows` data rows: a header and the rows, each
  // 1.2 text lines high, plus extraHeight.
  int tableHeightFor(int rows) const;
  // The number of table lines (0 follows the channel count); checks the
  // matching "Panel size" entry and resizes the table.
  void setLines(int lines);
  // Empties the table.
  void clearStats();

  QMap<QChar, QColor> colorMap;
  int channelCount = 0;
  QVector<int> ueCounts, oeCounts, oeCorrCounts, totalCounts;
  int tableLines = 3;
  QFontMetrics tableMetrics;
  int tableHeight = -1;
  int extraHeight = 1;
  QAction* alwaysCorrAction = nullptr;  // "Always display OE+Corr column"
  QAction* colorAction = nullptr;       // "Display statistics in color"
  QAction* countsAction = nullptr;      // "Show pixel counts"
  QMenu* panelSizeMenu = nullptr;       // "Panel size"
  QVector<QAction*> lineActions;
  QActionGroup* lineGroup = nullptr;
  QTableView* statsView = nullptr;

 public slots:
  // Shows the last statistics with the current options; clears the table
  // when none were computed.
  void outputStats();
  void changeLines();
};
