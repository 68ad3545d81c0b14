#pragma once
// Validator of a subfolder name field: a name never holds "/" or NUL.
#include <QValidator>

class KMO_FolderValidator : public QValidator {
  Q_OBJECT
 public:
  using QValidator::QValidator;
  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;
};
