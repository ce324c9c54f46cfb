/* Sets or removes the X root window's _ICC_PROFILE, the screen's colour
 * profile as colour managers on Linux publish it (and as Wine's
 * GetICMProfile reads it), for the conversion tests.
 *   screen_profile set FILE | screen_profile clear
 * The property lives as long as the display: the test displays are started
 * with -noreset, so it outlasts this client. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
    if (argc < 2 || (strcmp(argv[1], "set") == 0 && argc < 3)) {
        fprintf(stderr, "usage: screen_profile set FILE | clear\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display) {
        fprintf(stderr, "screen_profile: no display\n");
        return 1;
    }
    Atom property = XInternAtom(display, "_ICC_PROFILE", False);
    Window root = DefaultRootWindow(display);
    if (strcmp(argv[1], "clear") == 0) {
        XDeleteProperty(display, root, property);
    } else {
        FILE* file = fopen(argv[2], "rb");
        if (!file) {
            perror(argv[2]);
            return 1;
        }
        fseek(file, 0, SEEK_END);
        long size = ftell(file);
        fseek(file, 0, SEEK_SET);
        unsigned char* bytes = malloc(size > 0 ? size : 1);
        if (!bytes || fread(bytes, 1, size, file) != (size_t)size) {
            fprintf(stderr, "screen_profile: cannot read %s\n", argv[2]);
            return 1;
        }
        fclose(file);
        XChangeProperty(display, root, property, XA_CARDINAL, 8, PropModeReplace, bytes, (int)size);
        free(bytes);
    }
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}
