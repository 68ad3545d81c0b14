#pragma once
// Registers the compiled-in SVG icons of the image windows (":/svg/...").
// A static library's resources are registered by the code that reads them;
// calling this more than once is harmless.
void kmo_initViewsResources();
