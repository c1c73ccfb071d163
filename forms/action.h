#pragma once

// A command of a form that is not one of its controls: a caption, a key
// that reaches it from anywhere in its window, and a handler that runs
// guarded as every handler of the layer does. A menu shows it with its key.

#include "forms/guarded_call.h"

#include <QAction>
#include <QKeySequence>
#include <QString>

namespace forms {

class TAction : public QAction {
public:
    // The key works while the parent widget's window is active. A key that
    // no QKeySequence can hold (a mouse gesture, a key bound elsewhere) is
    // only shown: give it as keyText.
    TAction(QWidget& parent, const QString& caption, const QKeySequence& key, const QString& keyText = {});

    TNotifyEvent OnExecute;

    // The caption with the key after a tab, as a menu shows it.
    void SetCaption(const QString& caption);

private:
    QString keyText_;
};

}  // namespace forms
