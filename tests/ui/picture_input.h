#pragma once

// A user's hands on Form1's picture: the mouse on its cells, the context
// menu opened there and its commands chosen with the mouse, and keys.

#include "sim/ocean_palette.h"
#include "ui/unit1.h"

#include <QApplication>
#include <QMenu>
#include <QtTest>

#include <vector>

// The middle pixel of a cell's square in the client area.
inline QPoint PointOfCell(int x, int y)
{
    return {pelik::PictureLeft + pelik::CellPixels * x + 1, pelik::PictureTop + pelik::CellPixels * y + 1};
}

// The colour a cell's square shows now.
inline QRgb ShownColourOf(QWidget& form, int x, int y)
{
    const QPoint at = PointOfCell(x, y);
    return form.grab(QRect(at, QSize(1, 1))).toImage().pixel(0, 0) | 0xFF000000u;
}

// Presses at the first point, moves through the others and releases at
// the last, as a drag with the modifiers held.
inline void DragThrough(QWidget& form, const std::vector<QPoint>& points,
                        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mousePress(&form, Qt::LeftButton, modifiers, points.front());
    for (std::size_t k = 1; k < points.size(); ++k) QTest::mouseMove(&form, points[k]);
    QTest::mouseRelease(&form, Qt::LeftButton, modifiers, points.back());
}

// Right-clicks the form at a point, through its window as the platform
// delivers a click, and returns the context menu that opened.
inline QMenu* OpenContextMenu(pelik::TForm1& form, QPoint at)
{
    QTest::mouseClick(form.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !QTest::qWaitForWindowExposed(menu)) qWarning("no context menu opened");
    return menu;
}

// Chooses the command of that name in the menu with a click on its line.
inline void ChooseFromMenu(QMenu& menu, pelik::TForm1& form, const char* action)
{
    QAction* chosen = form.ActionNamed(QString::fromLatin1(action));
    if (chosen == nullptr) qFatal("Form1 has no command %s", action);
    QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, menu.actionGeometry(chosen).center());
}

// Opens the context menu on the picture and chooses the command.
inline void ChooseFromPictureMenu(pelik::TForm1& form, const char* action, QPoint at = PointOfCell(50, 50))
{
    if (QMenu* menu = OpenContextMenu(form, at)) ChooseFromMenu(*menu, form, action);
}

// The lines of the menu as it shows them: caption, and key after a tab.
inline QStringList MenuLines(const QMenu& menu)
{
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) continue;
        QString line = action->text();
        if (!action->shortcut().isEmpty()) line += u'\t' + action->shortcut().toString();
        lines << line;
    }
    return lines;
}

// A key pressed in the window the user works in: the active one, as it is
// again once a dialog has closed.
inline void PressInWindow(pelik::TForm1& form, Qt::Key key,
                          Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    form.activateWindow();
    if (!QTest::qWaitForWindowActive(&form)) qWarning("Form1 is not the active window");
    QTest::keyClick(&form, key, modifiers);
}
