#pragma once

// Drags a slider's thumb as a user's mouse would: press on the thumb, move in
// steps, release. Events are sent straight to the slider so that every move
// carries the held button.

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

// Where the style puts a part of the slider (its thumb, its groove) now.
inline QRect SliderPart(QSlider& slider, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.subControls = part;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, part, &slider);
}

inline QPoint SliderThumbCentre(QSlider& slider)
{
    return SliderPart(slider, QStyle::SC_SliderHandle).center();
}

// A point in the groove near the slider's right end, away from the thumb
// while it stands in the left part.
inline QPoint GrooveNearRightEnd(QSlider& slider)
{
    const QRect groove = SliderPart(slider, QStyle::SC_SliderGroove);
    return {groove.right() - 2, groove.center().y()};
}

inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint position, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget.mapToGlobal(position), button, held, Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// Moves the thumb one pixel at a time until the slider shows target; returns
// the number of move events sent.
inline int DragSliderTo(QSlider& slider, int target)
{
    QPoint at = SliderThumbCentre(slider);
    SendMouse(slider, QEvent::MouseButtonPress, at, Qt::LeftButton);
    int moves = 0;
    const int direction = target > slider.value() ? 1 : -1;
    while (slider.value() != target && moves < 2000) {
        at.rx() += direction;
        SendMouse(slider, QEvent::MouseMove, at, Qt::LeftButton);
        ++moves;
    }
    SendMouse(slider, QEvent::MouseButtonRelease, at, Qt::NoButton);
    return moves;
}
