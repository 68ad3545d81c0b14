#pragma once
// The running program's answers to the preference pages: the drive type of
// a folder chosen for per-volume settings and the rescan for known programs.
class KMO_Prefs_Dialog;
struct kmo_prefs_parts_t;

void kmo_answer_prefs_pages(KMO_Prefs_Dialog& dialog, const kmo_prefs_parts_t& parts);
