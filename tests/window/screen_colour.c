/* screen_colour: prints the colour of points of the X screen (the root
 * window, as the player sees it) as RRGGBB, one line per point given as
 * X,Y. Without a window manager or a compositor the root's image is what
 * the windows drew. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: screen_colour X,Y...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) return 1;
    Window root = DefaultRootWindow(d);
    for (int i = 1; i < argc; ++i) {
        int x = 0, y = 0;
        if (sscanf(argv[i], "%d,%d", &x, &y) != 2) {
            fprintf(stderr, "screen_colour: not a point: %s\n", argv[i]);
            return 2;
        }
        XImage* image = XGetImage(d, root, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return 1;
        unsigned long p = XGetPixel(image, 0, 0);
        printf("%06lx\n", p & 0xFFFFFF);
        XDestroyImage(image);
    }
    XCloseDisplay(d);
    return 0;
}
