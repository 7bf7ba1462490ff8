# Plays a person at the Moodgrid window on the X display: one command an argument.
#   wait            until the window shows, then gives it the keyboard
#   move X Y        the pointer to window pixel X, Y (from the top left)
#   down / up       the left button
#   rclick          a click of the right button
#   hide / show     unmaps and maps the window again, as a minimise and a restore do (show
#                   waits for it to show and gives it the keyboard back)
#   key K           presses and lets go of K: a key name ("z", "Escape"), with "ctrl+" in
#                   front for Control held down
#   sleep S         seconds
#   write FILE TEXT-FILE  copies TEXT-FILE over FILE (a change made on disk by someone else)
# Exits 77 where the X libraries are missing, 3 when no window showed.
import ctypes, shutil, sys, time
try:
    x = ctypes.CDLL("libX11.so.6")
    t = ctypes.CDLL("libXtst.so.6")
except OSError:
    sys.exit(77)
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
d = x.XOpenDisplay(None)
if not d:
    sys.exit(77)
# A window can go while it is looked at (SDL makes and drops windows as it starts); Xlib's
# own handler would end the script then, so errors are ignored and the search goes on.
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
ignore_errors = ErrorHandler(lambda display, event: 0)
x.XSetErrorHandler.argtypes = [ErrorHandler]
x.XSetErrorHandler(ignore_errors)
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 4
x.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p]
x.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong,
                                    ctypes.c_int, ctypes.c_int] + [ctypes.c_void_p] * 3
x.XMapWindow.argtypes = x.XUnmapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
t.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                   ctypes.c_ulong]
t.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
x.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]


class Attributes(ctypes.Structure):
    _fields_ = [(n, ctypes.c_int) for n in ("x", "y", "width", "height", "border", "depth")] + [
        ("visual", ctypes.c_void_p), ("root", ctypes.c_ulong)] + [
        (n, ctypes.c_int) for n in ("klass", "bit_gravity", "win_gravity", "backing_store")] + [
        ("planes", ctypes.c_ulong), ("pixel", ctypes.c_ulong), ("save_under", ctypes.c_int),
        ("colormap", ctypes.c_ulong), ("installed", ctypes.c_int), ("map_state", ctypes.c_int),
        ("events", ctypes.c_long), ("your_events", ctypes.c_long), ("no_propagate", ctypes.c_long),
        ("override", ctypes.c_int), ("screen", ctypes.c_void_p)]


x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(Attributes)]
root = x.XDefaultRootWindow(d)


def viewable(window):
    attributes = Attributes()
    return x.XGetWindowAttributes(d, window, ctypes.byref(attributes)) and \
        attributes.map_state == 2


def find(window):
    r, p, n = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.c_uint()
    kids = ctypes.POINTER(ctypes.c_ulong)()
    if not x.XQueryTree(d, window, ctypes.byref(r), ctypes.byref(p), ctypes.byref(kids),
                        ctypes.byref(n)):
        return 0
    for i in range(n.value):
        name = ctypes.c_char_p()
        if x.XFetchName(d, kids[i], ctypes.byref(name)) and name.value == b"Moodgrid":
            return kids[i]
        found = find(kids[i])
        if found:
            return found
    return 0


def focus(window):
    # Without a window manager nobody gives the window the keyboard.
    x.XSetInputFocus(d, window, 2, 0)
    time.sleep(0.2)


def press(name, down):
    t.XTestFakeKeyEvent(d, x.XKeysymToKeycode(d, x.XStringToKeysym(name.encode())), down, 0)


window, args = 0, sys.argv[1:]
while args:
    what, args = args[0], args[1:]
    if what == "wait":
        for _ in range(600):  # the window shows once its scene is open
            window = find(root)
            if window and viewable(window):
                break
            time.sleep(0.05)
        else:
            sys.exit(3)
        time.sleep(0.3)
        focus(window)
    elif what == "move":
        ox, oy, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        x.XTranslateCoordinates(d, window, root, 0, 0, ctypes.byref(ox), ctypes.byref(oy),
                                ctypes.byref(child))
        t.XTestFakeMotionEvent(d, -1, ox.value + int(args[0]), oy.value + int(args[1]), 0)
        args = args[2:]
    elif what in ("down", "up"):
        t.XTestFakeButtonEvent(d, 1, what == "down", 0)
    elif what == "rclick":
        t.XTestFakeButtonEvent(d, 3, 1, 0)
        x.XFlush(d)
        time.sleep(0.1)
        t.XTestFakeButtonEvent(d, 3, 0, 0)
    elif what == "key":
        keys = args[0].split("+")
        args = args[1:]
        names = ["Control_L" if k == "ctrl" else k for k in keys]
        for name in names:
            press(name, 1)
            x.XFlush(d)
            time.sleep(0.05)
        for name in reversed(names):
            press(name, 0)
            x.XFlush(d)
            time.sleep(0.05)
    elif what == "hide":
        x.XUnmapWindow(d, window)
    elif what == "show":
        x.XMapWindow(d, window)
        x.XFlush(d)
        for _ in range(100):
            if viewable(window):
                break
            time.sleep(0.05)
        else:
            sys.exit(3)
        focus(window)  # the keyboard went with the window when it was unmapped
    elif what == "sleep":
        time.sleep(float(args[0]))
        args = args[1:]
    elif what == "write":
        shutil.copyfile(args[1], args[0])
        args = args[2:]
    x.XFlush(d)
