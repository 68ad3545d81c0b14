#pragma once
// Under the address sanitizer: keeps the loaded OpenGL driver mapped until
// the process ends (elsewhere it does nothing).
//
// The driver keeps allocations for the whole process that only its own
// globals point to. Closing the display unloads it, its globals vanish from
// the leak check's view, and the check at exit reports those allocations as
// leaked, with stacks in code that is no longer mapped. Kept mapped, the
// driver's globals stay in view and the check sees exactly the program's own
// leaks. Call it after the GL driver has been loaded and before the display
// is closed.
void kmo_keepGraphicsDriverMapped();
