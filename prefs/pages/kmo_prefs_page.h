#pragma once
// One page class of the preferences dialog. A page builds its controls onto
// the dialog's section pages, appends its binding rows to the dialog's table
// (the table's order is the loading order, so pages build in a fixed order)
// and owns the enablers and slots of its controls. The dialog keeps what is
// dialog-wide: the section list, the buttons, the preferences copy, Restore
// Defaults and the machine and graphics facts; it runs the hooks below on
// every page, in page order.
#include <QObject>
#include <QString>

class KMO_Prefs_Dialog;

class KMO_PrefsPage : public QObject {
 public:
  explicit KMO_PrefsPage(KMO_Prefs_Dialog& dialog);
  ~KMO_PrefsPage() override;

  // Builds the controls and appends the page's binding rows.
  virtual void build() = 0;
  // Once every page is built: the enablers that set the controls' first state.
  virtual void built() {}
  // After the controls are loaded from the copy.
  virtual void loaded() {}
  // At each opening, once the controls are loaded, before the modal loop;
  // and after the loop ends.
  virtual void opening() {}
  virtual void closed() {}
  // The machine facts changed (setMachine).
  virtual void machineChanged() {}
  // Restore Defaults has loaded the defaults into the controls.
  virtual void defaultsRestored() {}
  // OK: false keeps the dialog open; the page has said why.
  virtual bool acceptable() { return true; }

  // The pages' texts are translated in the dialog's context.
  static QString tr(const char* text, const char* disambiguation = nullptr, int n = -1);

 protected:
  KMO_Prefs_Dialog& dialog;
};
