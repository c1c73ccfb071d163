#pragma once

// Drags a slider's thumb as a user's mouse would: press on the thumb, move in
// steps, release. Events are sent straight to the slider so that every move
// carries the held button.

#include <QApplication>
#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>

inline QPoint SliderThumbCentre(QSlider& slider)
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
    option.subControls = QStyle::SC_SliderHandle;
    return slider.style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider)
        .center();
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
