/*
 * Plugs two pages of an open preferences dialog into the window's controllers by storing a
 * callback in each. The callbacks run later and hold the window by reference, so the window must
 * outlive their last call. Without an open dialog nothing is set.
 */
#include "prefs/window_prefs_pages.h"

#include "mainwindow/kmo_mainwindow.h"
#include "browse/opening/opening_controller.h"
#include "fileops/external_program_flows.h"
#include "fileops/fileops_controller.h"
#include "fileops/window_external_programs.h"
#include "prefs/kmo_prefs_dialog.h"
#include "prefs/pages/page_external_editors.h"
#include "prefs/pages/page_performance.h"
#include "prefs/prefs_controller.h"

void kmo_answer_prefs_pages(KMO_MainWindow& w) {
  KMO_Prefs_Dialog* dialog = w.prefsController()->dialog();
  if (!dialog) return;
  dialog->page<KMO_PrefsPagePerformance>()->volumeTypeOf = [&w](const QString& path) {
    return w.openingController()->volumeType(path);
  };
  dialog->page<KMO_PrefsPageExternalEditors>()->rescanPrograms = [&w, dialog](KMO_Prefs& copy) {
    kmo_ext_flow_host_t host;
    // The host carries bare pointers, this one to the caller's settings object, and is itself a
    // local, so it serves only this one call of the flow.
    host.prefs = &copy;
    host.shortcuts = &w.keyact().shortcuts;
    host.parent = dialog;
    host.styleSheet = programDialogStyle(w.style().styleTable);
    host.runDialog = w.fileOpsController()->externalProgramParts()->runDialog;
    return runRescanFlow(host);
  };
}
