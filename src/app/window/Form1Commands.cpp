// The main window's commands, one row each: where the command is in the
// menus, what it says, its keys, what it runs and when it can run. The
// menus, the connections and the enabling are made from this table.

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>
#include <QGroupBox>
#include <QListWidget>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "app/window/TForm1.h"
#include "app/window/TImageView.h"

namespace o2t {

namespace {

QKeySequence Keys(QKeyCombination key)
{
    return QKeySequence(key);
}

} // namespace

// Built once, on the first call. The rows hold pointers to members, not actions, so the table can
// be read before the actions exist. Rows stand in menu order. A null last column means the command
// can run whenever the window is not busy; a function there adds its own condition. The texts are
// only marked here and translated when the actions are made.
const std::vector<TForm1::TCommand>& TForm1::Commands()
{
    using M = TCommandMenu;
    // clang-format off
    static const std::vector<TCommand> commands = {
        // action          name            menu     separator before  text
        {&TForm1::O1,           "O1",           M::File, false, QT_TRANSLATE_NOOP("o2t::TForm1", "&Open..."),
         {Keys(Qt::CTRL | Qt::Key_O)}, &TForm1::O1Click, nullptr},
        {&TForm1::S1,           "S1",           M::File, false, QT_TRANSLATE_NOOP("o2t::TForm1", "&Save..."),
         {Keys(Qt::CTRL | Qt::Key_S)}, &TForm1::S1Click, nullptr},
        {&TForm1::BatchConvert, "BatchConvert", M::File, true,  QT_TRANSLATE_NOOP("o2t::TForm1", "Convert a &Batch..."),
         {Keys(Qt::CTRL | Qt::Key_B)}, &TForm1::BatchConvertClick, nullptr},
        {&TForm1::OpenOutputFolder, "OpenOutputFolder", M::File, true,
         QT_TRANSLATE_NOOP("o2t::TForm1", "Open Output &Folder"), {}, &TForm1::OpenOutputFolderClick,
         &TForm1::HasOutputFolder},
        {&TForm1::Exit,         "Exit",         M::File, true,  QT_TRANSLATE_NOOP("o2t::TForm1", "E&xit"),
         {Keys(Qt::CTRL | Qt::Key_Q)}, &TForm1::ExitClick, &TForm1::Always},
        // "=" is "+" without Shift on most keyboards; both enlarge.
        {&TForm1::ZoomIn,       "ZoomIn",       M::View, false, QT_TRANSLATE_NOOP("o2t::TForm1", "Zoom &In"),
         {Keys(Qt::CTRL | Qt::Key_Equal), Keys(Qt::CTRL | Qt::Key_Plus)}, &TForm1::ZoomInClick, &TForm1::CanZoomIn},
        {&TForm1::ZoomOut,      "ZoomOut",      M::View, false, QT_TRANSLATE_NOOP("o2t::TForm1", "Zoom &Out"),
         {Keys(Qt::CTRL | Qt::Key_Minus)}, &TForm1::ZoomOutClick, &TForm1::CanZoomOut},
        {&TForm1::ActualSize,   "ActualSize",   M::View, false, QT_TRANSLATE_NOOP("o2t::TForm1", "&Actual Size"),
         {Keys(Qt::CTRL | Qt::Key_0)}, &TForm1::ActualSizeClick, nullptr},
        {&TForm1::FitToWindow,  "FitToWindow",  M::View, false, QT_TRANSLATE_NOOP("o2t::TForm1", "&Fit to Window"),
         {Keys(Qt::CTRL | Qt::Key_9)}, &TForm1::FitToWindowClick, nullptr},
        {&TForm1::ShowReport,   "ShowReport",   M::View, true,  QT_TRANSLATE_NOOP("o2t::TForm1", "Conversion &Report"),
         {}, &TForm1::ShowReportClick, nullptr},
        {&TForm1::LiveReload,   "LiveReload",   M::View, true,  QT_TRANSLATE_NOOP("o2t::TForm1", "Reload on &Changes"),
         {}, &TForm1::LiveReloadClick, nullptr},
        // The state tabs from anywhere in the window, as in tabbed windows.
        // One sequence each: X11 delivers Ctrl+Shift+Tab as several
        // candidate keys (Ctrl+Shift+Tab, Ctrl+Backtab, ...), and two
        // shortcuts matching one press make Qt run neither.
        {&TForm1::NextTab,      "NextTab",      M::None, false, nullptr,
         {Keys(Qt::CTRL | Qt::Key_Tab)}, &TForm1::NextTabClick, nullptr},
        {&TForm1::PreviousTab,  "PreviousTab",  M::None, false, nullptr,
         {Keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}, &TForm1::PreviousTabClick, nullptr},
        {&TForm1::AboutA1,      "AboutA1",      M::Bar,  false, QT_TRANSLATE_NOOP("o2t::TForm1", "&About"),
         {}, &TForm1::AboutA1Click, nullptr},
    };
    // clang-format on
    return commands;
}

// Runs before RefreshCommands, which goes through the action of every row and both submenus made
// here.
void TForm1::CreateCommands()
{
    F1 = menuBar()->addMenu(tr("&File"));
    F1->setObjectName("F1");
    ViewMenu = menuBar()->addMenu(tr("&View"));
    ViewMenu->setObjectName("ViewMenu");
    for (const TCommand& command : Commands()) {
        auto* action = new QAction(command.Text ? tr(command.Text) : QString(), this);
        action->setObjectName(command.Name);
        action->setShortcuts(command.Keys);
        // Rows of the menu bar and rows without a menu both get null here, so their separator flag
        // has no effect.
        QMenu* menu = command.Menu == TCommandMenu::File ? F1 : command.Menu == TCommandMenu::View ? ViewMenu : nullptr;
        if (menu && command.SeparatorBefore) menu->addSeparator();
        // A command outside the menus is added to the window itself, since a shortcut works only
        // for an action that belongs to some widget.
        if (menu)
            menu->addAction(action);
        else if (command.Menu == TCommandMenu::Bar)
            menuBar()->addAction(action);
        else
            addAction(action);
        // Fills the member the row names; the lines after the loop and RefreshCommands use these
        // members.
        this->*command.Action = action;
        connect(action, &QAction::triggered, this, command.Handler);
    }
    // On macOS the role moves this entry to the application menu.
    Exit->setMenuRole(QAction::QuitRole);
    LiveReload->setCheckable(true);
    LiveReload->setToolTip(tr("Open the skin again when its files change on disk"));

    // The submenus: the recent skins after Open, the zoom factors after Fit.
    RecentMenu = new QMenu(tr("Open &Recent"), F1);
    RecentMenu->setObjectName("RecentMenu");
    F1->insertMenu(S1, RecentMenu);
    ClearRecent = new QAction(tr("&Clear Menu"), this);
    ClearRecent->setObjectName("ClearRecent");
    ZoomMenu = new QMenu(tr("&Zoom"), ViewMenu);
    ZoomMenu->setObjectName("ZoomMenu");
    const QList<QAction*> view = ViewMenu->actions();
    // The submenu goes before whatever follows Fit to Window, here a separator. Were Fit the last
    // entry, value() would give null and the submenu would go at the end.
    ViewMenu->insertMenu(view.value(view.indexOf(FitToWindow) + 1), ZoomMenu);
    auto* factors = new QActionGroup(this);
    for (int factor = 1; factor <= TImageView::kMaxZoom; ++factor) {
        QAction* action = ZoomMenu->addAction(tr("%1×").arg(factor));
        action->setObjectName(QString("Zoom%1").arg(factor));
        action->setCheckable(true);
        action->setChecked(factor == 1);
        factors->addAction(action);
        ZoomFactors.push_back(action);
        // The signal comes from a user's choice, not from setChecked, so updating the check marks
        // does not call SetZoom again. The factor is captured by value because the loop variable
        // is gone by then.
        connect(action, &QAction::triggered, this, [this, factor] { SetZoom(factor); });
    }
}

void TForm1::RefreshCommands()
{
    const bool idle = !busy_;
    // Exit is recognised by comparing its pointer with Always, so it stays enabled while busy. The
    // other rows need an idle window first, and their own condition is not called while busy.
    for (const TCommand& command : Commands())
        (this->*command.Action)
            ->setEnabled(command.Enabled == &TForm1::Always ||
                         (idle && (!command.Enabled || (this->*command.Enabled)())));
    ZoomMenu->setEnabled(idle);
    RecentMenu->setEnabled(idle && !RecentSkins().isEmpty());
    // The controls that act on the session; the pictures stay and scroll.
    for (QWidget* control : std::initializer_list<QWidget*>{ListBox1, GroupBox1, GroupBox2, GroupBox3, GroupBox4,
                                                            Tab1->tabBar(), OpenFolderButton, ReportButton})
        control->setEnabled(idle);
}

// Goes through closeEvent, which can still keep the window open while a batch runs.
void TForm1::ExitClick()
{
    close();
}

// The upper limit is kept by CanZoomIn: a disabled action does not answer its shortcut either.
void TForm1::ZoomInClick()
{
    SetZoom(zoom_ + 1);
}

void TForm1::ZoomOutClick()
{
    SetZoom(zoom_ - 1);
}

void TForm1::ActualSizeClick()
{
    SetZoom(1);
}

void TForm1::FitToWindowClick()
{
    SetZoom(FittingZoom());
}

// Qt flips a checkable action before it emits triggered, so isChecked() is already the new state.
void TForm1::LiveReloadClick()
{
    SetLiveReload(LiveReload->isChecked());
}

// The remainder wraps the last tab to the first: with three tabs, index 2 gives 3 % 3 = 0.
void TForm1::NextTabClick()
{
    Tab1->setCurrentIndex((Tab1->currentIndex() + 1) % Tab1->count());
}

// The count is added first because % keeps a negative sign in C++: from index 0 of three, (0 + 3 -
// 1) % 3 = 2, where -1 % 3 would be -1.
void TForm1::PreviousTabClick()
{
    Tab1->setCurrentIndex((Tab1->currentIndex() + Tab1->count() - 1) % Tab1->count());
}

// Serves as a mark: RefreshCommands compares pointers with it and does not call it.
bool TForm1::Always() const
{
    return true;
}

// Asked only when RefreshCommands runs, so a new output folder shows in the menu after the next
// run.
bool TForm1::HasOutputFolder() const
{
    return !LastOutputFolder().isEmpty();
}

bool TForm1::CanZoomIn() const
{
    return zoom_ < TImageView::kMaxZoom;
}

bool TForm1::CanZoomOut() const
{
    return zoom_ > 1;
}

} // namespace o2t
