/*
 * Runs the exposure statistics panel: it has the histogram counted, keeps the resulting counts,
 * and turns them into a record for the table model. Counting and display are separate steps, so a
 * toggled menu option rebuilds the table from the kept counts without a new histogram. An empty
 * oeCounts marks that there is nothing to show, and leads to an empty, dimmed table. The panel
 * also fixes the table's height, either to a chosen number of lines or to the number of channels.
 */
#include "panels/kmo_stats_window.h"

#include <QAction>
#include <QActionGroup>
#include <QDebug>
#include <QFont>
#include <QHeaderView>
#include <QMenu>
#include <QResizeEvent>
#include <algorithm>

#include "panels/base/exposure_stats.h"
#include "panels/kmo_stats_view.h"

namespace {

struct line_choice_t {
  const char* text;
  int lines;
};

// The number travels as the menu entry's data; 0 stands for a height that follows the row count.
const line_choice_t kLineChoices[] = {{"Dynamic resize", 0}, {"1 Line", 1}, {"3 Lines", 3}, {"4 Lines", 4}};

enum { SHEET_NORMAL = 0, SHEET_DIMMED = 1 };

}  // namespace

// The option actions and the view have to exist before the last two calls, which use them.
// clearStats comes after setTemplate because the latter leaves the normal sheet on, while an empty
// table is shown dimmed.
KMO_StatsWindow::KMO_StatsWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                                 const QMap<QChar, QColor>& map, QWidget* parent, Qt::WindowFlags flags)
    : KMO_DockWidget(tr("Exposure Stats"), style, font, Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea, true,
                     action, parent, flags),
      tableMetrics(kmo_interface_font(10)) {
  const char* const options[] = {"Always display OE+Corr column", "Display statistics in color",
                                 "Show pixel counts"};
  // Same order as the option texts above, as the loop pairs them by index.
  QAction** targets[] = {&alwaysCorrAction, &colorAction, &countsAction};
  for (int i = 0; i < 3; ++i) {
    alwaysShowOptions = true;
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

  statsView = new KMO_StatsView(&statsModel, this);
  setWidget(statsView);
  setTemplate(style, font, map);
  clearStats();
}

KMO_StatsWindow::~KMO_StatsWindow() = default;

int KMO_StatsWindow::tableHeightFor(int rows) const {
  // Multiplying before dividing keeps the fraction until the end: 3 rows at a text height of 18
  // give 96 * 18 / 20 = 86, plus extraHeight 1 makes 87.
  return ((rows * 24 + 24) * tableMetrics.height()) / 20 + extraHeight;
}

// Keeps tableHeight equal to the height last set, which outputStats and setPanelHeight compare
// against to skip needless changes.
void KMO_StatsWindow::setTableHeight(int height) {
  statsView->setFixedHeight(height);
  tableHeight = height;
}

void KMO_StatsWindow::setTemplate(const QHash<QString, QString>& style, const kmo_fontinfo_t& font,
                                  const QMap<QChar, QColor>& map) {
  colorMap = map;
  // Has to precede the height calculation, which reads these metrics.
  tableMetrics = QFontMetrics(kmo_interface_font(font.sideBarFontSize));
  const int rows = tableLines > 0 ? tableLines : std::clamp(statsModel.rowCount(), 0, 4);
  setTableHeight(tableHeightFor(rows));
  statsView->normalSheet = style.value(QStringLiteral("statsTable"));
  statsView->dimSheet = style.value(QStringLiteral("statsTableDim"));
  // The new sheet goes on even when the table already shows the normal
  // state, so that a changed theme reaches a table on screen.
  statsView->sheetState = -1;
  statsView->setSheetState(SHEET_NORMAL);
  statsModel.applyTemplate(font.sideBarMetrics, font.sideBarFontSize, style.value(QStringLiteral("statsTableHeaderColor")),
                           style.value(QStringLiteral("statsTableBWColor")));
  const int h = tableMetrics.height();
  // The limit goes first: a default above the old limit would be refused.
  statsView->verticalHeader()->setMaximumSectionSize(h + h / 5);
  statsView->verticalHeader()->setDefaultSectionSize(h + h / 5);
  // All columns share the width evenly, so filler columns keep the data columns narrow: 2 data and
  // 2 filler columns take a quarter each.
  statsView->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  statsView->setFrameShape(QFrame::NoFrame);
}

void KMO_StatsWindow::updateStats(const hist_t<4>* histogram, int nominalRange, float saturation, bool bayer,
                                  int channels, const char* letters, QVector<int> oeLevels, int ueLevel,
                                  const qint32* codeTable, float evShift) {
  // Without both tables nothing can be counted, and the earlier results are dropped rather than
  // left on display.
  if (!histogram || !codeTable) {
    clearStats();
    return;
  }
  exposure_input_t in;
  in.histogram = histogram;
  in.nominalRange = nominalRange;
  in.saturation = saturation;
  in.bayer = bayer;
  in.channels = channels;
  in.letters = QString::fromLatin1(letters ? letters : "");
  in.oeLevels = oeLevels;
  in.ueLevel = ueLevel;
  in.codeTable = codeTable;
  in.evShift = evShift;
  const exposure_counts_t counts = countExposure(in);
  // The results are kept as members because outputStats also runs alone when a menu option is
  // toggled.
  channelCount = counts.channelCount;
  channelLetters = counts.letters;
  ueCodes = counts.ueCodes;
  oeCodes = counts.oeCodes;
  oeShiftedCodes = counts.oeShiftedCodes;
  ueCounts = counts.ueCounts;
  oeCounts = counts.oeCounts;
  oeCorrCounts = counts.oeCorrCounts;
  totalCounts = counts.totalCounts;
  // value() yields 0 past the end, so a short vector still prints four numbers.
  const auto four = [](const QVector<int>& v) {
    QStringList out;
    for (int i = 0; i < 4; ++i) out << QString::number(v.value(i));
    return out.join(QLatin1Char(' '));
  };
  QVector<int> shown = oeLevels;
  shown.resize(4);
  qDebug().noquote() << "OEVector" << four(shown);
  qDebug().noquote() << "OELevels" << four(oeCodes);
  qDebug().noquote() << "OEShifted" << four(oeShiftedCodes);
  outputStats();
}

void KMO_StatsWindow::outputStats() {
  if (statsView->sheetState != SHEET_NORMAL) {
    statsView->setSheetState(SHEET_NORMAL);
    statsModel.setDimmed(false);
  }
  // clearStats empties oeCounts, so toggling an option on an empty panel ends here. The test also
  // covers the indexing of oeCounts below, which goes up to 3.
  if (oeCounts.size() < 4) {
    clearStats();
    return;
  }
  const int shownChannels = std::min(channelCount, 4);
  bool corrected = alwaysCorrAction->isChecked();
  // The third column appears by itself once the correction raises the count in at least one
  // channel, for example from 10 to 15 pixels.
  for (int i = 0; i < shownChannels; ++i) corrected = corrected || oeCorrCounts[i] > oeCounts[i];

  kmo_stats_t record;
  record.channels = channelCount;
  record.columns = corrected ? 3 : 2;
  for (int i = 0; i < shownChannels; ++i) {
    // A channel without a letter gets a null character and, unless the map holds that key, black.
    const QChar letter = i < channelLetters.size() ? channelLetters.at(i) : QChar();
    record.colors[i] = colorMap.value(letter, QColor(Qt::black));
    record.names << QString(letter);
    const int counts[3] = {ueCounts[i], oeCounts[i], oeCorrCounts[i]};
    // All three values are filled even when only two columns show. With 25 of 200 pixels the
    // percentage is 12.5.
    for (int c = 0; c < 3; ++c) {
      record.counts[i][c] = static_cast<float>(counts[c]);
      // A channel without counted pixels shows 0 % rather than a quotient of zeros.
      record.percents[i][c] =
          totalCounts[i] > 0 ? static_cast<float>(counts[c]) / static_cast<float>(totalCounts[i]) * 100.0f : 0.0f;
    }
  }
  record.colored = colorAction->isChecked();
  record.showCounts = countsAction->isChecked();
  statsModel._setStats(record);

  // Done after the model took the record, since rowCount then gives the new number of channels.
  if (tableLines == 0 && statsModel.rowCount() > 0) {
    const int height = tableHeightFor(std::min(statsModel.rowCount(), 4));
    if (height != tableHeight) setTableHeight(height);
  }
}

void KMO_StatsWindow::clearStats() {
  // This is the mark outputStats looks for; the other count vectors keep their old contents.
  oeCounts.clear();
  // The record has zero channels, so no rows remain, but the column titles stay.
  kmo_stats_t empty;
  empty.columns = alwaysCorrAction->isChecked() ? 3 : 2;
  empty.colored = colorAction->isChecked();
  empty.showCounts = false;
  statsModel.resetStats(empty);
  statsView->setSheetState(SHEET_DIMMED);
  dockMayChanged();
}

void KMO_StatsWindow::setLines(int n) {
  tableLines = n;
  // Checking an entry from code does not emit triggered, so changeLines is not called again from
  // here.
  for (QAction* entry : lineActions) entry->setChecked(entry->data().toInt() == n);
  const int rows = n > 0 ? n : std::clamp(statsModel.rowCount(), 0, 4);
  setTableHeight(tableHeightFor(rows));
}

void KMO_StatsWindow::changeLines() {
  // The sender is the chosen menu entry; a direct call has none and changes nothing.
  auto* entry = qobject_cast<QAction*>(sender());
  if (entry && entry->data().toInt() >= 0) setLines(entry->data().toInt());
}

void KMO_StatsWindow::setPanelHeight(bool force) {
  int n = tableLines;
  if (n == 0) {
    n = statsModel.rowCount();
    // An empty table keeps its height unless forced, in which case it shrinks to the header line
    // alone.
    if (n <= 0 && !force) return;
  }
  const int height = tableHeightFor(std::clamp(n, 0, 4));
  if (force || height != tableHeight) setTableHeight(height);
}

void KMO_StatsWindow::resizeEvent(QResizeEvent* event) {
  KMO_DockWidget::resizeEvent(event);
  // Passes on the table's own width, not the panel's, after the base class has handled the event.
  statsModel.setViewWidth(statsView->width());
}
