#pragma once
// A small frameless window that confirms a rating or label change over the
// image for a moment; drawn as a rounded box.
#include <QDialog>
#include <QHash>
#include <QString>

class QGridLayout;
class QLabel;

class KMO_XMP_Feedback : public QDialog {
  Q_OBJECT

 public:
  explicit KMO_XMP_Feedback(QWidget* parent);
  ~KMO_XMP_Feedback() override;

  void applyStyles(const QHash<QString, QString>& style, int radius);
  void setRating(int rating);
  void setLabel(int label, const QString& name);

  QGridLayout* feedbackLayout = nullptr;
  QLabel* textLabel = nullptr;
  int cornerRadius = 16;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};
