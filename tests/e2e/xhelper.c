/* Small X requests the end-to-end tests need and no command-line tool makes:
 *   xhelper close WINDOW   asks the window to close, as a window manager's close button does
 *   xhelper atom NAME      makes sure the atom exists (SDL only sets hints whose atom does)
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <X11/Xlib.h>

static int closeWindow(Display* display, Window window)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    if (!XSendEvent(display, window, False, NoEventMask, &event))
        return 1;
    XSync(display, False);
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: %s close WINDOW | atom NAME\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "xhelper: cannot open the display\n");
        return 2;
    }
    int result = 2;
    if (strcmp(argv[1], "close") == 0) {
        result = closeWindow(display, (Window)strtoul(argv[2], NULL, 0));
    } else if (strcmp(argv[1], "atom") == 0) {
        XInternAtom(display, argv[2], False);
        XSync(display, False);
        result = 0;
    }
    XCloseDisplay(display);
    return result;
}
