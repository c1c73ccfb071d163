#include "forms/qt_start_guard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace forms {
namespace {

// Qt's message handler is a plain function, so it finds the guard here.
QtStartGuard* ActiveGuard = nullptr;

}  // namespace

QtStartGuard::QtStartGuard(std::string program, int failureStatus)
    : program_(std::move(program)), failureStatus_(failureStatus), previous_(qInstallMessageHandler(Handle))
{
    ActiveGuard = this;
}

QtStartGuard::~QtStartGuard()
{
    qInstallMessageHandler(previous_);
    ActiveGuard = nullptr;
    if (previous_ == nullptr) return;
    for (const HeldMessage& message : held_) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.c_str());
        previous_(message.type, context, message.text);
    }
}

void QtStartGuard::Handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) ActiveGuard->Fail(text);
    ActiveGuard->held_.push_back({type, context.category != nullptr ? context.category : "", text});
}

// The first message of the platform plugins says what went wrong ("could not
// connect to display"); Qt's fatal one only adds advice about reinstalling.
// Called from Qt's frames, where Qt aborts once we return, so the process
// ends here.
void QtStartGuard::Fail(const QString& qtText) const
{
    const auto fromPlatform = std::ranges::find_if(
        held_, [](const HeldMessage& message) { return message.category.starts_with("qt.qpa"); });
    const QString reason = fromPlatform != held_.end() ? fromPlatform->text : qtText.section(u'\n', 0, 0);
    const std::string line =
        program_ + ": cannot open the window: " + reason.simplified().toStdString() + "\n";
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    std::_Exit(failureStatus_);
}

}  // namespace forms
