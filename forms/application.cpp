#include "application.h"

#include <QFileInfo>
#include <QMessageBox>

namespace forms {

TApplication& Application()
{
    static TApplication application;
    return application;
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (QApplication::instance() == nullptr) qtApplication_ = std::make_unique<QApplication>(argc, argv);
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
    if (!terminated_) QApplication::exec();
}

void TApplication::Finalize()
{
    mainForm_ = nullptr;
    forms_.clear();
    qtApplication_.reset();
}

void TApplication::Terminate()
{
    terminated_ = true;
    // exit() ends the outermost event loop once control returns to it; unlike
    // quit() it does not ask the windows first, which would veto it.
    QCoreApplication::exit(0);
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
