// The actions' checked and enabled states restored at start-up.
#include "app/base/folder_names.h"
#include "services/kmo_image_service.h"
#include "widgets/action_states.h"
#include "window/kmo_window_p.h"

// Sets the actions for a window without a file, then announces a selection of zero files and
// passes -1 twice as the position, so nothing counts as selected or shown.
void KMO_WindowActions::initActionStates() {
  main_actions::applyNoFileActionStates(d->keyact, d->prefs, d->featureSet, selectedSubfolderName(d->prefs),
                                        trashFolderName(d->prefs), useGlobalTrashFolder(d->prefs));
  d->context.announceSelection(0, KMO_SELECTION_NEW, {}, {});
  d->services.image->positionChanged(-1, -1);
}
