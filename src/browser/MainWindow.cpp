// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "MainWindow.h"

#include "AccessibleControls.h"
#include "Anchoring.h"
#include "CancelGesture.h"
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"
#include "ElidedLabel.h"
#include "LinkingStaticText.h"
#include "ListBox.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "StringTable.h"
#include "TableBuild.h"
#include "ThemeColors.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>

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
    // Before any control exists: a screen reader that is on asks for a control's description as
    // soon as its text is set, and keeps the first one it gets.
    InstallAccessibleControls();
    createControls();
    createVersionRange();
    createRebuildMachinery();
    mCancelGesture = new CancelGesture(this);
    connectControls();
    // Remove and Show wait for a selected file, from the start.
    UpdateControls();
    mTable = std::make_shared<StringTable>();
    mListTable = mTable;
}

MainWindow::~MainWindow()
{
    // A read under way ends here; its thread notices within a few milliseconds. The other jobs are
    // cancelled as they go, and end on their own.
    delete mBuild;
    if (instance() == this)
        instance() = nullptr;
    // The menu bar belongs to the application, which may open another window with it.
    if (sharedBar && menuWidget() == sharedBar)
        sharedBar->setParent(nullptr);
}

namespace {

int shortWorkLimit = 20000;

} // namespace

void MainWindow::SetShortWorkLimit(int items)
{
    shortWorkLimit = items;
}

int MainWindow::ShortWorkLimit()
{
    return shortWorkLimit;
}

bool MainWindow::isBusy() const
{
    return mRebuilding || mListJob->IsRunning() || mPaneJob->IsRunning() || mNamesJob->IsRunning()
        || mExportJob->IsRunning() || mCopyJob->IsRunning() || mFitJob->IsRunning();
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

// What the names line and the empty notes list say while no file is ticked: how to add one, in
// the words of the menu item that does it.
QString MainWindow::invitation() const
{
    if (boxInputItems && boxInputItems->ListCount() > 0)
        return tr("Tick an input file to show its notes");
    QString open = tr("Open Release Note File…");
    if (const QAction* item = MenuItem(QStringLiteral("itemOpen"))) {
        // The text as the menu shows it: without the mnemonic's marker ("&&" is an "&").
        const QString text = item->text();
        open.clear();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text.at(i) == u'&' && ++i == text.size())
                break;
            open += text.at(i);
        }
        if (open.endsWith(QStringLiteral("...")))
            open = open.chopped(3) + QChar(0x2026);
    }
    return tr("Drop release notes here, or File ▸ %1").arg(open);
}

// The controls at their design places, in creation order; coordinates in the window's content,
// or in the container for the controls of the two areas.
void MainWindow::createControls()
{
    mCanvas = new QWidget(this);
    mCanvas->setObjectName(QStringLiteral("MainWindowContent"));
    mCanvas->setAutoFillBackground(true);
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
    txtItemCount = place(new ElidedLabel(tr("row count"), areaOutput), 45, 254, 269, 13,
        Lock::LockLeft | Lock::LockRight | Lock::LockBottom);
    nubOutput = place(
        new Nub(areaOutput), OutputSplitterDesignLeft, 40, 10, 178, Lock::LockTop | Lock::LockRight | Lock::LockBottom);
    txtSelectedLabel = place(new ElidedLabel(tr("0 notes selected"), areaOutput), 592, 39, 205, 20, Lock::LockRight);
    ChasingArrowsSel = place(new ChasingArrows(areaOutput), 801, 37, 16, 16, Lock::LockRight);
    txtSelected
        = place(new QTextEdit(areaOutput), 592, 56, 225, 162, Lock::LockTop | Lock::LockRight | Lock::LockBottom);
    txtAppInfo = place(new ElidedLabel(areaOutput), 592, 239, 225, 13, Lock::LockRight | Lock::LockBottom);
    txtAppUrl = place(new LinkingStaticText(areaOutput), 592, 222, 225, 13, Lock::LockRight | Lock::LockBottom);

    timerSearch = new QTimer(this);
    timerSearch->setInterval(500);
    timerSearch->setSingleShot(true);

    btnShowInput = place(new DisclosureTriangle(mCanvas), 17, 14, 18, 18, none);
    txtInputItemsLabel = place(new ElidedLabel(tr("99 input files:"), mCanvas), 37, 13, 77, 20, none);
    ChasingArrowsFile = place(new ChasingArrows(mCanvas), 103, 16, 16, 16, none);
    txtInputItems = place(new ElidedLabel(invitation(), mCanvas), 126, 14, 532, 19, leftRight);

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

    nubInput->Constraint = QStringLiteral("V");
    nubOutput->Constraint = QStringLiteral("H");
    ChasingArrowsSel->hide();
    txtSelected->setReadOnly(true);
    txtSelected->setAcceptRichText(false);
    txtSelected->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSelected->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtAppInfo->setAlignment(Qt::AlignCenter);
    txtAppUrl->setAlignment(Qt::AlignCenter);

    btnShowInput->SetValue(true);
    ChasingArrowsFile->hide();
    QFont bold = txtInputItems->font();
    bold.setBold(true);
    bold.setItalic(true);
    txtInputItems->setFont(bold);
    txtInputItemsLabel->installEventFilter(this);

    fitCaptions();
    fitInputItemsLabel();
    applyFontScale();
    applyColors();
    txtAppInfo->setText(AppCopyright);
    txtAppUrl->setText(HomePageUrl);
    connect(txtAppUrl, &LinkingStaticText::Open, this, [this] { txtAppUrl->setText(HomePageUrl); });

    QSize size = mCanvas->size();
    if (sharedBar)
        size.rheight() += sharedBar->sizeHint().height();
    resize(size);
    placeOnFirstStart();
    setUpKeyboard();
    setUpAccessibility();
}

// The colours the window sets itself, from the palette: the design's white content and greys where
// they read, the scheme's own background and a readable grey where they would not.
void MainWindow::applyColors()
{
    const QPalette scheme = QApplication::palette(this);
    QPalette content = scheme;
    // The design's content is white: a light scheme shows it in its base colour. A dark scheme keeps
    // its window colour, against which its fields, lists and check boxes are drawn to stand out.
    if (!ThemeColors::IsDark(scheme)) {
        content.setColor(QPalette::Window, scheme.color(QPalette::Base));
        content.setColor(QPalette::WindowText, scheme.color(QPalette::Text));
    }
    mCanvas->setPalette(content);
    setTextColor(txtItemCount, ThemeColors::Secondary(content, QColor(0x66, 0x66, 0x66)));
    setTextColor(txtAppInfo, ThemeColors::Secondary(content, QColor(0x72, 0x72, 0x8C)));
    txtAppUrl->SetColorOrig(ThemeColors::Secondary(content, QColor(0x72, 0x72, 0x8C)));
    // The names line is grey only while it shows its invitation (italic); names are in text colour.
    if (txtInputItems->font().italic())
        setTextColor(txtInputItems, ThemeColors::Secondary(content, QColor(0x66, 0x66, 0x66)));
    boxContents->viewport()->update();
}

// Every control in reading order with Tab; the lists and the pane work from the keyboard.
void MainWindow::setUpKeyboard()
{
    const QList<QWidget*> order {btnShowInput, btnShowDupes, boxInputItems, btnDeleteInputItem, btnShowInputItem,
        nubInput, btnUseFilter, txtFilter, btnOk, btnAllWords, btnAnyWord, boxContents, nubOutput, txtSelected,
        txtAppUrl};
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order.at(i), order.at(i + 1));
    txtSelected->setFocusPolicy(Qt::StrongFocus);

    auto* find = new QShortcut(QKeySequence::Find, this);
    find->setObjectName(QStringLiteral("shortcutFind"));
    connect(find, &QShortcut::activated, this, [this] {
        txtFilter->setFocus(Qt::ShortcutFocusReason);
        txtFilter->selectAll();
    });
    txtFilter->installEventFilter(this);
    txtFilter->setClearButtonEnabled(true);
    for (QToolButton* clear : txtFilter->findChildren<QToolButton*>()) {
        clear->setAccessibleName(tr("Clear the filter"));
        clear->setToolTip(tr("Clear the filter"));
    }

    // Return on a note with a feedback ID opens its report, as a click on the ID does; while the
    // OK button shows, Return is its key, as everywhere in the window.
    connect(boxContents, &ListBox::KeyDown, this, [this](const QString& key, bool& handled) {
        const int row = boxContents->currentIndex().row();
        if (key == QString(QChar(13)) && !btnOk->isVisible() && row >= 0 && row < boxContents->ListCount()
            && !boxContents->Cell(row, NotesColumn(3)).trimmed().isEmpty()) {
            boxContents_CellClick(row, NotesColumn(3));
            handled = true;
        }
    });
    // Space ticks or unticks the selected files (the current one when none is selected).
    connect(boxInputItems, &ListBox::KeyDown, this, [this](const QString& key, bool& handled) {
        if (key != QStringLiteral(" "))
            return;
        QList<int> rows;
        for (int row = 0; row < boxInputItems->ListCount(); ++row) {
            if (boxInputItems->Selected(row))
                rows.append(row);
        }
        if (rows.isEmpty() && boxInputItems->currentIndex().isValid())
            rows.append(boxInputItems->currentIndex().row());
        if (rows.isEmpty())
            return;
        const bool check = !boxInputItems->CellCheck(rows.first(), 0);
        for (int row : rows)
            boxInputItems->SetCellCheck(row, 0, check);
        handled = true;
        InvalidateInputItems();
    });
}

// What a screen reader says of each control; the painted ones say what they are through
// InstallAccessibleControls.
void MainWindow::setUpAccessibility()
{
    struct Text
    {
        QWidget* control;
        const char* name;
        const char* description;
    };
    const Text texts[] = {
        {btnShowInput, QT_TR_NOOP("Show input files"), QT_TR_NOOP("Shows or hides the list of input files")},
        {txtInputItemsLabel, QT_TR_NOOP("Input file count"), nullptr},
        {txtInputItems, QT_TR_NOOP("Active files"), QT_TR_NOOP("The names of the files whose notes are shown")},
        {btnShowDupes, nullptr, QT_TR_NOOP("Shows a note again in each later release that repeats it")},
        {boxInputItems, QT_TR_NOOP("Input files"),
            QT_TR_NOOP("Release-note files; ticked files take part. Space ticks, Delete removes")},
        {btnDeleteInputItem, nullptr, QT_TR_NOOP("Removes the selected files from the list")},
        {btnShowInputItem, nullptr, QT_TR_NOOP("Shows the selected files in the file manager")},
        {nubInput, QT_TR_NOOP("Input list splitter"), QT_TR_NOOP("Arrow keys move the divider up or down")},
        {btnUseFilter, nullptr, QT_TR_NOOP("Narrows the notes to those holding the words")},
        {txtFilter, QT_TR_NOOP("Filter words"), QT_TR_NOOP("Words the notes must hold; Escape clears")},
        {btnOk, nullptr, QT_TR_NOOP("Applies the filter")},
        {boxContents, QT_TR_NOOP("Notes"), QT_TR_NOOP("Return opens the feedback report of the current note")},
        {txtItemCount, QT_TR_NOOP("Note count"), nullptr},
        {nubOutput, QT_TR_NOOP("Notes pane splitter"), QT_TR_NOOP("Arrow keys move the divider left or right")},
        {txtSelectedLabel, QT_TR_NOOP("Selected note count"), nullptr},
        {txtSelected, QT_TR_NOOP("Selected notes"), QT_TR_NOOP("The full text of the selected notes")},
        {txtAppInfo, QT_TR_NOOP("Credits"), nullptr},
        {txtAppUrl, QT_TR_NOOP("Home page"), QT_TR_NOOP("Opens the program's home page in the browser")},
        {ChasingArrowsFile, QT_TR_NOOP("Reading files"), nullptr},
        {ChasingArrowsFilter, QT_TR_NOOP("Filtering"), nullptr},
        {ChasingArrowsSel, QT_TR_NOOP("Showing selected notes"), nullptr},
    };
    for (const Text& text : texts) {
        if (text.name)
            text.control->setAccessibleName(tr(text.name));
        if (text.description)
            text.control->setAccessibleDescription(tr(text.description));
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (!mCanvas)
        return;
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        applyFontScale();
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange
        || event->type() == QEvent::StyleChange || event->type() == QEvent::ThemeChange)
        applyColors();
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
    const int allLeft = widen(btnAllWords, anyLeft - ScaledX(13));
    const int okRight = std::min(btnOk->geometry().right() + 1, allLeft - ScaledX(18));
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
    // A wider "Filter on:" pushes its busy indicator and the start of the field to the right.
    const int arrowsLeft = std::max(ChasingArrowsFilter->x(), btnUseFilter->geometry().right() + 1 + ScaledX(2));
    if (arrowsLeft != ChasingArrowsFilter->x()) {
        ChasingArrowsFilter->move(arrowsLeft, ChasingArrowsFilter->y());
        Anchoring::SetLocks(ChasingArrowsFilter, Anchoring::LocksOf(ChasingArrowsFilter));
    }
    const QRect field = Anchoring::Intended(txtFilter);
    const int fieldLeft = std::max(field.left(), ChasingArrowsFilter->geometry().right() + 1 + ScaledX(4));
    if (fieldLeft != field.left())
        Anchoring::SetGeometry(txtFilter, QRect(fieldLeft, field.top(), field.right() + 1 - fieldLeft, field.height()));
}

void MainWindow::connectControls()
{
    connect(boxInputItems, &ListBox::Change, this, &MainWindow::UpdateControls);
    // A double click on a folder's row says why each of its files that was not read was not.
    connect(boxInputItems, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            showWhyFolderFilesNotRead(index.row());
    });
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
    // Feedback IDs are links (underlined, see ProcessFilter) in the scheme's link colour; on a
    // selected row they keep the selection's text colour, which reads on it.
    connect(
        boxContents, &ListBox::CellTextPaint, this, [this](QPainter* g, int row, int column, int, int, bool& handled) {
            if (column == NotesColumn(3) && !boxContents->Selected(row))
                g->setPen(ThemeColors::Link(boxContents->palette()));
            handled = false;
        });
    connect(this, &MainWindow::TableShown, this, &MainWindow::fitColumnsToContent);
    connect(boxContents->header(), &QHeaderView::sectionResized, this, [this](int column) {
        // A width the user drags is theirs: the columns are no longer fitted to what they hold.
        if (!mSettingColumnWidths && column < NotesColumn(5) && (QGuiApplication::mouseButtons() & Qt::LeftButton))
            mUserColumnWidths = true;
    });
    connect(boxContents, &ListBox::CellClick, this, [this](int row, int column, int, int, bool& handled) {
        boxContents_CellClick(row, column);
        handled = false;
    });
    connect(boxContents, &ListBox::Change, this, [this] {
        if (!SuppressSelectionUpdate)
            UpdateSelectedContent();
    });
    // The window orders the notes itself, off the GUI thread when they are many.
    connect(boxContents, &ListBox::HeaderPressed, this, [this](int column, bool& handled) {
        handled = true;
        boxContents_HeaderPressed(column);
    });
    connect(mCancelGesture, &CancelGesture::Requested, this, &MainWindow::cancelRequested);
    boxContents->viewport()->installEventFilter(this);

    connect(nubInput, &Nub::GetBounds, this, &MainWindow::nubInput_GetBounds, Qt::DirectConnection);
    connect(nubOutput, &Nub::GetBounds, this, &MainWindow::nubOutput_GetBounds, Qt::DirectConnection);
    connect(nubInput, &Nub::Dragged, this, &MainWindow::UpdateLayout);
    connect(nubOutput, &Nub::Dragged, this, &MainWindow::UpdateLayout);
    connect(btnShowInput, &DisclosureTriangle::Action, this, &MainWindow::UpdateLayout);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A cell of the notes list that shows its text in part has the whole of it in a tooltip.
    if (event->type() == QEvent::ToolTip && boxContents && watched == boxContents->viewport()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = boxContents->indexAt(help->pos());
        if (index.isValid()) {
            const QString text = boxContents->Cell(index.row(), index.column());
            const int room = boxContents->visualRect(index).width();
            const QFontMetrics metrics(boxContents->font());
            if (!text.isEmpty() && metrics.horizontalAdvance(text) + metrics.horizontalAdvance(u' ') > room) {
                QToolTip::showText(help->globalPos(), text.size() > 2000 ? text.left(2000) + u'…' : text,
                    boxContents->viewport(), boxContents->visualRect(index));
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    // A click on the count label opens or closes the input area, as the triangle does.
    if (watched == txtInputItemsLabel) {
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            btnShowInput->SetValue(!btnShowInput->Value());
            return true;
        }
    }
    // Escape in the filter field clears it (once it is empty, Escape goes on as before).
    if (watched == txtFilter && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && !txtFilter->text().isEmpty()) {
            txtFilter->clear();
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
