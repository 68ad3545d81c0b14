#pragma once
// The histogram side panel: a picture of the current image's histogram,
// drawn into an off-screen image that a label shows. The panel's height is
// free (following its width) or locked at a height the user chose.
#include <QChar>
#include <QColor>
#include <QHash>
#include <QMap>
#include <QString>

#include "panels/kmo_dock_widget.h"

class QLabel;
class QPushButton;
class QResizeEvent;

class KMO_HistogramWindow : public KMO_DockWidget {
  Q_OBJECT

 public:
  KMO_HistogramWindow(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, QAction* action,
                      const QMap<QChar, QColor>& colorMap, QWidget* parent,
                      Qt::WindowFlags flags = Qt::WindowFlags());
  ~KMO_HistogramWindow() override;

  // Locks the panel at `height` pixels with the lock action checked; 0 or
  // less frees the height and unchecks it.
  void setLockedHeight(int height);
  // Draws the empty picture, or the hint to turn statistics reading on.
  void disableHistogram(bool hint);
  void dockMayChanged() override;

  QMap<QChar, QColor> colorMap;  // 'A' frame and labels, 'F' background, channel letters
  bool disabled = false;
  bool showHint = false;
  int lockedHeight = 0;          // 0: the height is free
  QLabel* imageLabel = nullptr;
  QPushButton* statsButton = nullptr;  // in the title bar, shown only in grid mode
  QAction* lockAction = nullptr;       // "Lock histogram height"

 signals:
  // The title-bar statistics button was toggled.
  void statsReadSwitch();

 public slots:
  void toggleLock();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyHeightLimits();
  void fillHistogram();
};
