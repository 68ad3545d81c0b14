/*
 * Builds the slideshow timeline: endless, with about 50 ms per frame.
 */
#include "window/kmo_slideshow.h"

kmo_slideshow_t::kmo_slideshow_t(QObject* owner) : timeline(new QTimeLine(20000, owner)) {
  timeline->setFrameRange(0, 399);
  timeline->setEasingCurve(QEasingCurve::Linear);
  timeline->setLoopCount(0);
}
