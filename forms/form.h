#pragma once

// A top-level window built from a FormLayout. Controls are found by name, and
// handlers are bound to the controls' events by the names the layout gives.

#include "forms/canvas.h"
#include "forms/form_layout.h"
#include "forms/guarded_call.h"

#include <QPoint>
#include <QString>
#include <QWidget>

#include <map>
#include <string_view>

namespace forms {

// What a mouse event tells its handler: the button pressed or released
// (none for a move), the buttons held, the modifier keys, and where, in the
// form's client area and on the screen. For a context menu asked for from
// the keyboard, Button is none and At is where the menu should open.
struct TMouse {
    Qt::MouseButton Button = Qt::NoButton;
    Qt::MouseButtons Held;
    Qt::KeyboardModifiers Shift;
    QPoint At;
    QPoint Global;
    QPoint WheelTurn;  // for the wheel: eighths of a degree, as Qt gives them
};
using TMouseEvent = std::function<void(TObject* sender, const TMouse& mouse)>;

class TForm : public QWidget {
public:
    explicit TForm(const FormLayout& layout);

    TCanvas Canvas;
    // The form's background colour, as its layout gives it.
    TColor Color() const { return layout_.Color; }
    TNotifyEvent OnShow;
    // Mouse events on the form itself, outside its controls; unbound ones
    // are left to Qt. Moves without a button held come only once the form
    // tracks the mouse (setMouseTracking).
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TMouseEvent OnMouseWheel;
    TMouseEvent OnContextPopup;

    // Runs the handler when the key reaches the form: pressed on the form or
    // on any of its controls that has no use for that key.
    void BindKey(int key, TNotifyEvent handler);

    // Handlers by the names a layout binds events to.
    using EventHandlers = std::map<QString, TNotifyEvent>;
    // A form's member functions as handlers, by name.
    template <class Form>
    using HandlerTable = std::map<QString, void (Form::*)(TObject*)>;

protected:
    // The control of that name and class; a missing one is a broken layout.
    template <class Control>
    Control* Find(std::string_view name) const
    {
        const QString controlName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        auto* control = findChild<Control*>(controlName);
        if (control == nullptr) FailMissing("control", controlName);
        return control;
    }

    // Binds every event the layout names to the handler of that name; an
    // event without one is a broken layout.
    void BindEvents(const EventHandlers& handlers);

    template <class Form>
    void BindEvents(const HandlerTable<Form>& table)
    {
        BindEvents(MemberHandlers(table));
    }

    // The table's member functions, each called on this form.
    template <class Form>
    EventHandlers MemberHandlers(const HandlerTable<Form>& table)
    {
        EventHandlers handlers;
        // Not a structured binding: clang 14 cannot capture one.
        for (const auto& entry : table) {
            handlers.emplace(entry.first, [form = static_cast<Form*>(this), handler = entry.second](
                                              TObject* sender) { (form->*handler)(sender); });
        }
        return handlers;
    }

    // The name of the handler the layout binds the control's event to.
    QString EventOf(const QWidget& control) const;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    [[noreturn]] static void FailMissing(const char* what, const QString& name);

    const FormLayout& layout_;
    std::map<int, TNotifyEvent> keys_;
};

}  // namespace forms
