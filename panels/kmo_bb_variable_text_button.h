#pragma once
// A bottom-bar button whose text changes (zoom ratio, exposure, rotation,
// file position, white balance); its width holds its widest text.
#include <QFontMetrics>
#include <QPushButton>
#include <QString>

class KMO_BB_VariableTextButton : public QPushButton {
  Q_OBJECT

 public:
  KMO_BB_VariableTextButton(const QString& text, const QString& sampleText, const QString& toolTip, bool checkable,
                            bool enabled, QWidget* parent);

  QString sampleText;  // the widest text the button must hold
};

// Fixes the button's width at its sample text plus one "M".
void setVariableTextButtonWidth(KMO_BB_VariableTextButton* button, const QFontMetrics& metrics);
