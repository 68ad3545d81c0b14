// Typed connections only; a comment may still say SIGNAL without calling it.
void wire(Sender* s, Receiver* r) {
  QObject::connect(s, &Sender::changed, r, &Receiver::update);
  QMetaObject::invokeMethod(r, [r] { r->update(); }, Qt::QueuedConnection);
}
