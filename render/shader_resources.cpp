/*
 * Reads shader text from the Qt resources, registering them before each open so that callers need
 * not.
 */
#include "render/shader_resources.h"

#include <QFile>

// Q_INIT_RESOURCE names a function in the global namespace.
static void registerShaderResources() { Q_INIT_RESOURCE(gpuprocshaders); }

void kmo_initShaderResources() {
  // The static's initialiser runs once, even when first calls race.
  static const bool registered = (registerShaderResources(), true);
  (void)registered;
}

QString kmo_shaderSource(const QString& resource) {
  kmo_initShaderResources();
  QFile file(resource);
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return QString::fromUtf8(file.readAll());
}
