#pragma once

// A top-level window built from a FormLayout. Controls are found by name, and
// handlers are bound to the controls' events by the names the layout gives.

#include "forms/canvas.h"
#include "forms/form_layout.h"
#include "forms/guarded_call.h"

#include <QString>
#include <QWidget>

#include <map>
#include <string_view>

namespace forms {

class TForm : public QWidget {
public:
    explicit TForm(const FormLayout& layout);

    TCanvas Canvas;
    TNotifyEvent OnShow;

    // A form's handlers by the names its layout binds them to.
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

    // Binds every event the layout names to the form's handler of that name.
    template <class Form>
    void BindEvents(const HandlerTable<Form>& table)
    {
        BindEventsByName([this, &table](const QString& name) -> TNotifyEvent {
            const auto found = table.find(name);
            if (found == table.end()) return nullptr;
            return [form = static_cast<Form*>(this), handler = found->second](TObject* sender) {
                (form->*handler)(sender);
            };
        });
    }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BindEventsByName(const std::function<TNotifyEvent(const QString&)>& lookup);
    [[noreturn]] static void FailMissing(const char* what, const QString& name);

    const FormLayout& layout_;
};

}  // namespace forms
