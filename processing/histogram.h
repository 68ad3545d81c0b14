#pragma once
// Per-channel histograms: a bin is C counters, one per channel. Partial
// histograms of parallel jobs are joined by addition.
#include <QVector>
#include <QtGlobal>

template <int C>
struct hist_t {
  quint32 c[C];

  hist_t() {
    for (int k = 0; k < C; ++k) c[k] = 0;
  }
  hist_t& operator+=(const hist_t& o) {
    for (int k = 0; k < C; ++k) c[k] += o.c[k];
    return *this;
  }
  bool operator==(const hist_t& o) const {
    for (int k = 0; k < C; ++k)
      if (c[k] != o.c[k]) return false;
    return true;
  }
};

template <int C, int N>
struct histogram_t {
  qint32 count = 0;  // pixels counted
  QVector<hist_t<C>> bins;

  // N bins of zero counters.
  histogram_t() : bins(N) {}

  void reset() {
    count = 0;
    bins.fill(hist_t<C>(), N);
  }
  // Sums the counts and every counter; a histogram without bins takes the
  // other's bins.
  histogram_t& operator+=(const histogram_t& o) {
    count += o.count;
    if (bins.size() < o.bins.size()) bins.resize(o.bins.size());
    hist_t<C>* dst = bins.data();
    const hist_t<C>* src = o.bins.constData();
    for (int i = 0, n = o.bins.size(); i < n; ++i) dst[i] += src[i];
    return *this;
  }
  friend histogram_t operator+(histogram_t a, const histogram_t& b) { return a += b; }
  bool operator==(const histogram_t& o) const { return count == o.count && bins == o.bins; }
};

// Histogram of 8-bit values or level codes, channels 0 to 3.
using code_histogram_t = histogram_t<4, 256>;
// Histogram of rendered levels divided by 8, channels red, green, blue.
using level_histogram_t = histogram_t<3, 8192>;
