/*
 * Gives two pages of the preferences dialog the callbacks they need from the window, so the pages
 * need not know its services. One looks up the type of a volume, and the other rescans for
 * external programs.
 */
#include "prefs/control/window_prefs_pages.h"

#include "fileops/external_program_flows.h"
#include "prefs/control/prefs_parts.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_performance.h"
#include "prefs/base/kmo_interface_style.h"
#include "services/kmo_file_ops_service.h"
#include "services/kmo_image_service.h"
#include "shortcuts/base/kmo_keyact.h"
#include "window/kmo_controllers.h"

void kmo_answer_prefs_pages(KMO_Prefs_Dialog& dialog, const kmo_prefs_parts_t& parts) {
  const kmo_feature_services_t& services = parts.services;
  // The callbacks keep references into parts and a pointer to the dialog, so both must outlive any
  // call.
  dialog.page<KMO_PrefsPagePerformance>()->volumeTypeOf = [&services](const QString& path) {
    return services.image->volumeType(path);
  };
  dialog.page<KMO_PrefsPageExternalEditors>()->rescanPrograms = [&services, &keyact = parts.keyact,
                                                                 &style = parts.style,
                                                                 dialog = &dialog](KMO_Prefs& copy) {
    kmo_ext_flow_host_t host;
    // The flow works on the preferences the page passes in, not on the live ones.
    host.prefs = &copy;
    host.shortcuts = &keyact.shortcuts;
    host.parent = dialog;
    host.styleSheet = programDialogStyle(style.styleTable);
    host.answers = &services.fileOps->externalProgramAnswers();
    return runRescanFlow(host);
  };
}
