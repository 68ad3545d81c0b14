#pragma once
// The main window: the hub that owns the settings, caches, processors and
// panels. Its member functions live in files named for their topic.
#include <QMainWindow>

#include "app/kmo_fontinfo.h"
#include "app/kmo_prefs.h"

class KMO_MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit KMO_MainWindow(QWidget* parent = nullptr);
  ~KMO_MainWindow() override;

  // Processor features (mainwindow_cpu.cpp).
  static void initCPU();
  // Refuses processors without SSE3: a message, then the event loop exits with 1.
  void checkCPU();
  static bool isFC16();
  static bool isAVX2();
  // The "UseAVX2" switch (initially on).
  static void setAVX2Switch(int value);

  KMO_Prefs prefs;
  kmo_fontinfo_t fonts;
  quint32 prefsLoadReport = 0;
};
