/*
 * Turns a layout into a live window and routes its events to handlers. The constructor creates the
 * controls, after which BindEvents can connect them to handlers through the names in the same
 * layout. Window events that arrive later go to the bound handler through CallGuarded, or to
 * QWidget's own treatment when nothing is bound. Broken names in the layout raise an Exception
 * while binding.
 */
#include "forms/form.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/exception.h"
#include "forms/form_builder.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QWheelEvent>

#include <algorithm>

namespace forms {

// The form keeps a reference to the layout, not a copy: BindEvents, EventOf and Color read it
// later, so it must outlive the form.
TForm::TForm(const FormLayout& layout) : QWidget(nullptr), Canvas(*this), layout_(layout)
{
    setObjectName(QString::fromLatin1(layout.Name));
    setWindowTitle(QString::fromLatin1(layout.Caption));
    setAutoFillBackground(true);
    ApplyColors(*this, layout.Color, layout.Font);
    move(layout.Left, layout.Top);
    resize(layout.ClientWidth, layout.ClientHeight);
    BuildControls(*this, layout.Controls);
}

void TForm::BindEvents(const EventHandlers& handlers)
{
    // An entry whose function is empty counts as missing, so a bad table fails here and not
    // silently at the first click.
    const auto handlerNamed = [&handlers](const QString& name) {
        const auto found = handlers.find(name);
        if (found == handlers.end() || !found->second) FailMissing("handler", name);
        return found->second;
    };
    for (const ControlLayout& control : layout_.Controls) {
        if (control.Event.empty()) continue;
        // Casts across from QWidget to the other base class. Panels and labels have no
        // EventSource, so a layout row that gives one an event ends in FailMissing.
        auto* source = dynamic_cast<EventSource*>(Find<QWidget>(control.Name));
        if (source == nullptr) FailMissing("event of", QString::fromStdString(control.Name));
        source->BindEvent(handlerNamed(QString::fromStdString(control.Event)));
    }
    if (layout_.OnShow != nullptr) OnShow = handlerNamed(QString::fromLatin1(layout_.OnShow));
}

QString TForm::EventOf(const QWidget& control) const
{
    const auto named =
        std::ranges::find(layout_.Controls, control.objectName().toStdString(), &ControlLayout::Name);
    // The end check must come first, since named may be dereferenced only when a row was found.
    if (named == layout_.Controls.end() || named->Event.empty())
        FailMissing("event of", control.objectName());
    return QString::fromStdString(named->Event);
}

void TForm::FailMissing(const char* what, const QString& name)
{
    throw Exception(QStringLiteral("The form has no %1 %2").arg(QString::fromLatin1(what), name));
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, e.g. after minimising;
    // OnShow is for the form being made visible.
    if (!event->spontaneous()) CallGuarded(OnShow, this);
}

// Closing the main form asks the application to end; the window stays until
// the event loop regains control, so a running handler finishes first.
void TForm::closeEvent(QCloseEvent* event)
{
    if (Application().MainForm() != this) return QWidget::closeEvent(event);
    event->ignore();
    Application().Terminate();
}

void TForm::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    Canvas.PaintOnto(painter, event->rect());
}

// A key with a modifier is another key: Ctrl+F2 does not run F2's handler.
void TForm::BindKey(int key, TNotifyEvent handler) { keys_[key] = std::move(handler); }

// Keys of the numeric keypad carry a modifier of their own in Qt, so they too miss a bound handler
// and go on to QWidget.
void TForm::keyPressEvent(QKeyEvent* event)
{
    const auto bound = keys_.find(event->key());
    if (bound == keys_.end() || event->modifiers() != Qt::NoModifier) return QWidget::keyPressEvent(event);
    event->accept();
    CallGuarded(bound->second, this);
}

}  // namespace forms

namespace forms {
namespace {

// The caller passes the button because a move has none. On a release, Held no longer includes the
// button that was let go.
TMouse MouseOf(const QMouseEvent& event, Qt::MouseButton button)
{
    return {.Button = button,
            .Held = event.buttons(),
            .Shift = event.modifiers(),
            .At = event.position().toPoint(),
            .Global = event.globalPosition().toPoint()};
}

// The handler gets the mouse by reference; what it throws stops here.
bool CallMouse(const TMouseEvent& handler, TObject* sender, const TMouse& mouse)
{
    // False tells the caller to hand the event to QWidget. A handler that throws still counts as
    // having taken it.
    if (!handler) return false;
    // Wraps the two-argument handler in the one-argument form CallGuarded takes. Capturing by
    // reference suffices because the call is over before this function returns.
    CallGuarded([&handler, &mouse](TObject* from) { handler(from, mouse); }, sender);
    return true;
}

}  // namespace

void TForm::mousePressEvent(QMouseEvent* event)
{
    if (!CallMouse(OnMouseDown, this, MouseOf(*event, event->button()))) QWidget::mousePressEvent(event);
}

void TForm::mouseMoveEvent(QMouseEvent* event)
{
    if (!CallMouse(OnMouseMove, this, MouseOf(*event, Qt::NoButton))) QWidget::mouseMoveEvent(event);
}

void TForm::mouseReleaseEvent(QMouseEvent* event)
{
    if (!CallMouse(OnMouseUp, this, MouseOf(*event, event->button()))) QWidget::mouseReleaseEvent(event);
}

void TForm::wheelEvent(QWheelEvent* event)
{
    // Button stays none. A common wheel notch of 15 degrees arrives as 120 in WheelTurn.
    const TMouse mouse{.Held = event->buttons(),
                       .Shift = event->modifiers(),
                       .At = event->position().toPoint(),
                       .Global = event->globalPosition().toPoint(),
                       .WheelTurn = event->angleDelta()};
    if (!CallMouse(OnMouseWheel, this, mouse)) QWidget::wheelEvent(event);
}

void TForm::contextMenuEvent(QContextMenuEvent* event)
{
    // Held stays empty here, so a handler tells a mouse request from a keyboard one by Button
    // alone.
    const bool byMouse = event->reason() == QContextMenuEvent::Mouse;
    const TMouse mouse{.Button = byMouse ? Qt::RightButton : Qt::NoButton,
                       .Shift = event->modifiers(),
                       .At = event->pos(),
                       .Global = event->globalPos()};
    if (!CallMouse(OnContextPopup, this, mouse)) QWidget::contextMenuEvent(event);
}

}  // namespace forms
