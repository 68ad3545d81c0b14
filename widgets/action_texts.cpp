/*
 * Rewrites menu titles and action captions that depend on preferences, XMP label names, configured
 * external programs or overlay grids. The wording mostly comes from menu_rules, while the
 * functions here find the target by id and apply the result, ignoring ids without an action.
 * Captions go to the live actions; XMP labels also go to the shortcut registry, and updateLabels
 * has the registry patch its program names itself. Where an entry's availability changes along
 * with its text, setActionShown sets visibility and enabled state together.
 */
#include "widgets/action_texts.h"

#include <QAction>
#include <QDebug>
#include <QMenu>

#include "vocab/external_program_keys.h"
#include "vocab/kmo_prefs.h"
#include "vocab/pref_keys.h"
#include "widgets/action_states.h"
#include "widgets/base/menu_text_rules.h"

namespace main_actions {
namespace {

QAction* textActionOf(const kmo_keyact_t& keyact, const QString& id) { return keyact.action_map.value(id, nullptr); }

int intPref(const KMO_Prefs& prefs, const pref_key_t& key) {
  return prefs.ints.value(key, 0);
}

void setText(kmo_keyact_t& keyact, const QString& id, const QString& text) {
  if (QAction* action = textActionOf(keyact, id)) action->setText(text);
}

// Gives the registry row and the action of `id` a new title and tooltip.
void retitle(kmo_keyact_t& keyact, const char* id, const QString& title, const QString& tooltip) {
  const QString key = QString::fromLatin1(id);
  // The check comes first because indexing with [] would add an empty row for an unknown id. The
  // tooltip is stored only in the row's description; the action receives just the title.
  if (keyact.shortcuts.items.contains(key)) {
    KMO_ShortcutItem& item = keyact.shortcuts.items[key];
    item.title = title;
    item.description = tooltip;
  }
  setText(keyact, key, title);
}

}  // namespace

// Sets the general titles first and the special title of the select menu last, since the first
// loop would otherwise overwrite it. While large jumps are switched off, the four jump captions
// stay as they are.
void patchMenus(kmo_keyact_t& keyact, const KMO_Prefs& prefs) {
  const QSet<QString> keys = keyact.shortcuts.keySet();
  for (int i = 0; i < keyact.top_menus.size() && i < KMO_Shortcuts::topMenuTitles.size(); ++i)
    keyact.top_menus.at(i)->setTitle(menu_rules::topMenuTitle(KMO_Shortcuts::topMenuTitles.at(i), keys));
  if (intPref(prefs, pref_key::EnableLargeJumps) > 0) {
    const int step2 = intPref(prefs, pref_key::LargeJump2Step);
    const int step3 = intPref(prefs, pref_key::LargeJump3Step);
    setText(keyact, QStringLiteral("Prev2File"), menu_rules::largeJumpText(false, step2));
    setText(keyact, QStringLiteral("Prev3File"), menu_rules::largeJumpText(false, step3));
    setText(keyact, QStringLiteral("Next2File"), menu_rules::largeJumpText(true, step2));
    setText(keyact, QStringLiteral("Next3File"), menu_rules::largeJumpText(true, step3));
  }
  // The select menu is found by its current title, ignoring case and allowing a leading "&", not
  // by a fixed index. Only the first match is retitled, so a changed title must still begin with
  // "select" to be found.
  for (QMenu* menu : keyact.top_menus) {
    const QString text = menu->menuAction()->text().toLower();
    if (text.startsWith(QLatin1String("select")) || text.startsWith(QLatin1String("&select"))) {
      menu->setTitle(menu_rules::selectMenuTitle(intPref(prefs, pref_key::SingleFileKeysAsBatch)));
      break;
    }
  }
}

void patchExposureLabels(kmo_keyact_t& keyact, const KMO_Prefs& prefs) {
  struct row_t {
    const char* id;
    const char* text;
    // A reference, not a copy: the keys have to outlive the static table.
    const pref_key_t& pref;
  };
  static const row_t rows[] = {
      {"ExposurePlus", "Increase exposure by %1", pref_key::ManualExposureStep},
      {"ExposurePlusBig", "Increase exposure by %1", pref_key::ManualExposureStepBig},
      {"ExposureMinus", "Decrease exposure by %1", pref_key::ManualExposureStep},
      {"ExposureMinusBig", "Decrease exposure by %1", pref_key::ManualExposureStepBig},
  };
  // The plus and minus actions of one size share a preference, so their captions show the same
  // step. manualEvStepIndex turns the stored value into an index of kManualEvSteps.
  for (const row_t& row : rows) {
    const int index = menu_rules::manualEvStepIndex(intPref(prefs, row.pref));
    setText(keyact, QString::fromLatin1(row.id),
            QString::fromLatin1(row.text).arg(QString::fromLatin1(kManualEvSteps[index].label)));
  }
}

// Needs at least five labels; with fewer it changes nothing and returns an empty list. The
// returned list has the clear entry in front, so label i of the input sits at i + 1.
QStringList patchXMPLabels(kmo_keyact_t& keyact, const QStringList& xmpLabels) {
  if (xmpLabels.size() < 5) return {};
  QStringList names = xmpLabels;
  names.prepend(QStringLiteral("Clear XMP Label"));
  static const char* const single[] = {"XMPNoLabel",       "XMPLabelSelect", "XMPLabelSecond",
                                       "XMPLabelApproved", "XMPLabelReview", "XMPLabelToDo"};
  static const char* const batch[] = {"Batch_XMPNoLabel",       "Batch_XMPLabelSelect", "Batch_XMPLabelSecond",
                                      "Batch_XMPLabelApproved", "Batch_XMPLabelReview", "Batch_XMPLabelToDo"};
  // Both id tables must keep the order of names. If the fourth label is "Review", it is
  // names.at(4): XMPLabelReview gets the title " Review" with a leading space, and
  // Batch_XMPLabelReview gets "Review" with the tooltip "Batch: Review". Labels after the fifth
  // reach no action.
  for (int k = 0; k < 6; ++k) {
    retitle(keyact, single[k], QLatin1Char(' ') + names.at(k), names.at(k));
    retitle(keyact, batch[k], names.at(k), QStringLiteral("Batch: %1").arg(names.at(k)));
  }
  return names;
}

// Walks the ten program slots, numbered from 1, and counts the configured ones to decide whether
// the customize entries are still shown.
void updateLabels(kmo_keyact_t& keyact, const KMO_Prefs& prefs) {
  keyact.shortcuts.patchProgramNames(prefs);
  int configured = 0;
  int batchCapable = 0;
  for (int n = 1; n <= 10; ++n) {
    const QString single = external_program_action_name(n, false);
    const QString batch = external_program_action_name(n, true);
    const QString path = prefs_string_value(prefs, external_program_key(n));
    // An empty path marks an unused slot: both actions get a neutral caption, replacing the name
    // of a program configured earlier, and are hidden and disabled.
    if (path.isEmpty()) {
      const QString text = QStringLiteral("Pass image to Program %1").arg(n);
      for (const QString& id : {single, batch}) {
        setText(keyact, id, text);
        setActionShown(keyact, id, false);
      }
      continue;
    }
    const QString name = menu_rules::externalProgramName(
        path, intPref(prefs, external_program_custom_label_enabled_key(n)) > 0,
        prefs_string_value(prefs, external_program_custom_label_string_key(n)));
    const int batchSupport = intPref(prefs, external_program_batch_support_key(n));
    setText(keyact, single, name);
    setActionShown(keyact, single, true);
    setText(keyact, batch, name);
    // The batch action is named even without batch support, but shown only with it.
    setActionShown(keyact, batch, batchSupport > 0);
    if (batchSupport > 0) ++batchCapable;
    qDebug() << "Configuring external program" << n << "fname:" << path << "batch support:"
             << menu_rules::clamped(batchSupport);
    ++configured;
  }
  // The two hints are judged separately. With three programs of which one supports batches,
  // ExternalCustomize disappears and ExternalBatchCustomize stays.
  setActionShown(keyact, QStringLiteral("ExternalCustomize"), configured < 3);
  setActionShown(keyact, QStringLiteral("ExternalBatchCustomize"), batchCapable < 3);
}

void patchGridOverlayMenus(kmo_keyact_t& keyact, const OverlayGridMenu& menu) {
  if (QAction* submenu = keyact.submenu_actions.value(221, nullptr)) submenu->setVisible(menu.visible);
  // A hidden submenu leaves its entries untouched; they are brought up to date by the next call
  // with a visible menu.
  if (!menu.visible) return;
  for (const OverlayGridMenuEntry& entry : menu.entries) {
    const QString id = QStringLiteral("Overlay%1").arg(entry.index);
    setActionShown(keyact, id, entry.offered);
    // An entry that is not offered keeps its old caption, which does not show because the action
    // was just hidden.
    if (entry.offered) setText(keyact, id, entry.text);
  }
}

}  // namespace main_actions
