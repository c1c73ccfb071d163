#pragma once

// The controls a form is made of, each a Qt widget with the properties and
// the one event that the window's handlers rely on.

#include "forms/colors.h"
#include "forms/guarded_call.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

namespace forms {

// A control whose one event the form binds to a handler by name.
class EventSource {
public:
    virtual ~EventSource() = default;
    virtual void BindEvent(TNotifyEvent handler) = 0;
};

class TPanel : public QFrame {
public:
    explicit TPanel(QWidget* parent);
};

class TLabel : public QLabel {
public:
    explicit TLabel(QWidget* parent);
    QString Caption() const { return text(); }
    // Grows the label to fit the caption, never shrinking below its layout size.
    void SetCaption(const QString& caption);
};

class TButton : public QPushButton, public EventSource {
public:
    explicit TButton(QWidget* parent);
    TNotifyEvent OnClick;
    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    void BindEvent(TNotifyEvent handler) override { OnClick = std::move(handler); }
};

// OnChange runs on every change of the text, typed or written; a write of the
// text the edit already holds changes nothing and runs nothing.
class TEdit : public QLineEdit, public EventSource {
public:
    explicit TEdit(QWidget* parent);
    TNotifyEvent OnChange;
    QString Text() const { return text(); }
    // Runs OnChange before returning; what it throws reaches the caller.
    void SetText(const QString& text);
    void BindEvent(TNotifyEvent handler) override { OnChange = std::move(handler); }
};

// A horizontal slider with ticks below. A written position is clamped to the
// range and runs OnChange only when it moves the slider; the user's drags,
// releases, key presses and releases, and the steps of a mouse held in the
// groove run OnChange every time.
class TTrackBar : public QSlider, public EventSource {
public:
    explicit TTrackBar(QWidget* parent);
    TNotifyEvent OnChange;
    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    int Frequency() const { return tickInterval(); }
    int Position() const { return value(); }
    void SetRange(int min, int max, int frequency);
    // Runs OnChange before returning when the position moves; what it throws
    // reaches the caller.
    void SetPosition(int position);
    void BindEvent(TNotifyEvent handler) override { OnChange = std::move(handler); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void UserChanged() { CallGuarded(OnChange, this); }
};

}  // namespace forms
