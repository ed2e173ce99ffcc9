// sdl_x11.cpp: what SDL does not tell of an X session.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#ifdef SDL_VIDEO_DRIVER_X11
#include <X11/Xatom.h>
#endif

namespace {

#ifdef SDL_VIDEO_DRIVER_X11
// Xlib is SDL's, loaded when SDL opened the display; the game does not link
// it itself.
void* Xlib() {
    static void* xlib = SDL_LoadObject("libX11.so.6");
    return xlib;
}

::Window X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return None;
    return info.info.x11.window;
}

using ErrorHandler = int (*)(Display*, XErrorEvent*);
ErrorHandler PreviousHandler = nullptr;
// Every window the game has had: a destroyed one's id is never reused by
// the server for another of ours while the program runs.
constexpr int MaxWatched = 16;
::Window Watched[MaxWatched] = {};
int WatchedCount = 0;

int IgnoreErrorsAboutOurWindows(Display* d, XErrorEvent* e) {
    for (int i = 0; i < WatchedCount; ++i)
        if (e->resourceid == Watched[i]) return 0;
    return PreviousHandler ? PreviousHandler(d, e) : 0;
}
#endif

} // namespace

void WatchWindowDestruction(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    ::Window id = X11WindowOf(window);
    if (id == None || !Xlib()) return;
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    auto setHandler =
        reinterpret_cast<SetErrorHandler>(SDL_LoadFunction(Xlib(), "XSetErrorHandler"));
    if (!setHandler) return;
    if (WatchedCount < MaxWatched) Watched[WatchedCount++] = id;
    ErrorHandler previous = setHandler(IgnoreErrorsAboutOurWindows);
    if (previous != IgnoreErrorsAboutOurWindows) PreviousHandler = previous;
#else
    (void)window;
#endif
}

bool WindowWasDestroyed(const SDL_Event& e, SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    return x.type == DestroyNotify && x.xdestroywindow.window != None &&
           x.xdestroywindow.window == X11WindowOf(window);
#else
    (void)e;
    (void)window;
    return false;
#endif
}

// True when an X window manager runs that does what _NET_WM_STATE_FULLSCREEN
// asks (it says so on the root window), or when the session is not X11.
// Without one, the X server never resizes a window for full screen, while
// SDL takes the window for the screen's size and draws the picture that
// large into the window as it is: a quarter of the picture shows.
bool WindowManagerDoesFullScreen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#ifdef SDL_VIDEO_DRIVER_X11
    if (info.subsystem != SDL_SYSWM_X11) return true;
    void* xlib = Xlib();
    if (!xlib) return true;
    using InternAtom = Atom (*)(Display*, const char*, Bool);
    using GetProperty = int (*)(Display*, ::Window, Atom, long, long, Bool, Atom, Atom*, int*,
                                unsigned long*, unsigned long*, unsigned char**);
    using Free = int (*)(void*);
    auto internAtom = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
    auto getProperty = reinterpret_cast<GetProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
    if (!internAtom || !getProperty || !xfree) return true;
    Display* d = info.info.x11.display;
    ::Window root = DefaultRootWindow(d);
    // The list of what the window manager supports; a window manager that
    // has gone leaves no list behind it, or a check window that is gone.
    auto property = [&](const char* name, Atom type, unsigned long* count) -> unsigned char* {
        Atom atom = internAtom(d, name, True);
        if (atom == None) return nullptr;
        Atom actual;
        int format;
        unsigned long after;
        unsigned char* data = nullptr;
        if (getProperty(d, root, atom, 0, 4096, False, type, &actual, &format, count, &after,
                        &data) != Success)
            return nullptr;
        if (data && (actual != type || format != 32 || *count == 0)) {
            xfree(data);
            return nullptr;
        }
        return data;
    };
    unsigned long n = 0;
    unsigned char* check = property("_NET_SUPPORTING_WM_CHECK", XA_WINDOW, &n);
    if (!check) return false;
    xfree(check);
    unsigned char* supported = property("_NET_SUPPORTED", XA_ATOM, &n);
    if (!supported) return false;
    Atom fullscreen = internAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
    bool found = false;
    for (unsigned long i = 0; i < n; ++i)
        if (reinterpret_cast<Atom*>(supported)[i] == fullscreen) found = true;
    xfree(supported);
    return found;
#else
    return true;
#endif
}

void BeforeDestroyingVanishedWindow(SDL_Window* window) {
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !Xlib() || !SDL_GetWindowWMInfo(window, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return;
    // SDL hides a window before it destroys it and waits for the server to
    // say it was unmapped, which it never says of a window that is gone:
    // the answer is put in the queue beforehand. (When SDL does not wait,
    // the answer is read later as one about an unknown window.)
    using PutBackEvent = int (*)(Display*, XEvent*);
    auto putBack = reinterpret_cast<PutBackEvent>(SDL_LoadFunction(Xlib(), "XPutBackEvent"));
    if (!putBack) return;
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info.info.x11.display;
    unmapped.xunmap.event = info.info.x11.window;
    unmapped.xunmap.window = info.info.x11.window;
    putBack(info.info.x11.display, &unmapped);
#else
    (void)window;
#endif
}
