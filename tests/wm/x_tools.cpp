/*
 * Asks the X server about windows, and acts on them, by running command-line tools and reading
 * their text. RunTool is the way out to those tools: the queries hand its text to small parsers,
 * while the functions that act keep just whether it succeeded. Window numbers go out as decimal
 * text through Id and come back through WindowList or OneWindow. Nothing is remembered between
 * calls, so two queries in a row may see different states of the desktop. ScreenPixels goes
 * through Qt instead and needs a running QGuiApplication.
 */
#include "tests/wm/x_tools.h"

#include "tests/support/child_process.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>
#include <QtDebug>

#include <chrono>
#include <string>
#include <vector>

namespace wm {
namespace {

QString Id(XWindow window) { return QString::number(window); }

// The number after "label:" in xwininfo's report.
std::optional<int> Field(const QString& report, const QString& label)
{
    // The match is case-sensitive, so "Width" passes over xwininfo's "Border width" line. The
    // optional minus keeps the position of a window that sticks out past the left or top edge,
    // such as -12.
    const QRegularExpression line(QRegularExpression::escape(label) + QStringLiteral(":\\s*(-?\\d+)"));
    const QRegularExpressionMatch match = line.match(report);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toInt();
}

QList<XWindow> WindowList(const std::optional<QString>& output)
{
    QList<XWindow> windows;
    // A failed tool gives the same empty list as empty output, so a caller cannot tell the two
    // apart.
    if (!output) return windows;
    for (const QString& line : output->split(u'\n', Qt::SkipEmptyParts)) windows << line.toULong();
    return windows;
}

std::optional<XWindow> OneWindow(const std::optional<QString>& output)
{
    // Stays false without output or when the text is not one whole number, so an empty answer
    // gives nothing rather than window 0.
    bool read = false;
    const XWindow window = output ? output->toULong(&read) : 0;
    if (!read) return std::nullopt;
    return window;
}

}  // namespace

std::optional<QString> RunTool(const QString& program, const QStringList& arguments)
{
    std::vector<std::string> command{program.toStdString()};
    for (const QString& argument : arguments) command.push_back(argument.toStdString());
    // The tools are found on the PATH, as a user's shell finds them.
    if (!program.contains(u'/')) command.insert(command.begin(), "/usr/bin/env");
    const auto tool = pelik::testing::RunProgram(command, std::chrono::seconds(10));
    if (!tool.end) qWarning() << program << arguments << "hung";
    if (!tool.Succeeded()) return std::nullopt;
    QString output = QString::fromLocal8Bit(tool.out.c_str());
    // Only the line end goes: a title may begin with blanks.
    while (output.endsWith(u'\n')) output.chop(1);
    return output;
}

std::optional<Placement> PlacementOf(XWindow window)
{
    const auto info = RunTool(QStringLiteral("xwininfo"), {"-id", Id(window)});
    const auto extents = RunTool(QStringLiteral("xprop"), {"-id", Id(window), "_NET_FRAME_EXTENTS"});
    if (!info || !extents) return std::nullopt;
    const auto x = Field(*info, QStringLiteral("Absolute upper-left X"));
    const auto y = Field(*info, QStringLiteral("Absolute upper-left Y"));
    const auto width = Field(*info, QStringLiteral("Width"));
    const auto height = Field(*info, QStringLiteral("Height"));
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const QStringList sides = extents->section(u'=', 1).split(u',', Qt::SkipEmptyParts);
    // An unset property is printed without "=", which leaves no sides: the answer is then nothing,
    // not a frame of zeros.
    if (!x || !y || !width || !height || sides.size() != 4) return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle two change places: "1, 2, 30, 4"
    // becomes QMargins(1, 30, 2, 4).
    return Placement{QRect(*x, *y, *width, *height),
                     QMargins(sides[0].toInt(), sides[2].toInt(), sides[1].toInt(), sides[3].toInt())};
}

QString StateOf(XWindow window)
{
    const auto state = RunTool(QStringLiteral("xprop"), {"-id", Id(window), "WM_STATE"});
    // Empty text means that xprop failed; a window that has no WM_STATE counts as Withdrawn below.
    if (!state) return {};
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("window state: (\\w+)")).match(*state);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("Withdrawn");
}

bool IsViewable(XWindow window)
{
    // Viewable means that the window and its ancestors are mapped; other windows may still cover
    // it.
    const auto info = RunTool(QStringLiteral("xwininfo"), {"-id", Id(window)});
    return info && info->contains(QStringLiteral("Map State: IsViewable"));
}

QString TitleOf(XWindow window)
{
    return RunTool(QStringLiteral("xdotool"), {"getwindowname", Id(window)}).value_or(QString());
}

std::optional<XWindow> ActiveWindow()
{
    return OneWindow(RunTool(QStringLiteral("xdotool"), {"getactivewindow"}));
}

std::optional<XWindow> FocusWindow()
{
    return OneWindow(RunTool(QStringLiteral("xdotool"), {"getwindowfocus"}));
}

QList<XWindow> WindowsOfProcess(qint64 pid)
{
    return WindowList(
        RunTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)}));
}

QList<XWindow> WindowsTitled(const QString& title)
{
    // xdotool takes the name as a pattern: the anchors keep "Ocean" from finding "Ocean 2", and
    // the escaping lets brackets or dots in a title stand for themselves.
    const QString exactly = u'^' + QRegularExpression::escape(title) + u'$';
    return WindowList(RunTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", exactly}));
}

bool ClickAt(XWindow window, QPoint at, int button)
{
    // The point counts from the window's own corner. True says that xdotool succeeded, not that
    // the program reacted to the click.
    return RunTool(QStringLiteral("xdotool"), {"mousemove", "--window", Id(window), QString::number(at.x()),
                                               QString::number(at.y()), "click", QString::number(button)})
        .has_value();
}

// Moved in a few steps, as a hand moves, so that the program sees a drag.
bool DragIn(XWindow window, QPoint from, QPoint to, const QString& modifier)
{
    // The whole drag is one chain of words for a single xdotool run; its eight sleeps add up to
    // 0.16 s, which must stay well inside RunTool's ten seconds.
    QStringList words;
    if (!modifier.isEmpty()) words << "keydown" << modifier;
    words << "mousemove"
          << "--window" << Id(window) << QString::number(from.x()) << QString::number(from.y()) << "mousedown"
          << "1";
    constexpr int Steps = 8;
    for (int step = 1; step <= Steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the end point: from x 10
        // to 50 the steps are 15, 20 and so on to 50.
        const QPoint at = from + (to - from) * step / Steps;
        words << "mousemove"
              << "--window" << Id(window) << QString::number(at.x()) << QString::number(at.y()) << "sleep"
              << "0.02";
    }
    words << "mouseup"
          << "1";
    // Released after the button, so that the modifier is still down when the drag ends.
    if (!modifier.isEmpty()) words << "keyup" << modifier;
    return RunTool(QStringLiteral("xdotool"), words).has_value();
}

bool ClickOnScreen(QPoint at)
{
    // Without --window the point counts from the screen's corner, so a click can reach a title bar
    // or the desktop.
    return RunTool(QStringLiteral("xdotool"),
                   {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"})
        .has_value();
}

bool PressKeys(const QStringList& keys)
{
    return RunTool(QStringLiteral("xdotool"), QStringList{"key"} + keys).has_value();
}

bool Minimise(XWindow window)
{
    // Does not wait for the manager to act, so StateOf may still give the old state right
    // afterwards; the same holds for Activate and ActiveWindow.
    return RunTool(QStringLiteral("xdotool"), {"windowminimize", Id(window)}).has_value();
}

bool Activate(XWindow window)
{
    return RunTool(QStringLiteral("xdotool"), {"windowactivate", Id(window)}).has_value();
}

QImage ScreenPixels(const QRect& area)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    // Window 0 stands for the whole screen, so frames and covering windows are in the picture. The
    // fixed format lets two grabs be compared pixel by pixel.
    return screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace wm
