/*
 * Wires Qt widgets so that user input and written values both end in a control's one handler. User
 * input arrives through signals or event overrides and goes through CallGuarded, while SetText and
 * SetPosition call the handler directly. The slider's overrides let QSlider act first, so the
 * handler sees the new position.
 */
#include "forms/controls.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace forms {

TPanel::TPanel(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAutoFillBackground(true);
}

TLabel::TLabel(QWidget* parent) : QLabel(parent) {}

void TLabel::SetCaption(const QString& caption)
{
    setText(caption);
    const QSize fit = sizeHint();
    // A label 60 wide whose caption needs 85 becomes 85 wide, and stays so when a shorter caption
    // follows.
    resize(std::max(width(), fit.width()), std::max(height(), fit.height()));
}

TButton::TButton(QWidget* parent) : QPushButton(parent)
{
    // OnClick is read at each click, so a handler bound later needs no new connection.
    connect(this, &QPushButton::clicked, this, [this] { CallGuarded(OnClick, this); });
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // textEdited comes from the user only; written text runs OnChange itself.
    connect(this, &QLineEdit::textEdited, this, [this] { CallGuarded(OnChange, this); });
}

void TEdit::SetText(const QString& newText)
{
    if (newText == text()) return;
    setText(newText);
    if (OnChange) OnChange(this);
}

TTrackBar::TTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setSingleStep(1);
    setPageStep(2);
    setFocusPolicy(Qt::StrongFocus);
}

void TTrackBar::SetRange(int min, int max, int frequency)
{
    // A value outside the new range is moved into it by Qt, without running OnChange.
    setRange(min, max);
    setTickInterval(frequency);
}

void TTrackBar::SetPosition(int position)
{
    // With a range of 1 to 10, writing 15 means 10, which runs nothing if the slider is already
    // there.
    const int clamped = std::clamp(position, minimum(), maximum());
    if (clamped == value()) return;
    setValue(clamped);
    if (OnChange) OnChange(this);
}

void TTrackBar::mousePressEvent(QMouseEvent* event)
{
    const int before = value();
    QSlider::mousePressEvent(event);
    if (value() != before) UserChanged();
}

void TTrackBar::mouseMoveEvent(QMouseEvent* event)
{
    QSlider::mouseMoveEvent(event);
    if (isSliderDown()) UserChanged();
}

void TTrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    UserChanged();
}

void TTrackBar::keyPressEvent(QKeyEvent* event)
{
    QSlider::keyPressEvent(event);
    UserChanged();
}

void TTrackBar::keyReleaseEvent(QKeyEvent* event)
{
    QSlider::keyReleaseEvent(event);
    UserChanged();
}

void TTrackBar::wheelEvent(QWheelEvent* event)
{
    const int before = value();
    QSlider::wheelEvent(event);
    if (value() != before) UserChanged();
}

// A mouse held in the groove pages the thumb towards it from QAbstractSlider's
// repeat timer, with no mouse event in between until the release.
void TTrackBar::timerEvent(QTimerEvent* event)
{
    // Read before the base call, so a step that ends the repeat still counts.
    const bool repeating = repeatAction() != SliderNoAction;
    QSlider::timerEvent(event);
    if (repeating) UserChanged();
}

}  // namespace forms
