// The colormap of the program's windows on an X server (the xcb platform).
//
// Qt creates each native window with a colormap of its own for the window's visual, and without a window
// manager nothing installs it. The screen pictures that read the screen window by window, each through its
// colormap (the X window dump, and the capture and sharing tools built the same way), then group all the
// program's windows under that one colormap and read them from the lowest of them: a dialog, a popup menu,
// a message box or the drag ghost lying over the main window comes out as a black box (the main window's
// hidden part) until it is moved off it, whatever the window itself shows.
//
// InstallerPalettesFenetresX11 watches the application's windows: when a top-level widget is shown, before
// its window is mapped, a window whose visual is the screen's own takes the screen's default colormap (the
// same colours for such a visual), so that every screen picture shows it as the display does. A window of
// another visual (a translucent one's) keeps Qt's colormap. It does nothing on any other platform (offscreen,
// Wayland). Main thread only; the watcher belongs to the application.
#pragma once

class QApplication;

void InstallerPalettesFenetresX11(QApplication& Application);
