#include "forms/application.h"

#include "forms/qt_start_guard.h"

#include <QFileInfo>
#include <QMessageBox>

namespace forms {

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize(int& argc, char** argv, int startFailureStatus)
{
    if (QApplication::instance() != nullptr) return;
    const std::string program =
        argc > 0 ? QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toStdString() : "";
    const QtStartGuard guard(program, startFailureStatus);
    qtApplication_ = std::make_unique<QApplication>(argc, argv);
    // Some platforms start without a screen and would abort at the first window.
    if (QGuiApplication::primaryScreen() == nullptr) guard.Fail(QStringLiteral("no screen available"));
}

void TApplication::AdoptForm(std::unique_ptr<QWidget> form)
{
    if (mainForm_ == nullptr) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::Run()
{
    if (mainForm_ == nullptr || terminated_) return;
    mainForm_->show();
    if (terminated_) return;
    QEventLoop loop;
    mainLoop_ = &loop;
    loop.exec();
    mainLoop_ = nullptr;
}

void TApplication::Finalize()
{
    mainForm_ = nullptr;
    forms_.clear();
    qtApplication_.reset();
}

// Only the main loop is told to end. QCoreApplication::exit() would end every
// running loop and make each one started later return at once, so an error
// box shown after a close request during a run would vanish unseen.
void TApplication::Terminate()
{
    terminated_ = true;
    if (mainLoop_ != nullptr) mainLoop_->exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TApplication::ShowException(const Exception& error)
{
    QMessageBox box(QMessageBox::Critical, Title(), MessageWithFullStop(error.Message()), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

QString TApplication::Title() const { return ApplicationTitleFor(QCoreApplication::applicationFilePath()); }

QString ApplicationTitleFor(const QString& executablePath)
{
    const QString name = QFileInfo(executablePath).fileName().section(u'.', 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString MessageWithFullStop(const QString& message)
{
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

}  // namespace forms
