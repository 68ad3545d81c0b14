/*
 * Reports slotIndex as processed to the owning cache, or merely logs when there is none.
 */
#include <QDebug>

#include "decode/corvid_data_wrapper.h"
#include "decode/kmo_corvid_multicache.h"

void CorvidData_wrapper::unlockProcessing(QString path) {
  qDebug() << "Corvid wrapper: unlocking cache slot" << slotIndex << "Unlocker:" << path;
  if (ownerCache) ownerCache->processingDone(slotIndex);
}
