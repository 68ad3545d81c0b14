#pragma once
// Test control of the preferences dialog in the running program: when the
// environment variable KMO_PREFS_EDITS names a file, each of its lines
// "i KEY VALUE", "f KEY VALUE" or "s KEY TEXT" sets an integer, float or
// string preference in the dialog's copy, and the run counts as accepted
// without the dialog being shown. A line whose key the program does not
// know is passed over. The file is read again at every run.
class KMO_Prefs;

// 1 when the edits were applied, 0 when no edit file is named.
int scriptedPreferencesRun(KMO_Prefs& dialogPrefs);
