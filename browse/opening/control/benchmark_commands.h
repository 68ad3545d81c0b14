#pragma once
// KMO_BenchmarkCommands: the benchmark run and its results, through the
// opening road's benchmark, and the run's settings word (low 16 bits: files
// per pass, high bits: how the run ends), kept between runs, stored at
// close and restored at start. A child of the opening controller. GUI
// thread only.
#include <QObject>
#include <QtGlobal>

class KMO_OpeningRoad;

class KMO_BenchmarkCommands : public QObject {
  Q_OBJECT

 public:
  explicit KMO_BenchmarkCommands(QObject* parent);

  void setRoad(KMO_OpeningRoad* road) { road_ = road; }

  // The settings word; the road's benchmark reads and updates it.
  quint32& settings() { return settings_; }
  quint32 settings() const { return settings_; }

 public slots:
  void runBenchmark();
  void benchmarkResults();

 private:
  KMO_OpeningRoad* road_ = nullptr;
  quint32 settings_ = 0x2000A;
};
