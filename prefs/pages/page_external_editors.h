#pragma once
// The External Editors page (section 20): ten slots for the programs the
// user hands files to, each with its path, batch support and an optional
// custom name for its menu entry. Empty slots at the end are hidden at each
// opening; "Add slot" reveals them one at a time.
#include <QList>
#include <QString>
#include <functional>

#include "prefs/pages/kmo_prefs_page.h"

struct kmo_slot_change_t;
class KMO_Prefs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class KMO_PrefsPageExternalEditors : public KMO_PrefsPage {
 public:
  explicit KMO_PrefsPageExternalEditors(KMO_Prefs_Dialog& dialog) : KMO_PrefsPage(dialog) {}
  void build() override;
  void opening() override {
    enableEmptyLines();
    updateAddSlotButton();
  }

  // External Editors (section 20): slot n at index n - 1.
  static constexpr int programSlots = 10;
  QLineEdit* extProgPath[programSlots] = {};
  QCheckBox* extProgBatch[programSlots] = {};
  QPushButton* extProgBrowse[programSlots] = {};
  QCheckBox* extProgCustomSwitch[programSlots] = {};
  QLabel* extProgCustomLabel[programSlots] = {};
  QLineEdit* extProgCustomName[programSlots] = {};
  QPushButton* pbAddSlot = nullptr;
  QPushButton* pbRescanApps = nullptr;
  QCheckBox* cbExtProgCheckStart = nullptr;
  // The rescan for known programs over the copy's slots: shows the found
  // programs, writes the chosen ones into the copy and returns the slot
  // changes. The main window supplies it; without it the rescan does nothing.
  std::function<QList<kmo_slot_change_t>(KMO_Prefs& copy)> rescanPrograms;
  // Shows the slot controls a rescan changed, as it changed them.
  void applyProgramSlotChanges(const QList<kmo_slot_change_t>& changes);
  // Shows "Add slot" exactly while the last slot is hidden.
  void updateAddSlotButton();
  void enableEmptyLines();
  void programSelectionClicked();
  void enableProgramCustomNameClicked();
  void addExternalProgLine();
  void RescanAppsPressed();

 private:
  // Shows the custom name or "Set custom name" of slot i by its switch.
  void showProgramCustomName(int i);
  void setProgramSlotHidden(int i, bool hidden);
};
