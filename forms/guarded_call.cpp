/*
 * Calls a handler if one is bound, passing an Exception on to the error box as it is and wrapping
 * anything else in one first.
 */
#include "forms/guarded_call.h"

#include "forms/application.h"

namespace forms {

// An exception thrown by ShowException itself would end the process, since this function is
// noexcept.
void CallGuarded(const TNotifyEvent& handler, TObject* sender) noexcept
{
    if (!handler) return;
    try {
        handler(sender);
    } catch (const Exception& error) {
        Application().ShowException(error);
    } catch (const std::exception& error) {
        Application().ShowException(Exception(QString::fromUtf8(error.what())));
    } catch (...) {
        Application().ShowException(Exception(QStringLiteral("Unknown exception")));
    }
}

}  // namespace forms
