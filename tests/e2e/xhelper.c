/* Small X requests the end-to-end tests need and no command-line tool makes:
 *   xhelper close WINDOW   asks the window to close, as a window manager's close button does
 *   xhelper atom NAME      makes sure the atom exists (SDL only sets hints whose atom does)
 *   xhelper shot WINDOW FILE
 *                          writes what the screen shows of the window as a binary PPM and
 *                          prints "nonblack PERCENT colours N": the share of pixels that are
 *                          not black and the number of 4-bit-per-channel colours among them
 *   xhelper mapped TITLE   prints "ready" once it watches, then, when a top-level window titled
 *                          TITLE is shown, the wall clock in nanoseconds (as date +%s%N)
 *   xhelper focusclick TITLE
 *                          prints "ready" once it watches; the moment a top-level window titled
 *                          TITLE made after that gets the input focus, left-clicks it at
 *                          (400, 300), as a user does who clicks as soon as the window is there
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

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

/* The screen's pixels in the window's rectangle, so whatever draws into it (GL included)
 * is seen as a user would see it. */
static int shootWindow(Display* display, Window window, const char* path)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 1;
    Window root = DefaultRootWindow(display);
    int x = 0;
    int y = 0;
    Window child;
    XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    const int width = attributes.width;
    const int height = attributes.height;
    XImage* image = XGetImage(display, root, x, y, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
    if (image == NULL)
        return 1;
    FILE* file = fopen(path, "wb");
    if (file == NULL) {
        XDestroyImage(image);
        return 1;
    }
    fprintf(file, "P6\n%d %d\n255\n", width, height);
    static unsigned char seen[4096];
    memset(seen, 0, sizeof seen);
    long nonBlack = 0;
    int colours = 0;
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const unsigned long pixel = XGetPixel(image, column, row);
            const unsigned char rgb[3] = {
                (unsigned char)((pixel & image->red_mask) >> 16),
                (unsigned char)((pixel & image->green_mask) >> 8),
                (unsigned char)(pixel & image->blue_mask),
            };
            fwrite(rgb, 1, 3, file);
            if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0)
                continue;
            ++nonBlack;
            const int bucket = (rgb[0] >> 4) << 8 | (rgb[1] >> 4) << 4 | rgb[2] >> 4;
            if (!seen[bucket]) {
                seen[bucket] = 1;
                ++colours;
            }
        }
    }
    const int failed = fclose(file) != 0;
    XDestroyImage(image);
    printf("nonblack %ld colours %d\n", nonBlack * 100 / ((long)width * height), colours);
    return failed;
}

/* WM_NAME's bytes (SDL stores it as UTF-8, which XFetchName does not read). */
static int titled(Display* display, Window window, const char* title)
{
    XTextProperty name;
    if (!XGetWMName(display, window, &name) || name.value == NULL)
        return 0;
    const int same = name.nitems == strlen(title) && memcmp(name.value, title, name.nitems) == 0;
    XFree(name.value);
    return same;
}

/* A window may be gone before this looks at it (a short-lived one, or the question's box as
 * it closes): BadWindow about it only means it is not the one waited for. Any other error
 * ends the helper, as Xlib's own handler would. */
static int ignoreGoneWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow)
        return 0;
    char text[256];
    XGetErrorText(display, error->error_code, text, sizeof text);
    fprintf(stderr, "xhelper: X error: %s\n", text);
    exit(2);
}

/* Watches the root for new windows, and says so once the server has taken the request. */
static void watchNewWindows(Display* display)
{
    XSetErrorHandler(ignoreGoneWindows);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);
    printf("ready\n");
    fflush(stdout);
}

/* Waits for the root's child titled `title` to be mapped (its title may come before or after). */
static int waitMapped(Display* display, const char* title)
{
    watchNewWindows(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        Window window = 0;
        if (event.type == CreateNotify) {
            XSelectInput(display, event.xcreatewindow.window, PropertyChangeMask);
        } else if (event.type == MapNotify) {
            window = event.xmap.window;
        } else if (event.type == PropertyNotify && event.xproperty.atom == XA_WM_NAME) {
            XWindowAttributes attributes;
            if (XGetWindowAttributes(display, event.xproperty.window, &attributes) &&
                attributes.map_state != IsUnmapped)
                window = event.xproperty.window;
        }
        if (window != 0 && titled(display, window, title)) {
            struct timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            printf("%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
            return 0;
        }
    }
}

static void sendButton(Display* display, Window window, int type)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.time = CurrentTime;
    event.xbutton.x = 400;
    event.xbutton.y = 300;
    event.xbutton.x_root = 400;
    event.xbutton.y_root = 300;
    event.xbutton.state = type == ButtonRelease ? Button1Mask : 0;
    event.xbutton.button = Button1;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, True, type == ButtonPress ? ButtonPressMask : ButtonReleaseMask, &event);
}

static int focused(Display* display, Window window)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == window;
}

static int clickOnFocus(Display* display, const char* title)
{
    watchNewWindows(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        Window window = 0;
        if (event.type == CreateNotify) {
            /* It may have its title and the focus before this watches it. */
            window = event.xcreatewindow.window;
            XSelectInput(display, window, FocusChangeMask | PropertyChangeMask);
            XSync(display, False);
        } else if (event.type == FocusIn) {
            window = event.xfocus.window;
        } else if (event.type == PropertyNotify) {
            window = event.xproperty.window;
        }
        if (window != 0 && titled(display, window, title) && focused(display, window)) {
            sendButton(display, window, ButtonPress);
            sendButton(display, window, ButtonRelease);
            XSync(display, False);
            return 0;
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 3 && !(argc == 4 && strcmp(argv[1], "shot") == 0)) {
        fprintf(stderr, "usage: %s close WINDOW | atom NAME | shot WINDOW FILE | mapped TITLE | focusclick TITLE\n", argv[0]);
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
    } else if (strcmp(argv[1], "shot") == 0) {
        result = shootWindow(display, (Window)strtoul(argv[2], NULL, 0), argv[3]);
    } else if (strcmp(argv[1], "focusclick") == 0) {
        result = clickOnFocus(display, argv[2]);
    } else if (strcmp(argv[1], "mapped") == 0) {
        result = waitMapped(display, argv[2]);
    } else if (strcmp(argv[1], "atom") == 0) {
        XInternAtom(display, argv[2], False);
        XSync(display, False);
        result = 0;
    }
    XCloseDisplay(display);
    return result;
}
