#pragma once

// Answers the next file dialogs as a user would: types the path into the
// dialog's file name and presses Return, or presses Escape; a question the
// dialog then asks (replace the file?) is answered Yes. Dialogs are modal,
// so the driver looks for them from a timer that keeps running inside
// their own event loops.

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <deque>

class FileDialogDriver {
public:
    FileDialogDriver()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start();
    }

    // The next dialog gets this path; an empty one is cancelled.
    void Next(const QString& path) { answers_.push_back(path); }

    // The captions of the dialogs answered so far.
    const QStringList& Seen() const { return seen_; }

private:
    void Answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* question = qobject_cast<QMessageBox*>(modal); question && question->isVisible()) {
            if (QAbstractButton* yes = question->button(QMessageBox::Yes)) yes->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || !dialog->isVisible() || answers_.empty()) return;
        seen_ << dialog->windowTitle();
        const QString path = answers_.front();
        answers_.pop_front();
        // The key goes in after this call returns: a question the dialog
        // then asks runs its own loop, in which this timer must fire again.
        if (path.isEmpty()) {
            QTimer::singleShot(0, dialog, [dialog] { QTest::keyClick(dialog, Qt::Key_Escape); });
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name == nullptr) qFatal("the file dialog has no file name edit");
        name->setFocus();
        name->setText(path);
        QTimer::singleShot(0, name, [name] { QTest::keyClick(name, Qt::Key_Return); });
    }

    QTimer timer_;
    std::deque<QString> answers_;
    QStringList seen_;
};
