#pragma once
// A table view's normal and dimmed style sheets, switched often (every
// file opened dims the information panels and undims them once shown). The
// two go on as one sheet whose differing rules hold in one state only, and
// a switch flips the state property on the widgets those rules style; where
// the two sheets cannot be joined, the switch applies the other sheet.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class KMO_DimmableSheet {
 public:
  explicit KMO_DimmableSheet(QWidget* widget) : widget_(widget) {}
  // Shows the widget in the normal or the dimmed state of the two sheets;
  // a sheet whose text changed since the last call is applied anew.
  void apply(const QString& normal, const QString& dimmed, bool dim);
  // The sheet of the state shown: the normal or the dimmed one as given.
  const QString& shownSheet() const { return dim_ ? dimmed_ : normal_; }

 private:
  void setUp();
  void setState(bool dim);
  void flip(bool dim);

  QWidget* widget_;
  QString normal_;
  QString dimmed_;
  QString joined_;  // empty where the sheets are swapped instead
  QList<QPointer<QWidget>> flipped_;
  bool dim_ = false;
  bool applied_ = false;
};
