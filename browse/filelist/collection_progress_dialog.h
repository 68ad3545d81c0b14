#pragma once
// The progress of a subfolder collection on the screen: a non-modal
// progress dialog over the main window with a Cancel button, shown at once;
// the event loop runs for at most 1 ms at every step.
#include <memory>

#include "browse/filelist/base/subfolder_collection.h"

class QProgressDialog;
class QWidget;

class KMO_CollectionProgressDialog : public KMO_CollectionProgress {
 public:
  KMO_CollectionProgressDialog(QWidget* parent, int maximum);
  ~KMO_CollectionProgressDialog() override;

  void setRange(int maximum) override;
  void setValue(int value) override;
  void setLabel(const QString& text) override;
  void processEvents() override;
  bool wasCanceled() override;

  QProgressDialog* dialog() const { return dialog_.get(); }

 private:
  std::unique_ptr<QProgressDialog> dialog_;
};
