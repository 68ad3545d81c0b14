#pragma once
// Whether the platform lets worker threads make QPixmaps. Decided once, from
// the platform integration's capability, and logged; where it is missing the
// workers keep QImages and the GUI thread makes the pixmaps.
bool kmo_threadedPixmaps();

// Forces the answer: 0 no, 1 yes, any other value back to the platform's.
void kmo_setThreadedPixmapsForTest(int mode);
