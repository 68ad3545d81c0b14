// A bare X client the program-run kit's own tests start in place of the
// program, through the kit's launcher (it ignores the words after its own).
//
//   box-after-ping   maps a 400x300 main window that takes a window
//                    manager's ping and its close request; right after each
//                    ping reply it asks to map a 100x30 window named "box",
//                    so that the request reaches the server just behind the
//                    reply. Ends with 0 on the close request.
//   no-window-then-exit SECONDS  maps nothing and ends with 0 after SECONDS.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

Window topWindow(Display* display, const char* name, int width, int height) {
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(width),
                                            unsigned(height), 0, 0, 0x808080);
  XStoreName(display, window, name);
  const long pid = long(getpid());
  XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&pid), 1);
  Atom protocols[] = {XInternAtom(display, "WM_DELETE_WINDOW", False), XInternAtom(display, "_NET_WM_PING", False)};
  XSetWMProtocols(display, window, protocols, 2);
  return window;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 0;
  if (std::strcmp(mode, "no-window-then-exit") == 0) {
    sleep(unsigned(seconds));
    return 0;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 2;
  const Window root = DefaultRootWindow(display);
  const Window main = topWindow(display, "main", 400, 300);
  const Window box = topWindow(display, "box", 100, 30);
  XMapWindow(display, main);
  XSync(display, False);
  const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
  const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
  const Atom close = XInternAtom(display, "WM_DELETE_WINDOW", False);
  for (;;) {
    while (XPending(display) > 0) {
      XEvent event{};
      XNextEvent(display, &event);
      if (event.type != ClientMessage || event.xclient.message_type != protocols) continue;
      if (Atom(event.xclient.data.l[0]) == close) {
        XCloseDisplay(display);
        return 0;
      }
      if (Atom(event.xclient.data.l[0]) != ping) continue;
      // The reply goes to the root window as the window manager expects,
      // and the box's map request follows it in the same flush.
      XEvent reply = event;
      reply.xclient.window = root;
      XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
      if (std::strcmp(mode, "box-after-ping") == 0) XMapWindow(display, box);
      XFlush(display);
    }
    usleep(10000);
  }
}
