/*
 * Turns a flat list of control rows into a tree of Qt widgets under the form. BuildControls walks
 * the rows once, creating each widget under its named parent and applying its settings, then
 * derives one tab sequence for the tree. Parents are looked up among the widgets already built, so
 * a parent's row must come before its children's. Qt parents own the widgets; the maps here hold
 * plain pointers for the length of the call.
 */
#include "forms/form_builder.h"

#include "forms/controls.h"
#include "forms/exception.h"
#include "forms/strip_chart.h"

#include <algorithm>
#include <map>

namespace forms {
namespace {

QWidget* CreateControl(const ControlLayout& control, QWidget* parent)
{
    switch (control.Class) {
        case ControlClass::Panel: return new TPanel(parent);
        case ControlClass::Label: return new TLabel(parent);
        case ControlClass::Button: return new TButton(parent);
        case ControlClass::Edit: return new TEdit(parent);
        case ControlClass::TrackBar: return new TTrackBar(parent);
        case ControlClass::StripChart: return new TStripChart(parent);
    }
    // Reached only by a value that matches no case above.
    throw Exception(QStringLiteral("Unknown control class for %1").arg(QString::fromStdString(control.Name)));
}

void ApplySettings(QWidget& widget, const ControlLayout& control)
{
    widget.setObjectName(QString::fromStdString(control.Name));
    widget.setGeometry(control.Left, control.Top, control.Width, control.Height);
    ApplyColors(widget, control.Color, control.Font);
    const QString text = QString::fromLatin1(control.Text);
    // Geometry and font are set before this, because SetCaption measures with the current font and
    // grows the label from its layout size.
    if (auto* label = dynamic_cast<TLabel*>(&widget)) label->SetCaption(text);
    if (auto* button = dynamic_cast<TButton*>(&widget)) button->SetCaption(text);
    // Qt's own setText, unlike SetText, does not run OnChange.
    if (auto* edit = dynamic_cast<TEdit*>(&widget)) edit->setText(text);
    if (auto* slider = dynamic_cast<TTrackBar*>(&widget)) {
        slider->SetRange(control.Range.Min, control.Range.Max, control.Range.Frequency);
    }
    // NoFocus rules out focus by click as well as by Tab.
    if (control.TabOrder < 0 && control.Class != ControlClass::Panel) widget.setFocusPolicy(Qt::NoFocus);
}

// Focusable widgets in tab order: each parent's children by their tab
// number, a panel's own children taking its place in its parent's order.
void CollectTabOrder(QWidget* parent, const std::vector<const ControlLayout*>& rows,
                     const std::map<const ControlLayout*, QWidget*>& widgets, std::vector<QWidget*>& order)
{
    std::vector<const ControlLayout*> children;
    for (const ControlLayout* control : rows) {
        // A panel with a negative number is left out along with its children.
        if (widgets.at(control)->parentWidget() == parent && control->TabOrder >= 0)
            children.push_back(control);
    }
    // Stable, so controls with equal tab numbers keep their layout order.
    std::stable_sort(children.begin(), children.end(),
                     [](const auto* a, const auto* b) { return a->TabOrder < b->TabOrder; });
    // A button numbered 0, a panel numbered 1 holding two edits, and a button numbered 2 give
    // button, edit, edit, button.
    for (const ControlLayout* child : children) {
        if (child->Class == ControlClass::Panel) {
            CollectTabOrder(widgets.at(child), rows, widgets, order);
        } else {
            order.push_back(widgets.at(child));
        }
    }
}

}  // namespace

void ApplyColors(QWidget& widget, std::optional<TColor> background, const std::optional<TFont>& font)
{
    // This is a copy, so changes take effect only with setPalette below; an absent background or
    // font leaves its colours as they were.
    QPalette colours = widget.palette();
    if (background) colours.setColor(QPalette::Window, ToQColor(*background));
    if (font) {
        widget.setFont(ToQFont(*font));
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            colours.setColor(role, ToQColor(font->Color));
        }
    }
    widget.setPalette(colours);
}

void BuildControls(QWidget& form, const std::vector<ControlLayout>& controls)
{
    std::map<QString, QWidget*> byName;
    std::map<const ControlLayout*, QWidget*> widgets;
    std::vector<const ControlLayout*> rows;
    for (const ControlLayout& control : controls) {
        // A parent name not built yet makes at() throw std::out_of_range.
        QWidget* parent = control.Parent.empty() ? &form : byName.at(QString::fromStdString(control.Parent));
        QWidget* widget = CreateControl(control, parent);
        ApplySettings(*widget, control);
        byName[widget->objectName()] = widget;
        widgets[&control] = widget;
        rows.push_back(&control);
    }
    std::vector<QWidget*> order;
    CollectTabOrder(&form, rows, widgets, order);
    // Pairs go front to back, as setTabOrder needs to form a chain: for a, b, c first a to b, then
    // b to c.
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace forms
