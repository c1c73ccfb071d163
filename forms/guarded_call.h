#pragma once

// Where Qt calls into our handlers. Qt's own frames are built without
// exception support, so nothing may unwind through them: every exception is
// caught here and shown in the error box, and the application goes on.

#include <QObject>

#include <functional>

namespace forms {

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* sender)>;

// Runs handler(sender) if a handler is bound, catching everything it throws.
void CallGuarded(const TNotifyEvent& handler, TObject* sender) noexcept;

}  // namespace forms
