#pragma once

// What the window-manager check asks of the X server, through Debian's X
// command-line tools (xdotool, xprop, xwininfo) and Qt's screen grab: where
// a window and its frame are, which window is active, the pixels on screen,
// and real pointer and key input.

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace wm {

using XWindow = unsigned long;

// The tool's standard output without its last line end; nothing if it failed
// or hung.
std::optional<QString> RunTool(const QString& program, const QStringList& arguments);

// The window's client area on the screen, and its frame's width on each side
// as the window manager states it in _NET_FRAME_EXTENTS.
struct Placement {
    QRect client;
    QMargins frame;

    QRect Outer() const { return client.marginsAdded(frame); }
};
std::optional<Placement> PlacementOf(XWindow window);

// "Normal", "Iconic" or "Withdrawn", from the window's WM_STATE.
QString StateOf(XWindow window);
bool IsViewable(XWindow window);
QString TitleOf(XWindow window);

// The window the manager calls active, and the one holding the keyboard.
std::optional<XWindow> ActiveWindow();
std::optional<XWindow> FocusWindow();

// The visible windows of a process, or with exactly this title.
QList<XWindow> WindowsOfProcess(qint64 pid);
QList<XWindow> WindowsTitled(const QString& title);

// Real input through the XTEST extension, as from a mouse and keyboard.
bool ClickAt(XWindow window, QPoint at, int button = 1);
// Presses the left button at one point of the window and releases it at
// another, with a modifier key ("shift", "ctrl") held or none.
bool DragIn(XWindow window, QPoint from, QPoint to, const QString& modifier = {});
bool ClickOnScreen(QPoint at);
bool PressKeys(const QStringList& keys);

// Requests to the window manager, as a task bar sends them.
bool Minimise(XWindow window);
bool Activate(XWindow window);

// What the screen shows in that rectangle.
QImage ScreenPixels(const QRect& area);

}  // namespace wm
