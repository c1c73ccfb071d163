/*
 * Runs planet-pelik as a child process and works its window from outside, through the X server.
 * Start must succeed first: it stores the window id that Click and Ocean use, and the error file
 * that Said reads. Positions come from the program's own layout, so clicks follow a control that
 * is moved there.
 */
#include "tests/wm/watched_window.h"

#include "sim/ocean_palette.h"
#include "ui/unit1_layout.h"

#include <QFile>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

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
    // Left and Top are relative to the parent, so each enclosing control's corner is added. The
    // walk ends at a parent name that is not itself a control.
    for (auto parent = named(control->Parent); parent != controls.end(); parent = named(parent->Parent)) {
        centre += QPoint(parent->Left, parent->Top);
    }
    return centre;
}

}  // namespace

bool WatchedWindow::Start(const QStringList& arguments)
{
    std::vector<std::string> command{PELIK_WINDOW_PROGRAM};
    for (const QString& argument : arguments) command.push_back(argument.toStdString());
    process_.emplace(
        command, pelik::testing::ChildSetup{.standardError =
                                                folder_.filePath(QStringLiteral("err.txt")).toStdString()});
    if (!process_->Started()) return false;
    const QString caption = QString::fromLatin1(pelik::Form1Layout().Caption);
    // 200 turns of 100 ms allow about 20 seconds; a program that ends early stops the wait.
    for (int wait = 0; wait < 200 && process_->Running(); ++wait) {
        for (const XWindow window : WindowsOfProcess(process_->Id())) {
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
    // The placement is asked for anew each time, so the picture is found even after the window has
    // moved. Without one the image is null.
    const auto placement = PlacementOf(id_);
    if (!placement) return {};
    const QPoint corner = placement->client.topLeft() + QPoint(pelik::PictureLeft, pelik::PictureTop);
    return ScreenPixels(QRect(corner, QSize(pelik::PictureSide, pelik::PictureSide)));
}

QString WatchedWindow::Said()
{
    QFile said(folder_.filePath(QStringLiteral("err.txt")));
    if (!said.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(said.readAll());
}

}  // namespace wm
