#pragma once
// A bottom-bar button whose short text never changes ("R", "USM", "OE").
#include <QFontMetrics>
#include <QPushButton>
#include <QString>

class KMO_BB_FixedTextButton : public QPushButton {
  Q_OBJECT

 public:
  KMO_BB_FixedTextButton(const QString& text, const QString& toolTip, bool checkable, bool enabled,
                         QWidget* parent);

  // Sets the style sheet; the width is one "M" per character, plus one for
  // texts of fewer than three characters, the height the line plus 4.
  void setMyStyle(const QString& styleSheet, const QFontMetrics& metrics);
};
