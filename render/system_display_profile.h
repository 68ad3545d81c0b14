#pragma once
// The colour profile of the display that shows a window, asked of the
// system through a small interface so that tests can stand in for it.
#include <QByteArray>
#include <QPoint>
#include <QString>
#include <memory>

class QWidget;

class KMO_DisplayProfileSource {
 public:
  virtual ~KMO_DisplayProfileSource() = default;
  // The ICC data of the display containing `globalPoint`; empty when none
  // can be had.
  virtual QByteArray profileAt(const QPoint& globalPoint) = 0;
};

// Replaces the system's source (null restores it).
void kmo_setDisplayProfileSource(std::shared_ptr<KMO_DisplayProfileSource> source);

// The ICC data of the display containing the top-left corner of the widget's
// geometry, or an empty array. Data of 9 bytes or fewer counts as none.
QByteArray getProfileForDefaultDisplay(QWidget* widget);

// What the preferences show about a system profile: whether there is one,
// whether it parses and its description.
QString kmo_systemProfileLabel(const QByteArray& icc);
