#pragma once

// The application object: owns the Qt application and the forms, runs the
// event loop, processes pending events on request and shows exceptions.

#include "forms/exception.h"

#include <QApplication>
#include <QEventLoop>
#include <QWidget>

#include <memory>
#include <vector>

namespace forms {

class TForm;

class TApplication {
public:
    // Creates the Qt application unless one exists already (as in tests).
    // Where Qt cannot start (no display, say), the process ends with one line
    // on standard error and startFailureStatus, where Qt would abort.
    void Initialize(int& argc, char** argv, int startFailureStatus);

    // Creates a form owned by the application, passing the arguments to its
    // constructor; the first becomes the main form.
    template <class Form, class... Arguments>
    void CreateForm(Form*& reference, Arguments&&... arguments)
    {
        auto form = std::make_unique<Form>(std::forward<Arguments>(arguments)...);
        reference = form.get();
        AdoptForm(std::move(form));
    }

    // Shows the main form, then handles events until Terminate.
    void Run();
    // Ends the main event loop once control returns to it; loops running
    // inside handlers (a run's event processing, an error box) go on.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Destroys the forms, then the Qt application if this object made it.
    // Called when the program ends, while Qt is still up.
    void Finalize();

    // Handles every pending event now, then returns.
    void ProcessMessages();

    // The modal error box: error icon, OK, the message with a full stop
    // appended when its last character sorts after '.'.
    void ShowException(const Exception& error);

    // The executable's file name up to its first full stop, every letter
    // after the first in lower case.
    QString Title() const;

    QWidget* MainForm() const { return mainForm_; }

private:
    void AdoptForm(std::unique_ptr<QWidget> form);

    std::unique_ptr<QApplication> qtApplication_;
    std::vector<std::unique_ptr<QWidget>> forms_;
    QWidget* mainForm_ = nullptr;
    QEventLoop* mainLoop_ = nullptr;
    bool terminated_ = false;
};

// The one application object of the process.
TApplication& Application();

QString ApplicationTitleFor(const QString& executablePath);
QString MessageWithFullStop(const QString& message);

}  // namespace forms
