// The main window's commands beyond its buttons: made from tables, each
// with its key, and listed in that order by the picture's context menu,
// which is the map of them all.

#include "ui/cell_description.h"
#include "ui/unit1.h"

#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>

#include <optional>
#include <span>

namespace pelik {

// A command of the menu and the handler it runs; a keyText is a key that
// the menu only shows, reached otherwise.
struct Form1Command {
    const char* name;
    const char* caption;
    const char* key;
    void (TForm1::*handler)(TObject*);
    const char* keyText = "";
};

namespace {

// What a plain drag does, and the gesture that does it whatever is chosen:
// draw a kind, or (with no kind) move the view of a large ocean.
struct DrawingRow {
    const char* name;
    const char* caption;
    std::optional<CellKind> kind;
    const char* keyText;
};

constexpr DrawingRow DrawingRows[] = {
    {"ActionDrawFish", "Draw fish", Fish, "drag"},
    {"ActionDrawSharks", "Draw sharks", Shark, "Shift+drag"},
    {"ActionDrawWater", "Draw water", Empty, "Ctrl+drag"},
    {"ActionMoveView", "Move the view", std::nullopt, "middle drag"},
};

constexpr Form1Command EditRows[] = {
    {"ActionUndoStroke", "Undo the last stroke", "Ctrl+Z", &TForm1::ActionUndoStrokeExecute},
};

// Zooming about the middle of the picture; the wheel zooms about the mouse.
constexpr Form1Command ViewRows[] = {
    {"ActionZoomIn", "Zoom in", "Ctrl++", &TForm1::ActionZoomInExecute, "Ctrl++, wheel up"},
    {"ActionZoomOut", "Zoom out", "Ctrl+-", &TForm1::ActionZoomOutExecute, "Ctrl+-, wheel down"},
    {"ActionShowWholeOcean", "Show the whole ocean", "Ctrl+0", &TForm1::ActionShowWholeOceanExecute},
};

constexpr Form1Command FileRows[] = {
    {"ActionOpenOcean", "Open an ocean...", "Ctrl+O", &TForm1::ActionOpenOceanExecute},
    {"ActionSaveOcean", "Save the ocean...", "Ctrl+S", &TForm1::ActionSaveOceanExecute},
    {"ActionSavePicture", "Save the picture as PNG...", "Ctrl+E", &TForm1::ActionSavePictureExecute},
    {"ActionRecord", "Record a GIF...", "Ctrl+R", &TForm1::ActionRecordExecute},
};

QString ChoiceName(const char* prefix, const SpeedChoice& choice)
{
    const QString word = QString::fromLatin1(choice.word.data(), static_cast<qsizetype>(choice.word.size()));
    return QString::fromLatin1(prefix) + (word == u"full" ? QStringLiteral("Full") : word);
}

}  // namespace

TAction& TForm1::AddAction(const QString& name, const QString& caption, const QString& key,
                           forms::TNotifyEvent handler, const QString& keyText)
{
    auto* action = new TAction(*this, caption, QKeySequence(key), keyText);
    action->setObjectName(name);
    action->OnExecute = std::move(handler);
    actions_[name] = action;
    contextMenu_->addAction(action);
    return *action;
}

void TForm1::AddCommands(std::span<const Form1Command> rows)
{
    for (const Form1Command& row : rows) {
        AddAction(
            QString::fromLatin1(row.name), QString::fromLatin1(row.caption), QString::fromLatin1(row.key),
            [this, handler = row.handler](TObject* sender) { (this->*handler)(sender); },
            QString::fromLatin1(row.keyText));
    }
}

// One checked choice of a group, kept in step with the setting it chooses.
void TForm1::AddChoices(const char* prefix, std::span<const SpeedChoice> choices,
                        std::int32_t RunSpeed::*setting)
{
    auto* group = new QActionGroup(this);
    for (const SpeedChoice& choice : choices) {
        TAction& action =
            AddAction(ChoiceName(prefix, choice), QString::fromLatin1(choice.caption),
                      QString::fromLatin1(choice.key), [this, setting, value = choice.value](TObject*) {
                          RunSpeed speed = speed_;
                          speed.*setting = value;
                          SetSpeed(speed);
                      });
        action.setCheckable(true);
        group->addAction(&action);
        choiceOf_[&action] = {setting, choice.value};
    }
}

void TForm1::MakeActions()
{
    contextMenu_ = std::make_unique<QMenu>();
    contextMenu_->setObjectName(QStringLiteral("MenuPicture"));
    AddAction(QStringLiteral("ActionCopySeed"), {}, QStringLiteral("Ctrl+Shift+C"),
              [this](TObject* sender) { ActionCopySeedExecute(sender); });
    AddAction(QStringLiteral("ActionCell"), {}, {}, {}).setEnabled(false);
    contextMenu_->addSeparator();
    AddChoices("ActionSpeed", PerSecondChoices, &RunSpeed::perSecond);
    contextMenu_->addSeparator();
    AddChoices("ActionPaintEvery", PaintEveryChoices, &RunSpeed::paintEvery);
    contextMenu_->addSeparator();
    AddDrawingChoices();
    AddCommands(EditRows);
    undoAction_ = ActionNamed(QStringLiteral("ActionUndoStroke"));
    contextMenu_->addSeparator();
    AddCommands(ViewRows);
    // Ctrl+= as well: on many keyboards "+" is Shift and "=".
    ActionNamed(QStringLiteral("ActionZoomIn"))
        ->setShortcuts({QKeySequence(QStringLiteral("Ctrl++")), QKeySequence(QStringLiteral("Ctrl+="))});
    contextMenu_->addSeparator();
    AddCommands(FileRows);
    contextMenu_->addSeparator();
    AddAction(
        QStringLiteral("ActionPopulations"), QStringLiteral("Populations"), {},
        [this](TObject*) { ShowPopulations(); }, QKeySequence(PopulationsKey).toString());
    CheckSpeedChoices();
    UpdateUndoAction();
    UpdateViewActions();
}

void TForm1::AddDrawingChoices()
{
    auto* kinds = new QActionGroup(this);
    for (const DrawingRow& row : DrawingRows) {
        TAction& action = AddAction(
            QString::fromLatin1(row.name), QString::fromLatin1(row.caption), {},
            [this, kind = row.kind](TObject*) {
                plainDragMoves_ = !kind;
                if (kind) drawingKind_ = *kind;
            },
            QString::fromLatin1(row.keyText));
        action.setCheckable(true);
        action.setChecked(row.kind == drawingKind_);
        kinds->addAction(&action);
    }
}

TAction* TForm1::ActionNamed(const QString& name) const
{
    const auto found = actions_.find(name);
    return found == actions_.end() ? nullptr : found->second;
}

void TForm1::CheckSpeedChoices()
{
    for (const auto& [action, choice] : choiceOf_) action->setChecked(speed_.*choice.first == choice.second);
}

void TForm1::UpdateUndoAction() { undoAction_->setEnabled(drawing_.CanUndo()); }

// Only an ocean larger than the picture is zoomed and moved. One that fits
// leaves a plain drag drawing what was last chosen.
void TForm1::UpdateViewActions()
{
    ActionNamed(QStringLiteral("ActionZoomIn"))->setEnabled(view_.CanZoomIn());
    ActionNamed(QStringLiteral("ActionZoomOut"))->setEnabled(!view_.Fitted());
    ActionNamed(QStringLiteral("ActionShowWholeOcean"))->setEnabled(!view_.Fitted());
    TAction* move = ActionNamed(QStringLiteral("ActionMoveView"));
    move->setEnabled(view_.Zoomable());
    if (view_.Zoomable() || !plainDragMoves_) return;
    plainDragMoves_ = false;
    for (const DrawingRow& row : DrawingRows) {
        if (row.kind == drawingKind_) ActionNamed(QString::fromLatin1(row.name))->setChecked(true);
    }
}

// The lines that say what the window stands at: the seed, and the cell the
// menu was opened on.
void TForm1::UpdateMenu(const std::optional<CellPlace>& cell)
{
    ActionNamed(QStringLiteral("ActionCopySeed"))->SetCaption(QStringLiteral("Copy seed %1").arg(seed_));
    TAction* cellLine = ActionNamed(QStringLiteral("ActionCell"));
    cellLine->setVisible(cell.has_value());
    if (cell) cellLine->SetCaption(QString::fromStdString(DescribeCell(world_, cell->x, cell->y)));
    ActionNamed(QStringLiteral("ActionRecord"))
        ->SetCaption(recording_ ? QStringLiteral("Stop recording (%1 frames)").arg(recording_->Frames() + 1)
                                : QStringLiteral("Record a GIF..."));
}

void TForm1::ActionCopySeedExecute(TObject*)
{
    QGuiApplication::clipboard()->setText(QString::number(seed_));
}

void TForm1::ActionZoomInExecute(TObject*)
{
    FollowOceanSize();
    if (view_.ZoomIn(PictureView::Area().center())) ViewChanged();
}

void TForm1::ActionZoomOutExecute(TObject*)
{
    FollowOceanSize();
    if (view_.ZoomOut(PictureView::Area().center())) ViewChanged();
}

void TForm1::ActionShowWholeOceanExecute(TObject*)
{
    FollowOceanSize();
    if (view_.Fit()) ViewChanged();
}

void TForm1::ActionUndoStrokeExecute(TObject*)
{
    const std::vector<CellPlace> restored = drawing_.UndoLastStroke(world_);
    PaintCells(restored);
}

}  // namespace pelik
