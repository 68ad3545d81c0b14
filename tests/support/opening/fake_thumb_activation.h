#pragma once
// The thumbnail controller seen by the opening road: the activation marks
// it was given, its row count and its selected file.
#include <QList>
#include <QPair>
#include <QString>

#include "browse/opening/base/kmo_thumb_activation_port.h"

namespace kmo::test {

class FakeThumbActivation : public KMO_ThumbActivationPort {
 public:
  void setFileActivationState(const QString& path, int state, bool select) override {
    marks << qMakePair(path, state);
    selects << select;
  }
  QString selectedFileName(bool firstIfNone) override {
    nameRequests << firstIfNone;
    return selected;
  }
  int rowCount() override { return rows; }
  void blockThumbSignals(bool on) override { signalsBlocked = on; }

  QList<QPair<QString, int>> marks;
  QList<bool> selects;       // the select argument of each mark
  QList<bool> nameRequests;  // the argument of each selectedFileName
  QString selected;
  int rows = 0;
  bool signalsBlocked = true;  // the request side blocks them before an open
};

}  // namespace kmo::test
