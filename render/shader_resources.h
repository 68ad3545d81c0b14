#pragma once
// The GLSL sources compiled into the scene library, under
// ":/gpuprocshaders/".
#include <QString>

// Registers the shader resources; call before reading them (any number of
// times, from any thread).
void kmo_initShaderResources();

// The text of a shader resource such as ":/gpuprocshaders/kmo_vshader.vert";
// empty when it does not exist.
QString kmo_shaderSource(const QString& resource);
