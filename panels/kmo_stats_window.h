#pragma once
// The "Exposure Stats" side panel: per colour channel of the current raw
// image the pixels below the under-exposure threshold, at or above the
// over-exposure level as shot, and at or above it with the current
// exposure correction, as counts and percentages in a small table.
#include <QChar>
#include <QColor>
#include <QFontMetrics>
#include <QHash>
#include <QMap>
#include <QString>
#include <QVector>

#include "panels/kmo_dock_widget.h"
#include "panels/kmo_stats_data_model.h"
#include "processing/histogram.h"

class QActionGroup;
class QResizeEvent;
class KMO_StatsView;

class KMO_StatsWindow : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_StatsWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                  const QMap<QChar, QColor>& colorMap, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_StatsWindow() override;

  // Restyles the table after the panel base's applyStyle.
  void setTemplate(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, const QMap<QChar, QColor>& map);
  // Counts the statistics of the raw data's 256-code histogram and shows
  // them. `codeTable` maps each raw level above black (0..65535) to its code.
  void updateStats(const hist_t<4>* histogram, int nominalRange, float saturation, bool bayer, int channels,
                   const char* letters, QVector<int> oeLevels, int ueLevel, const qint32* codeTable, float evShift);
  // Empties the table and dims it.
  void clearStats();
  // The table height choice: 0 follows the channel count.
  void setLines(int n);
  void setPanelHeight(bool force);
  // The table height for `rows` data rows: a header and the rows, each
  // 1.2 text lines high, plus extraHeight.
  int tableHeightFor(int rows) const;

  KMO_StatsDataModel statsModel;
  KMO_StatsView* statsView = nullptr;
  int channelCount = 0;
  QString channelLetters;
  QMap<QChar, QColor> colorMap;
  QVector<int> ueCodes, oeCodes, oeShiftedCodes;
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

 public slots:
  // Shows the last statistics with the current options; clears the table
  // when none were computed.
  void outputStats();
  void changeLines();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void setTableHeight(int height);
};
