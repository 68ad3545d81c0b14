#include "prefs/control/window_prefs_pages.h"

#include "fileops/external_program_flows.h"
#include "prefs/control/prefs_controller.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_performance.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "window/kmo_window.h"

void kmo_answer_prefs_pages(KMO_Window& w) {
  KMO_Prefs_Dialog* dialog = w.prefsController()->dialog();
  if (!dialog) return;
  dialog->page<KMO_PrefsPagePerformance>()->volumeTypeOf = [&w](const QString& path) {
    return w.services().image->volumeType(path);
  };
  dialog->page<KMO_PrefsPageExternalEditors>()->rescanPrograms = [&w, dialog](KMO_Prefs& copy) {
    kmo_ext_flow_host_t host;
    host.prefs = &copy;
    host.shortcuts = &w.keyact().shortcuts;
    host.parent = dialog;
    host.styleSheet = programDialogStyle(w.style().styleTable);
    host.runDialog = w.services().fileOps->externalProgramsDialogRun();
    return runRescanFlow(host);
  };
}
