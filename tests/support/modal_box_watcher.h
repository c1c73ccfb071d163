#pragma once

// Closes the next modal message box as a user would, remembering what it
// showed. Boxes are modal, so the watcher polls from a timer that keeps
// running inside the box's own event loop.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

class ModalBoxWatcher {
public:
    ModalBoxWatcher()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { CloseActiveBox(); });
        timer_.start();
    }

    const std::vector<SeenBox>& Seen() const { return seen_; }

private:
    void CloseActiveBox()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A question (Yes or No) is left to whoever asked for it.
        if (box == nullptr || !box->isVisible() || box->button(QMessageBox::Ok) == nullptr) return;
        seen_.push_back({box->windowTitle(), box->text(), box->icon()});
        box->button(QMessageBox::Ok)->click();
    }

    QTimer timer_;
    std::vector<SeenBox> seen_;
};
