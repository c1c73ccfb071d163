#include "forms/form.h"

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/exception.h"
#include "forms/form_builder.h"

#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

namespace forms {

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

void TForm::BindEventsByName(const std::function<TNotifyEvent(const QString&)>& lookup)
{
    const auto handlerNamed = [&lookup](const QString& name) {
        TNotifyEvent handler = lookup(name);
        if (!handler) FailMissing("handler", name);
        return handler;
    };
    for (const ControlLayout& spec : layout_.Controls) {
        if (spec.Event.empty()) continue;
        auto* source = dynamic_cast<EventSource*>(Find<QWidget>(spec.Name));
        if (source == nullptr) FailMissing("event of", QString::fromStdString(spec.Name));
        source->BindEvent(handlerNamed(QString::fromStdString(spec.Event)));
    }
    if (layout_.OnShow != nullptr) OnShow = handlerNamed(QString::fromLatin1(layout_.OnShow));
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

}  // namespace forms
