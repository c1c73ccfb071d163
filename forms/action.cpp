#include "forms/action.h"

#include <QWidget>

namespace forms {

TAction::TAction(QWidget& parent, const QString& caption, const QKeySequence& key, const QString& keyText)
    : QAction(&parent), keyText_(keyText)
{
    SetCaption(caption);
    if (!key.isEmpty()) {
        setShortcut(key);
        setShortcutContext(Qt::WindowShortcut);
        // Some platforms hide keys in context menus; ours are the map of the keys.
        setShortcutVisibleInContextMenu(true);
        parent.addAction(this);
    }
    connect(this, &QAction::triggered, this, [this] { CallGuarded(OnExecute, this); });
}

// A menu draws what follows the tab in its shortcut column.
void TAction::SetCaption(const QString& caption)
{
    setText(keyText_.isEmpty() ? caption : caption + u'\t' + keyText_);
}

}  // namespace forms
