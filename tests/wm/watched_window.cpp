/*
 * Runs the real program, picks its window out by process and caption, then clicks it and reads its
 * picture from the screen. Click and Ocean work on id_, which is 0 until Start has returned true.
 * Both take their positions from the layout and constants the program's own code provides, so they
 * follow a change made there.
 */
#include "tests/wm/watched_window.h"

#include "sim/ocean_palette.h"
#include "ui/unit1_layout.h"

#include <QTest>

#include <algorithm>

namespace wm {
namespace {

// Where the layout puts the middle of a control, in client coordinates.
QPoint ControlCentre(std::string_view name)
{
    const auto& controls = pelik::Form1Layout().Controls;
    const auto named = [&controls](std::string_view wanted) {
        return std::ranges::find(controls, wanted, &forms::ControlLayout::Name);
    };
    auto control = named(name);
    if (control == controls.end()) qFatal("The layout has no control %s", std::string(name).c_str());
    QPoint centre(control->Left + control->Width / 2, control->Top + control->Height / 2);
    // Positions are relative to the parent, so each parent's corner is added until a name is not
    // among the controls. A control at Left 10, 40 wide, in a parent at Left 100 gives 10 + 20 +
    // 100 = 130.
    for (auto parent = named(control->Parent); parent != controls.end(); parent = named(parent->Parent)) {
        centre += QPoint(parent->Left, parent->Top);
    }
    return centre;
}

}  // namespace

WatchedWindow::~WatchedWindow()
{
    if (process_.state() == QProcess::NotRunning) return;
    process_.kill();
    process_.waitForFinished();
}

bool WatchedWindow::Start(const QStringList& arguments)
{
    process_.setReadChannel(QProcess::StandardError);
    process_.start(QStringLiteral(PELIK_WINDOW_PROGRAM), arguments);
    if (!process_.waitForStarted()) return false;
    const QString caption = QString::fromLatin1(pelik::Form1Layout().Caption);
    // Up to 200 rounds of 100 ms, about 20 seconds, but no longer than the program lives.
    for (int wait = 0; wait < 200 && process_.state() == QProcess::Running; ++wait) {
        for (const XWindow window : WindowsOfProcess(process_.processId())) {
            // The process may own other windows, and a window can have its title before it is
            // shown.
            if (TitleOf(window) == caption && IsViewable(window)) {
                id_ = window;
                return true;
            }
        }
        QTest::qWait(100);
    }
    return false;
}

bool WatchedWindow::Click(std::string_view control) { return ClickAt(id_, ControlCentre(control)); }

QImage WatchedWindow::Ocean() const
{
    const auto placement = PlacementOf(id_);
    if (!placement) return {};
    const QPoint corner = placement->client.topLeft() + QPoint(pelik::PictureLeft, pelik::PictureTop);
    return ScreenPixels(QRect(corner, QSize(pelik::PictureSide, pelik::PictureSide)));
}

QString WatchedWindow::Said()
{
    // QProcess reads the pipe only when asked or in its event loop.
    if (process_.state() == QProcess::Running) process_.waitForReadyRead(100);
    // Reading empties the process's buffer, so earlier text is kept in said_.
    said_ += QString::fromLocal8Bit(process_.readAllStandardError());
    return said_;
}

}  // namespace wm
