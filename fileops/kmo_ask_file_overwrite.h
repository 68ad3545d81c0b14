#pragma once
// The name-conflict question of a copy or move: Auto resolve, Replace, Skip
// or Stop, with "Apply to all?" when more files follow. exec answers the
// answer word (kmo_overwrite_answer_bits).
#include <QMessageBox>

class QCheckBox;

class KMO_AskFileOverwrite : public QMessageBox {
  Q_OBJECT
 public:
  KMO_AskFileOverwrite(const QString& fileName, const QString& folder, int conflicts, unsigned flags,
                       QWidget* parent);
  ~KMO_AskFileOverwrite() override;

  int exec() override;

  unsigned questionFlags = 0;
  QCheckBox* applyToAll = nullptr;
};
