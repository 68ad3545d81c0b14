#pragma once
// Graphics hardware that renders the GPU processing wrongly or too slowly:
// recognised by the OpenGL description of the device or by the computer's
// model identifier.
#include <QString>

// True when the lower-cased description holds both "intel" and "4000".
bool badGPUDescription(const QString& description);
// True when the (lower-cased) model identifier begins with a listed prefix.
bool badGraphicsModelId(const QString& modelId);
