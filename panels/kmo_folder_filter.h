#pragma once
// The strip at the top of the folder panel shown while the folder tree is
// limited to one folder: the limiting folder, a button that resets the
// limit and one that moves it a level up.
#include <QHash>
#include <QLabel>
#include <QString>

#include "app/base/kmo_fontinfo.h"

class QHBoxLayout;
class QPushButton;

class KMO_FolderFilter : public QLabel {
  Q_OBJECT

 public:
  explicit KMO_FolderFilter(QWidget* parent = nullptr);

  // Sizes from the side-bar line height; white icons below tone 119.
  void applyStyle(const QHash<QString, QString>& style, const kmo_fontinfo_t& font, int tone);
  // Shows the limiting folder (native separators) with its tool tip.
  void setFilterFolder(const QString& folder);

  QHBoxLayout* layout = nullptr;
  QPushButton* resetButton = nullptr;
  QPushButton* upButton = nullptr;
  QLabel* messageLabel = nullptr;

 signals:
  void clearPressed();
  void upPressed();
};
