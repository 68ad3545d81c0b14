#pragma once
// One image's exposure statistics as the statistics table shows them:
// per channel (at most four) the under-exposed, over-exposed and
// over-exposed-with-correction pixel counts and their percentages.
#include <QColor>
#include <QStringList>

struct kmo_stats_t {
  int channels = 0;  // rows, 0..4 used
  int columns = 0;   // 2 (UnExp, OvExp) or 3 (also OE+Corr)
  float counts[4][3] = {};
  float percents[4][3] = {};
  QColor colors[4] = {Qt::black, Qt::black, Qt::black, Qt::black};
  QStringList names;  // one colour letter per channel
  bool colored = true;     // cell texts in the channel colours
  bool showCounts = false;  // cells show the pixel count with the percentage
};
