/* screen_matches: compares the X screen (the root window, as the player sees
 * it) at X,Y with a 640 x 480 PNG shown there at a whole SCALE, each picture
 * pixel a square of SCALE x SCALE screen pixels. Prints the count of screen
 * pixels whose colour differs and the first of them; exits 0 when none does,
 * 1 when some do, 2 on bad arguments or files. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    int x0 = 0, y0 = 0, scale = 0;
    if (argc != 4 || sscanf(argv[1], "%d,%d", &x0, &y0) != 2 ||
        sscanf(argv[2], "%d", &scale) != 1 || scale < 1 || scale > 8) {
        fprintf(stderr, "usage: screen_matches X,Y SCALE PICTURE.png\n");
        return 2;
    }
    png_image png = {0};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, argv[3]) || png.width != 640 || png.height != 480) {
        fprintf(stderr, "screen_matches: not a 640 x 480 picture: %s\n", argv[3]);
        return 2;
    }
    png.format = PNG_FORMAT_RGB;
    unsigned char* rgb = malloc(PNG_IMAGE_SIZE(png));
    if (!rgb || !png_image_finish_read(&png, NULL, rgb, 0, NULL)) {
        fprintf(stderr, "screen_matches: cannot read %s\n", argv[3]);
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) return 2;
    XImage* image =
        XGetImage(d, DefaultRootWindow(d), x0, y0, 640 * scale, 480 * scale, AllPlanes, ZPixmap);
    if (!image) return 2;
    long differ = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < 480 * scale; ++y)
        for (int x = 0; x < 640 * scale; ++x) {
            const unsigned char* p = rgb + ((size_t)(y / scale) * 640 + x / scale) * 3;
            unsigned long want = ((unsigned long)p[0] << 16) | (p[1] << 8) | p[2];
            if ((XGetPixel(image, x, y) & 0xFFFFFF) == want) continue;
            if (differ++ == 0) firstX = x, firstY = y;
        }
    if (differ)
        printf("%ld pixels differ, the first at %d,%d of the picture's place\n", differ, firstX,
               firstY);
    XDestroyImage(image);
    XCloseDisplay(d);
    free(rgb);
    return differ ? 1 : 0;
}
