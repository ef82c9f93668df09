// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MainWindow.h"

#include "Anchoring.h"
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "StringTable.h"
#include "TableBuild.h"

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using Lock = Anchoring::Lock;

QString MainWindow::AppCopyright;
QString MainWindow::HomePageUrl;

namespace {

QPointer<MenuDispatch> sharedDispatch;
QPointer<QMenuBar> sharedBar;

QPointer<MainWindow>& instance()
{
    static QPointer<MainWindow> window;
    return window;
}

// Places a control at its design rectangle, given in the coordinates of its container.
template<typename T> T* place(T* control, int left, int top, int width, int height, Anchoring::Locks locks)
{
    control->setGeometry(left, top, width, height);
    Anchoring::SetLocks(control, locks);
    return control;
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(QStringLiteral("{AppName}"));
    setAcceptDrops(true);
    mMenu = sharedDispatch;
    if (sharedBar)
        setMenuBar(sharedBar);
    createControls();
    createRebuildMachinery();
    connectControls();
    mTable = std::make_shared<StringTable>();
}

MainWindow::~MainWindow()
{
    // A read under way ends here; its thread notices within a few milliseconds.
    delete mBuild;
    if (instance() == this)
        instance() = nullptr;
    // The menu bar belongs to the application, which may open another window with it.
    if (sharedBar && menuWidget() == sharedBar)
        sharedBar->setParent(nullptr);
}

MainWindow* MainWindow::Existing()
{
    return instance();
}

MainWindow* MainWindow::Instance()
{
    if (!instance()) {
        auto* window = new MainWindow;
        instance() = window;
        window->Open();
    }
    return instance();
}

void MainWindow::SetSharedMenu(MenuDispatch* dispatch, QMenuBar* bar)
{
    sharedDispatch = dispatch;
    sharedBar = bar;
}

QAction* MainWindow::MenuItem(const QString& name) const
{
    return mMenu ? mMenu->Item(name) : nullptr;
}

// The controls at their design places, in creation order; coordinates in the window's content,
// or in the container for the controls of the two areas.
void MainWindow::createControls()
{
    mCanvas = new QWidget(this);
    mCanvas->setObjectName(QStringLiteral("MainWindowContent"));
    mCanvas->setAutoFillBackground(true);
    QPalette white = mCanvas->palette();
    white.setColor(QPalette::Window, Qt::white);
    mCanvas->setPalette(white);
    setCentralWidget(mCanvas);
    // Files dropped anywhere on the window land on its content.
    mCanvas->setAcceptDrops(true);
    mCanvas->installEventFilter(this);
    mCanvas->resize(806, 404);

    const Anchoring::Locks none;
    const Anchoring::Locks leftRight = Lock::LockLeft | Lock::LockRight;
    const Anchoring::Locks all = Lock::LockAll;

    areaInput = place(new QWidget(mCanvas), -23, 39, 846, 95, leftRight);
    boxInputItems = place(new ListBox(areaInput), 149, 0, 663, 83, all);
    btnDeleteInputItem = place(new QPushButton(tr("Remove"), areaInput), 60, 18, 69, 20, none);
    btnShowInputItem = place(new QPushButton(tr("Show"), areaInput), 60, 50, 69, 20, none);
    nubInput = place(new Nub(areaInput), 40, 85, 772, 10, leftRight);

    areaOutput = place(new QWidget(mCanvas), -28, 134, 851, 270, all);
    btnUseFilter = place(new QCheckBox(tr("Filter on:"), areaOutput), 45, 4, 75, 20, none);
    ChasingArrowsFilter = place(new ChasingArrows(areaOutput), 131, 6, 16, 16, none);
    txtFilter = place(new QLineEdit(areaOutput), 154, 5, 496, 18, leftRight);
    btnOk = place(new QPushButton(tr("OK"), areaOutput), 616, 21, 34, 18, Lock::LockRight);
    btnAllWords = place(new QRadioButton(tr("All words"), areaOutput), 668, 4, 70, 20, Lock::LockRight);
    btnAnyWord = place(new QRadioButton(tr("Any word"), areaOutput), 751, 4, 72, 20, Lock::LockRight);
    boxContents = place(new ListBox(areaOutput), 45, 40, 533, 212, all);
    txtItemCount = place(
        new QLabel(tr("row count"), areaOutput), 45, 254, 269, 13, Lock::LockLeft | Lock::LockRight | Lock::LockBottom);
    nubOutput = place(new Nub(areaOutput), 582, 40, 10, 178, Lock::LockTop | Lock::LockRight | Lock::LockBottom);
    txtSelectedLabel = place(new QLabel(tr("0 notes selected"), areaOutput), 592, 39, 205, 20, Lock::LockRight);
    ChasingArrowsSel = place(new ChasingArrows(areaOutput), 801, 37, 16, 16, Lock::LockRight);
    txtSelected
        = place(new QTextEdit(areaOutput), 592, 56, 225, 162, Lock::LockTop | Lock::LockRight | Lock::LockBottom);
    txtAppInfo = place(new QLabel(areaOutput), 592, 239, 225, 13, Lock::LockRight | Lock::LockBottom);
    txtAppUrl = place(new LinkingStaticText(areaOutput), 592, 222, 225, 13, Lock::LockRight | Lock::LockBottom);

    timerSearch = new QTimer(this);
    timerSearch->setInterval(500);
    timerSearch->setSingleShot(true);

    btnShowInput = place(new DisclosureTriangle(mCanvas), 17, 14, 18, 18, none);
    txtInputItemsLabel = place(new QLabel(tr("99 input files:"), mCanvas), 37, 13, 77, 20, none);
    ChasingArrowsFile = place(new ChasingArrows(mCanvas), 103, 16, 16, 16, none);
    txtInputItems = place(new QLabel(tr("[Drag one or more REALbasic release note files to this window]"), mCanvas),
        126, 14, 532, 19, leftRight);

    timerInvalidateInputItems = new QTimer(this);
    timerInvalidateInputItems->setInterval(1);
    timerInvalidateInputItems->setSingleShot(true);

    btnShowDupes = place(new QCheckBox(tr("Show duplicate notes"), mCanvas), 660, 12, 134, 20, Lock::LockRight);

    // Names, so that the controls can be found as the rest of the program knows them.
    const std::pair<QObject*, const char*> names[] = {{areaInput, "areaInput"}, {boxInputItems, "boxInputItems"},
        {btnDeleteInputItem, "btnDeleteInputItem"}, {btnShowInputItem, "btnShowInputItem"}, {nubInput, "nubInput"},
        {areaOutput, "areaOutput"}, {btnUseFilter, "btnUseFilter"}, {ChasingArrowsFilter, "ChasingArrowsFilter"},
        {txtFilter, "txtFilter"}, {btnOk, "btnOk"}, {btnAllWords, "btnAllWords"}, {btnAnyWord, "btnAnyWord"},
        {boxContents, "boxContents"}, {txtItemCount, "txtItemCount"}, {nubOutput, "nubOutput"},
        {txtSelectedLabel, "txtSelectedLabel"}, {ChasingArrowsSel, "ChasingArrowsSel"}, {txtSelected, "txtSelected"},
        {txtAppInfo, "txtAppInfo"}, {txtAppUrl, "txtAppUrl"}, {timerSearch, "timerSearch"},
        {btnShowInput, "btnShowInput"}, {txtInputItemsLabel, "txtInputItemsLabel"},
        {ChasingArrowsFile, "ChasingArrowsFile"}, {txtInputItems, "txtInputItems"},
        {timerInvalidateInputItems, "timerInvalidateInputItems"}, {btnShowDupes, "btnShowDupes"}};
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));

    // Design settings of the controls.
    boxInputItems->SetColumnCount(2);
    boxInputItems->SetHeading(0, tr("Use"));
    boxInputItems->SetHeading(1, tr("File"));
    boxInputItems->SetColumnWidths(QStringLiteral("32"));
    boxInputItems->SetHasHeading(true);
    boxInputItems->SetMultipleSelection(true);
    boxInputItems->SetEnableDragReorder(true);
    boxInputItems->SetColumnType(0, ListBox::TypeCheckbox);

    btnUseFilter->setChecked(true);
    ChasingArrowsFilter->hide();
    btnOk->setDefault(true);
    btnOk->setAutoDefault(true);
    btnOk->hide();
    btnAllWords->setChecked(true);

    boxContents->SetColumnCount(6);
    const QStringList headings {tr("Version"), tr("Type"), tr("Misc"), tr("Feedback"), tr("Case/Topic"), tr("Note")};
    for (int c = 0; c < 6; ++c)
        boxContents->SetHeading(c, headings.at(c));
    boxContents->SetColumnWidths(QStringLiteral("60,40,40,65,80,*"));
    boxContents->SetHasHeading(true);
    boxContents->SetMultipleSelection(true);

    setTextColor(txtItemCount, QColor(0x66, 0x66, 0x66));
    nubInput->Constraint = QStringLiteral("V");
    nubOutput->Constraint = QStringLiteral("H");
    ChasingArrowsSel->hide();
    txtSelected->setReadOnly(true);
    txtSelected->setAcceptRichText(false);
    txtSelected->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSelected->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtAppInfo->setAlignment(Qt::AlignCenter);
    setTextColor(txtAppInfo, QColor(0x72, 0x72, 0x8C));
    txtAppUrl->setAlignment(Qt::AlignCenter);
    txtAppUrl->SetTextColor(QColor(0x72, 0x72, 0x8C));

    btnShowInput->SetValue(true);
    ChasingArrowsFile->hide();
    QFont bold = txtInputItems->font();
    bold.setBold(true);
    bold.setItalic(true);
    txtInputItems->setFont(bold);
    setTextColor(txtInputItems, QColor(0x66, 0x66, 0x66));
    txtInputItemsLabel->installEventFilter(this);

    // The design is drawn for small text: controls keep their design heights.
    QFont small = QApplication::font();
    small.setPointSizeF(std::min<qreal>(small.pointSizeF() > 0 ? small.pointSizeF() : 9, 9));
    for (QWidget* w : mCanvas->findChildren<QWidget*>()) {
        if (w != txtSelected && w != boxContents && w != boxInputItems) {
            QFont f = w->font();
            f.setPointSizeF(small.pointSizeF());
            w->setFont(f);
        }
    }
    fitCaptions();
    txtAppInfo->setText(AppCopyright);
    txtAppUrl->setText(HomePageUrl);
    connect(txtAppUrl, &LinkingStaticText::Open, this, [this] { txtAppUrl->setText(HomePageUrl); });

    QSize size(806, 404);
    if (sharedBar)
        size.rheight() += sharedBar->sizeHint().height();
    resize(size);
}

// Captions are measured in this desktop's font: where one needs more room than its design width,
// its control grows to the left, and the controls to its left move along, so that every caption
// shows whole while the right edges stay where they were designed.
void MainWindow::fitCaptions()
{
    auto widen = [](QWidget* control, int rightEdge) {
        const int width = std::max(control->width(), control->sizeHint().width());
        control->setGeometry(rightEdge - width, control->y(), width, control->height());
        Anchoring::SetLocks(control, Anchoring::LocksOf(control));
        return rightEdge - width;
    };
    const int anyLeft = widen(btnAnyWord, btnAnyWord->geometry().right() + 1);
    const int allLeft = widen(btnAllWords, anyLeft - 13);
    const int okRight = std::min(btnOk->geometry().right() + 1, allLeft - 18);
    btnOk->move(okRight - btnOk->width(), btnOk->y());
    Anchoring::SetLocks(btnOk, Anchoring::LocksOf(btnOk));
    // The names line ends where the duplicates check box begins, as drawn.
    const int namesGap = btnShowDupes->x() - (txtInputItems->geometry().right() + 1);
    const int dupesLeft = widen(btnShowDupes, btnShowDupes->geometry().right() + 1);
    if (txtInputItems->geometry().right() + 1 > dupesLeft - namesGap) {
        txtInputItems->resize(dupesLeft - namesGap - txtInputItems->x(), txtInputItems->height());
        Anchoring::SetLocks(txtInputItems, Anchoring::LocksOf(txtInputItems));
    }
    for (QWidget* control : {static_cast<QWidget*>(btnUseFilter), static_cast<QWidget*>(btnDeleteInputItem),
             static_cast<QWidget*>(btnShowInputItem)}) {
        if (control->sizeHint().width() > control->width()) {
            control->resize(control->sizeHint().width(), control->height());
            Anchoring::SetLocks(control, Anchoring::LocksOf(control));
        }
    }
}

void MainWindow::connectControls()
{
    connect(boxInputItems, &ListBox::Change, this, &MainWindow::UpdateControls);
    connect(boxInputItems, &ListBox::CellAction, this, [this](int row, int column) {
        MiscHelpers::IgnoreUnusedParameter(row, column);
        InvalidateInputItems();
    });
    connect(boxInputItems, &ListBox::KeyDown, this, [this](const QString& key, bool& handled) {
        if (key == QString(QChar(8)) || key == QString(QChar(127))) {
            // The button's action runs even while the button is disabled (nothing selected).
            btnDeleteInputItem_Action();
            handled = true;
        }
    });
    connect(boxInputItems, &ListBox::HeaderPressed, this, [](int, bool& handled) { handled = true; });
    connect(boxInputItems, &ListBox::DragReorderRows, this, [this](int, int, bool& handled) {
        timerInvalidateInputItems->start();
        handled = false;
    });
    connect(timerInvalidateInputItems, &QTimer::timeout, this, &MainWindow::InvalidateInputItems);
    connect(btnDeleteInputItem, &QPushButton::clicked, this, &MainWindow::btnDeleteInputItem_Action);
    connect(btnShowInputItem, &QPushButton::clicked, this, &MainWindow::btnShowInputItem_Action);
    connect(btnShowDupes, &QCheckBox::toggled, this, [this] { ProcessInputItems(); });

    connect(txtFilter, &QLineEdit::textChanged, this, [this] { UpdateFilter(); });
    connect(btnUseFilter, &QCheckBox::toggled, this, &MainWindow::InvalidateFilter);
    connect(btnOk, &QPushButton::clicked, this, &MainWindow::InvalidateFilter);
    connect(btnAllWords, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            InvalidateFilter();
    });
    connect(btnAnyWord, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            InvalidateFilter();
    });
    connect(timerSearch, &QTimer::timeout, this, &MainWindow::ProcessFilter);
    // Feedback IDs are links: blue (and underlined, see ProcessFilter).
    connect(boxContents, &ListBox::CellTextPaint, this, [](QPainter* g, int, int column, int, int, bool& handled) {
        if (column == 3)
            g->setPen(QColor(0x00, 0x00, 0xFF));
        handled = false;
    });
    connect(boxContents, &ListBox::CellClick, this, [this](int row, int column, int, int, bool& handled) {
        boxContents_CellClick(row, column);
        handled = false;
    });
    connect(boxContents, &ListBox::Change, this, [this] {
        if (!SuppressSelectionUpdate)
            UpdateSelectedContent();
    });

    connect(nubInput, &Nub::GetBounds, this, &MainWindow::nubInput_GetBounds, Qt::DirectConnection);
    connect(nubOutput, &Nub::GetBounds, this, &MainWindow::nubOutput_GetBounds, Qt::DirectConnection);
    connect(nubInput, &Nub::Dragged, this, &MainWindow::UpdateLayout);
    connect(nubOutput, &Nub::Dragged, this, &MainWindow::UpdateLayout);
    connect(btnShowInput, &DisclosureTriangle::Action, this, &MainWindow::UpdateLayout);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A click on the count label opens or closes the input area, as the triangle does.
    if (watched == txtInputItemsLabel) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            btnShowInput->SetValue(!btnShowInput->Value());
            return true;
        }
    }
    if (watched == mCanvas) {
        // OK is the window's default button: Return presses it from every control that leaves the
        // key to its container (the filter field, the lists, the check boxes and the pane do).
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && btnOk->isVisible() && btnOk->isEnabled()) {
                btnOk->click();
                return true;
            }
        }
        // The content's anchored controls have followed the new size by now (their filter runs
        // first); the layout rules come after them.
        if (event->type() == QEvent::Resize && mOpened)
            UpdateLayout();
        if (event->type() == QEvent::DragEnter) {
            dragEnterEvent(static_cast<QDragEnterEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::DragMove) {
            event->accept();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            dropEvent(static_cast<QDropEvent*>(event));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
