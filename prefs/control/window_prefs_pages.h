#pragma once
// The main window's answers to the preference pages: the drive type of a
// folder chosen for per-volume settings and the rescan for known programs.
class KMO_Window;

void kmo_answer_prefs_pages(KMO_Window& window);
