#pragma once

// Qt meets a platform it cannot start (no display, a platform plugin that
// does not exist) with a few warnings and a fatal message, then aborts.
// While a QtStartGuard lives, Qt's messages are held back; a fatal one ends
// the process with one line on standard error and the given exit status
// instead, and the others are passed on when the guard goes.

#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

namespace forms {

class QtStartGuard {
public:
    // program names the process in the line, as in "planet-pelik: ...".
    QtStartGuard(std::string program, int failureStatus);
    ~QtStartGuard();

    QtStartGuard(const QtStartGuard&) = delete;
    QtStartGuard& operator=(const QtStartGuard&) = delete;

    // Ends the process with the line, naming what the platform plugins said
    // went wrong, or else the first line of qtText.
    [[noreturn]] void Fail(const QString& qtText) const;

private:
    struct HeldMessage {
        QtMsgType type;
        std::string category;
        QString text;
    };

    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& text);

    std::string program_;
    int failureStatus_;
    QtMessageHandler previous_;
    std::vector<HeldMessage> held_;
};

}  // namespace forms
