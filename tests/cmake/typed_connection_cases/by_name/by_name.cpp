// Queues a call of update on the receiver, named by a string.
void wire(Receiver* r) {
  QMetaObject::invokeMethod(r,
                            "update", Qt::QueuedConnection);
}
