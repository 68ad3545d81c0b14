/* Connects changed() to update() by signature strings, matched at run time. */
inline void wire(Sender* s, Receiver* r) { QObject::connect(s, SIGNAL(changed()), r, SLOT(update())); }
