#pragma once
// Enabled states, visibility and texts of the main window's actions and
// submenus for the program's states: no file, no image, the XMP and rotation
// controls, and the batch commands for a number of checked files. Only
// actions and menus are touched here; the main window's members of the same
// names add their bottom-bar and panel parts.
#include <QList>
#include <QString>
#include <QStringList>

#include "shortcuts/base/kmo_keyact.h"
#include "widgets/base/batch_action_inputs.h"

class KMO_Prefs;
class QAction;

namespace main_actions {

// Changes the action of `id` only when it exists and its state differs.
void setActionEnabled(kmo_keyact_t& keyact, const QString& id, bool enabled);
// Enables or disables the submenu of `place` and every entry in it.
void setSubmenuEnabled(kmo_keyact_t& keyact, int place, bool enabled);
// Shows or hides, and enables or disables, the action of `id` when it exists.
void setActionShown(kmo_keyact_t& keyact, const QString& id, bool shown);

// The rotate and flip actions.
void disableRotationControls(kmo_keyact_t& keyact);
void enableRotationControls(kmo_keyact_t& keyact);
// The XMP menu and its rating, label and title actions; the reject entry is
// visible only while the reject rating is offered.
void disableXMPControls(kmo_keyact_t& keyact, bool showXMPReject);
// The rating, label and title actions of a file whose XMP can be written.
void enableXMPControls(kmo_keyact_t& keyact, bool showXMPReject);
// The zoom, channel, exposure, white-balance and rendering controls of a
// shown image.
void disableSingleFileProcessingActions(kmo_keyact_t& keyact);
// The zoom and channel controls of a single image about to be shown.
void enableSingleFileProcessingActions(kmo_keyact_t& keyact);
// The actions that depend on the kind of the shown image: the marks,
// boosts, exposure and white balance only on raw data.
void setImageKindActions(kmo_keyact_t& keyact, bool rawShown, int colours, bool linearOffered);

// The batch commands for a number of checked files: submenus, enabled
// states, visibility and texts.
void selectionActionStates(kmo_keyact_t& keyact, const batch_action_inputs_t& in);

// The actions of a window without a file: the file commands, the
// destination and reload entries, the file submenus and the debug-log
// entries, with the batch commands for no checked file.
void applyNoFileActionStates(kmo_keyact_t& keyact, const KMO_Prefs& prefs, quint32 featureSet,
                             const QString& selectedSubfolderName, const QString& trashFolderName,
                             bool useGlobalTrashFolder);

// Captions "&<n> <entry>" with the entry as data for the first ten entries
// of `list`; the remaining actions are emptied and hidden.
void updateRecentActions(const QList<QAction*>& actions, const QStringList& list);

}  // namespace main_actions
