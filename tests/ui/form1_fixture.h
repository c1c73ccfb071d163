#pragma once

// Shared set-up of the window tests: a fresh Form1, shown, with its own world
// of default parameters, and readers for what a user sees.

#include "sim/ocean_commands.h"
#include "tests/support/pixel_count.h"
#include "ui/unit1.h"

#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

inline std::unique_ptr<pelik::TForm1> ShowAndWait(std::unique_ptr<pelik::TForm1> form)
{
    form->show();
    if (!QTest::qWaitForWindowExposed(form.get())) qWarning("Form1 was not exposed");
    return form;
}

inline std::unique_ptr<pelik::TForm1> ShowFreshForm1(std::optional<std::uint32_t> firstSeed = std::nullopt)
{
    return ShowAndWait(std::make_unique<pelik::TForm1>(firstSeed));
}

// A fresh Form1 whose ocean has that size, as --width and --height give it.
inline std::unique_ptr<pelik::TForm1> ShowForm1OfSize(pelik::OceanSize size, std::uint32_t firstSeed)
{
    pelik::WindowSettings settings{.seed = firstSeed};
    settings.params.Width = size.width;
    settings.params.Height = size.height;
    return ShowAndWait(std::make_unique<pelik::TForm1>(settings));
}

// A control by the name the window publishes for it.
template <class Control>
Control* Named(QWidget& form, const QString& name)
{
    auto* control = form.findChild<Control*>(name);
    if (control == nullptr) qFatal("Form1 has no control %s of that class", qPrintable(name));
    return control;
}

// A parameter's edit and slider, by the parameter's name: "FishBeginPop" is
// shown in EditFishBeginPop and moved by TrackBarFishBeginPop.
inline forms::TEdit* EditOf(QWidget& form, const char* parameter)
{
    return Named<forms::TEdit>(form, QStringLiteral("Edit") + QLatin1String(parameter));
}

inline forms::TTrackBar* SliderOf(QWidget& form, const char* parameter)
{
    return Named<forms::TTrackBar>(form, QStringLiteral("TrackBar") + QLatin1String(parameter));
}

inline QRgb ClientPixel(QWidget& form, int x, int y)
{
    return form.grab(QRect(x, y, 1, 1)).toImage().pixel(0, 0) | 0xFF000000u;
}

// How many pixels of a client rectangle have the given colour.
inline int PixelsOfColour(QWidget& form, const QRect& area, QRgb colour)
{
    return PixelsOfColour(form.grab(area).toImage(), colour);
}

inline bool AllPixels(QWidget& form, const QRect& area, QRgb colour)
{
    return PixelsOfColour(form, area, colour) == area.width() * area.height();
}

const QRect OceanArea(10, 10, 300, 300);

constexpr QRgb Aqua = qRgb(0, 255, 255);
constexpr QRgb Blue = qRgb(0, 0, 255);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Background = qRgb(64, 128, 128);

// Replaces all text of an edit as a user would: select all, then type.
inline void TypeInto(QWidget* edit, const QString& text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Backspace);
    } else {
        QTest::keyClicks(edit, text);
    }
}

// Presses "Go", performs one action per pass of the event loop while the
// run goes on, then presses "Stop". Returns once the run has ended.
inline void DuringRun(pelik::TForm1& form, std::vector<std::function<void()>> actions)
{
    QTimer script;
    std::size_t next = 0;
    QObject::connect(&script, &QTimer::timeout, [&] {
        if (next < actions.size()) {
            actions[next++]();
        } else {
            script.stop();
            QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
        }
    });
    script.start(1);
    QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
}

// A fresh Form1 with its ocean filled: Put in Fish, then Put in Sharks.
inline std::unique_ptr<pelik::TForm1> FilledForm1(std::uint32_t seed)
{
    auto form = ShowFreshForm1(seed);
    QTest::mouseClick(form->ButtonFillOceanFish, Qt::LeftButton);
    QTest::mouseClick(form->ButtonFillOceanSharks, Qt::LeftButton);
    return form;
}

// Presses "Go", and "Stop" once the run has made at least this many
// generations, looking after each pass of the event loop.
inline void RunUntilAtLeast(pelik::TForm1& form, int generations)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (form.Running() && form.World().Iterations >= generations)
            QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
    });
    watch.start(0);
    QTest::mouseClick(form.ButtonGoStop, Qt::LeftButton);
}
