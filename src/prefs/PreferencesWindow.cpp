// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#include "PreferencesWindow.h"

#include "ColorButton.h"
#include "FontScale.h"
#include "ListBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesTarget.h"
#include "Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QStyle>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const QString KeyLiveFilter = QStringLiteral("liveFilter");
const QString KeyShowInputItemPaths = QStringLiteral("showInputItemPaths");
const QString KeyPartialPathMatch = QStringLiteral("PartialPathMatch");
const QString KeyFeedbackUrl = QStringLiteral("FeedbackUrl");
const QString KeyFoundTextColor = QStringLiteral("foundTextColor");
const QString KeyFoundTextInColor = QStringLiteral("foundTextInColor");
const QString KeyFoundTextInBold = QStringLiteral("foundTextInBold");
const QString KeyCustomTextSize = QStringLiteral("customTextSize");
const QString KeyTextSize = QStringLiteral("textSize");
const QString KeyCustomRowHeight = QStringLiteral("customRowHeight");
const QString KeyRowHeight = QStringLiteral("rowHeight");
const QString KeyShowFullNote = QStringLiteral("showFullNote");
const QString KeyShowColumnPrefix = QStringLiteral("Show");

// Where the first column check box and "Full Note" are laid out; Init places them from there.
const QRect ShowColumnDesign(47, 340, 100, 16);
const QRect ShowFullNoteDesign(47, 407, 100, 16);
const QSize WindowDesignSize(438, 443);
// Where the separators, the address field and the sliders' numbers end: the right margin.
constexpr int DesignRight = 403;
const QString ShowColumnDesignCaption = QStringLiteral("FieldName");

// A caption in bold: only the weight is set, so that the text keeps the window's font and size.
QFont boldFont()
{
    QFont font;
    font.setBold(true);
    return font;
}

template<typename Control> Control* place(Control* control, const char* name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

QLabel* newLabel(QWidget* parent, const char* name, const QString& text, QRect rect, bool bold = false,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = place(new QLabel(text, parent), name, rect.x(), rect.y(), rect.width(), rect.height());
    if (bold)
        label->setFont(boldFont());
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QFrame* newSeparator(QWidget* parent, const char* name, QRect rect)
{
    auto* line = place(new QFrame(parent), name, rect.x(), rect.y(), rect.width(), rect.height());
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QCheckBox* newCheckBox(QWidget* parent, const char* name, const QString& caption, QRect rect, bool checked)
{
    auto* box = place(new QCheckBox(caption, parent), name, rect.x(), rect.y(), rect.width(), rect.height());
    box->setChecked(checked);
    return box;
}

QSlider* newSlider(
    QWidget* parent, const char* name, QRect rect, int minimum, int value, int maximum, int lineStep, int pageStep)
{
    auto* bar = place(new QSlider(Qt::Horizontal, parent), name, rect.x(), rect.y(), rect.width(), rect.height());
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    bar->setSingleStep(lineStep);
    bar->setPageStep(pageStep);
    // Live scrolling: the value changes while the handle is dragged, not only when it is let go.
    bar->setTracking(true);
    return bar;
}

// A width of the notes list's design widths, scaled from the design text size to the current one.
QString scaledWidth(const QString& designWidth, int size, int designSize)
{
    double width = Text::Val(designWidth);
    if (designSize > 0)
        width = width * size / designSize;
    return QString::number(width, 'f', QLocale::FloatingPointShortest);
}

void setPaneTextSize(QTextEdit* pane, int size)
{
    QFont font = pane->font();
    if (size > 0)
        font.setPointSize(size);
    else
        font.setPointSizeF(QGuiApplication::font().pointSizeF());
    pane->setFont(font);
}

QPointer<PreferencesWindow>& currentWindow()
{
    static QPointer<PreferencesWindow> window;
    return window;
}

} // namespace

PreferencesWindow::PreferencesWindow(PreferencesTarget* target, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , mTarget(target)
{
    currentWindow() = this;
    // Escape closes the window, as it closes a dialog; every change is applied already.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, &QWidget::close);
    layOut();
    Open();
}

PreferencesWindow::~PreferencesWindow()
{
    if (currentWindow() == this)
        currentWindow() = nullptr;
}

PreferencesWindow* PreferencesWindow::Current()
{
    return currentWindow().data();
}

PreferencesWindow* PreferencesWindow::Instance(PreferencesTarget* target)
{
    if (PreferencesWindow* open = Current())
        return open;
    return new PreferencesWindow(target);
}

void PreferencesWindow::ApplySettings(PreferencesTarget* target)
{
    PreferencesWindow* window = Instance(target);
    window->hide();
    window->close();
}

void PreferencesWindow::layOut()
{
    setObjectName(WindowName);
    setWindowTitle(QStringLiteral("{AppName} Preferences"));
    // A document window with close and minimize buttons that can't be resized or maximized.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing this window never ends the application; the browser window does.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(WindowDesignSize);
    mDesignSize = WindowDesignSize;

    // The controls lie on a page that scrolls where the window, at a large text size, would be
    // larger than the screen; otherwise the page is the whole window.
    mScroll = new QScrollArea(this);
    mScroll->setObjectName(QStringLiteral("PreferencesScroll"));
    mScroll->setFrameShape(QFrame::NoFrame);
    mScroll->setFocusPolicy(Qt::NoFocus);
    mPage = new QWidget;
    mPage->setObjectName(QStringLiteral("PreferencesPage"));
    mScroll->setWidget(mPage);
    // The control that takes the keyboard is scrolled into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && mPage->isAncestorOf(now))
            mScroll->ensureWidgetVisible(now);
    });

    txtBehaviorLabel = newLabel(mPage, "txtBehaviorLabel", QStringLiteral("Behavior"), {20, 18, 100, 20}, true);
    Separator3 = newSeparator(mPage, "Separator3", {20, 39, 383, 4});
    btnLiveFilter = newCheckBox(
        mPage, "btnLiveFilter", QStringLiteral("\"Live\" filtering as you type"), {47, 52, 179, 16}, true);
    btnShowInputItemPaths = newCheckBox(
        mPage, "btnShowInputItemPaths", QStringLiteral("Smart input file version display"), {47, 79, 185, 16}, true);
    StaticText1
        = newLabel(mPage, "StaticText1", QStringLiteral("(Look for:"), {244, 77, 56, 20}, false, Qt::AlignRight);
    txtPartialPathMatch
        = place(new QLineEdit(QStringLiteral("REALbasic"), mPage), "txtPartialPathMatch", 302, 78, 87, 17);
    txtPartialPathMatch->setTextMargins(1, 0, 1, 0);
    StaticText2 = newLabel(mPage, "StaticText2", QStringLiteral(")"), {392, 77, 11, 20});
    txtFeedbackUrlLabel = newLabel(mPage, "txtFeedbackUrlLabel", QStringLiteral("Feedback ID URL:"), {67, 106, 96, 16});
    // Tall enough for the address to wrap onto a second line, so that all of it can be seen.
    txtFeedbackUrl = place(new QPlainTextEdit(DefaultFeedbackUrl, mPage), "txtFeedbackUrl", 166, 105, 237, 30);
    txtFeedbackUrl->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtFeedbackUrl->setWordWrapMode(QTextOption::WrapAnywhere);
    txtFeedbackUrl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtFeedbackUrl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtFeedbackUrl->setTabChangesFocus(true);
    txtFeedbackUrl->document()->setDocumentMargin(1);
    // An address is one line: Return doesn't break it.
    txtFeedbackUrl->installEventFilter(this);

    txtCustomizeLabel = newLabel(mPage, "txtCustomizeLabel", QStringLiteral("Format"), {20, 148, 100, 20}, true);
    Separator2 = newSeparator(mPage, "Separator2", {20, 169, 383, 4});
    btnTextSize = newCheckBox(mPage, "btnTextSize", QStringLiteral("Use custom text size:"), {47, 180, 150, 20}, false);
    barTextSize = newSlider(mPage, "barTextSize", {203, 184, 160, 16}, 8, 10, 16, 1, 2);
    txtTextSize = newLabel(mPage, "txtTextSize", QStringLiteral("999"), {375, 180, 28, 20}, false, Qt::AlignRight);
    btnRowHeight
        = newCheckBox(mPage, "btnRowHeight", QStringLiteral("Use custom row height:"), {47, 207, 150, 20}, false);
    barRowHeight = newSlider(mPage, "barRowHeight", {203, 211, 160, 16}, 10, 10, 30, 1, 5);
    txtRowHeight = newLabel(mPage, "txtRowHeight", QStringLiteral("999"), {375, 207, 28, 20}, false, Qt::AlignRight);
    btnFoundTextInColor = newCheckBox(
        mPage, "btnFoundTextInColor", QStringLiteral("Show found text in color:"), {47, 239, 150, 20}, true);
    btnFoundTextColor = place(new ColorButton(QColor(0xAE, 0x03, 0x9C), QColor(0xB3, 0xB3, 0xB3), false, 3, mPage),
        "btnFoundTextColor", 203, 239, 20, 20);
    btnFoundTextInBold
        = newCheckBox(mPage, "btnFoundTextInBold", QStringLiteral("Show found text in bold"), {47, 265, 150, 20}, true);

    txtShowLabel = newLabel(mPage, "txtShowLabel", QStringLiteral("Content"), {20, 308, 100, 20}, true);
    Separator1 = newSeparator(mPage, "Separator1", {20, 330, 383, 4});
    btnShowCol.push_back(newShowColumnBox());
    btnShowFullNote = newCheckBox(mPage, "btnShowFullNote", QStringLiteral("Full Note"), ShowFullNoteDesign, true);

    for (QCheckBox* box : {btnLiveFilter, btnShowInputItemPaths, btnTextSize, btnRowHeight, btnFoundTextInColor,
             btnFoundTextInBold, btnShowFullNote})
        connect(box, &QCheckBox::toggled, this, &PreferencesWindow::UpdateControls);
    connect(txtPartialPathMatch, &QLineEdit::textChanged, this, &PreferencesWindow::UpdateControls);
    connect(txtFeedbackUrl, &QPlainTextEdit::textChanged, this, &PreferencesWindow::UpdateControls);
    connect(barTextSize, &QSlider::valueChanged, this, &PreferencesWindow::UpdateControls);
    connect(barRowHeight, &QSlider::valueChanged, this, &PreferencesWindow::UpdateControls);
    connect(btnFoundTextColor, &ColorButton::Changed, this, &PreferencesWindow::UpdateControls);

    // What a screen reader says of the controls whose caption stands beside them.
    txtPartialPathMatch->setAccessibleName(tr("Look for"));
    txtFeedbackUrl->setAccessibleName(tr("Feedback ID URL"));
    txtFeedbackUrl->setAccessibleDescription(tr("The address of a feedback report; {ID} stands for its number"));
    barTextSize->setAccessibleName(tr("Custom text size"));
    barRowHeight->setAccessibleName(tr("Custom row height"));
    btnFoundTextColor->setAccessibleName(tr("Found text color"));
    btnFoundTextColor->setAccessibleDescription(tr("Opens the color picker"));

    // Every control's place as drawn; the window shows them scaled to its font.
    for (QWidget* control : mPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        mDesign.push_back({control, control->geometry()});
    fitToFont();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QRect PreferencesWindow::designOf(const QWidget* control) const
{
    for (const Design& entry : mDesign) {
        if (entry.control == control)
            return entry.rect;
    }
    return control->geometry();
}

void PreferencesWindow::setDesign(QWidget* control, const QRect& rect)
{
    for (Design& entry : mDesign) {
        if (entry.control == control) {
            entry.rect = rect;
            return;
        }
    }
    mDesign.push_back({control, rect});
}

// The design scaled to the window's font, then widened where a caption needs more room than the
// scale gives it: a row whose captions grow pushes what follows it, the window grows by the widest
// row, and the fields, sliders and lines that end at the right margin stretch to the new margin.
void PreferencesWindow::fitToFont()
{
    // Measuring a control polishes it, and a style may give it another font then: that change
    // comes back here while the rows are half fitted, and is fitted once these are done.
    if (mFitting) {
        mFitAgain = true;
        return;
    }
    mFitting = true;
    const auto done = qScopeGuard([this] { mFitting = false; });
    ensurePolished();
    do {
        mFitAgain = false;
        fitRows();
    } while (mFitAgain);
}

void PreferencesWindow::fitRows()
{
    const QSizeF scale = FontScale::Of(font());
    std::erase_if(mDesign, [](const Design& entry) { return entry.control.isNull(); });
    for (const Design& entry : mDesign)
        entry.control->setGeometry(FontScale::Scaled(entry.rect, scale));
    for (QWidget* control : mPage->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(control) || qobject_cast<QCheckBox*>(control))
            FontScale::FitHeight(control);
    }

    // The column check boxes stay in columns: all as wide as the widest caption needs.
    int columnWidth = FontScale::Scaled(ShowColumnDesign, scale).width();
    for (const QCheckBox* box : btnShowCol)
        columnWidth = std::max(columnWidth, box->sizeHint().width());
    const int columnLeft = FontScale::Scaled(ShowColumnDesign, scale).left();
    for (size_t i = 0; i < btnShowCol.size(); ++i) {
        QCheckBox* box = btnShowCol[i];
        box->setGeometry(columnLeft + columnWidth * int(i % 3), box->y(), columnWidth, box->height());
    }

    const int margin = FontScale::Scaled(QSize(WindowDesignSize.width() - DesignRight, 0), scale).width();
    int right = qRound(DesignRight * scale.width());
    for (const auto row : {
             FontScale::FitRow({txtBehaviorLabel}),
             FontScale::FitRow({btnLiveFilter}),
             FontScale::FitRow({btnShowInputItemPaths, StaticText1, txtPartialPathMatch, StaticText2}),
             FontScale::FitRow({txtFeedbackUrlLabel, txtFeedbackUrl}),
             FontScale::FitRow({txtCustomizeLabel}),
             FontScale::FitRow({btnTextSize, barTextSize, txtTextSize}),
             FontScale::FitRow({btnRowHeight, barRowHeight, txtRowHeight}),
             FontScale::FitRow({btnFoundTextInColor, btnFoundTextColor}),
             FontScale::FitRow({btnFoundTextInBold}),
             FontScale::FitRow({txtShowLabel}),
             FontScale::FitRow({btnShowFullNote}),
             btnShowCol.back()->geometry().right() + 1,
         })
        right = std::max(right, row);

    // The rows that end at the right margin end there again.
    const auto stretchToRight = [right](QWidget* stretch, std::initializer_list<QWidget*> after) {
        const QWidget* last = after.size() > 0 ? *(after.end() - 1) : stretch;
        const int extra = right - (last->geometry().right() + 1);
        stretch->resize(stretch->width() + extra, stretch->height());
        for (QWidget* control : after)
            control->move(control->x() + extra, control->y());
    };
    stretchToRight(txtPartialPathMatch, {StaticText2});
    stretchToRight(txtFeedbackUrl, {});
    stretchToRight(barTextSize, {txtTextSize});
    stretchToRight(barRowHeight, {txtRowHeight});
    for (QFrame* line : {Separator1, Separator2, Separator3})
        stretchToRight(line, {});

    // The window ends below "Full Note" with the gap between the Format and Content sections: as
    // much lower as the rows above have made it.
    const QRect fullNote = designOf(btnShowFullNote);
    const int lower = MiscHelpers::Bottom(btnShowFullNote) - FontScale::Scaled(fullNote, scale).bottom() - 1;
    const QSize page(right + margin, FontScale::Scaled(mDesignSize, scale).height() + std::max(0, lower));
    mPage->resize(page);

    // No larger than the screen: the page then scrolls, with room for its scroll bars.
    const QSize most = FontScale::MostOnScreen(this);
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, mScroll);
    QSize window = page;
    if (window.height() > most.height())
        window = QSize(window.width() + bar, most.height());
    if (window.width() > most.width())
        window = QSize(most.width(), std::min(window.height() + bar, most.height()));
    setFixedSize(window);
    mScroll->setGeometry(rect());
}

void PreferencesWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if ((event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) && !mDesign.empty())
        fitToFont();
}

QCheckBox* PreferencesWindow::newShowColumnBox()
{
    const int index = int(btnShowCol.size());
    QCheckBox* box = newCheckBox(mPage, "btnShowCol", ShowColumnDesignCaption, ShowColumnDesign, true);
    connect(box, &QCheckBox::toggled, this, [this, index] { btnShowCol_Action(index); });
    return box;
}

void PreferencesWindow::btnShowCol_Action(int index)
{
    MiscHelpers::IgnoreUnusedParameter(index);
    UpdateControls();
}

void PreferencesWindow::Open()
{
    MiscHelpers::Standardize(this);
    setWindowTitle(MiscHelpers::ReplaceStandardStrings(windowTitle()));
    PreferencesModule::Prefs().GetWindowPos(WindowName, this);
    Init();
    MiscHelpers::Standardize(this);
}

void PreferencesWindow::closeEvent(QCloseEvent* event)
{
    PreferencesModule::Prefs().SetWindowPos(WindowName, this);
    if (currentWindow() == this)
        currentWindow() = nullptr;
    QWidget::closeEvent(event);
}

bool PreferencesWindow::HandleMenuCommand(const QString& itemName)
{
    if (itemName == u"itemClose" || itemName == u"itemPreferences") {
        close();
        return true;
    }
    return false;
}

bool PreferencesWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFeedbackUrl && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString PreferencesWindow::feedbackUrlText() const
{
    return txtFeedbackUrl->toPlainText();
}

void PreferencesWindow::Init()
{
    // Filling the controls fires their events; none of them may write or apply anything yet.
    mtInited = false;

    // The target rebuilds nothing while its settings change one by one; afterwards it is back in
    // the state it was in, so that opening this window in the middle of a drop doesn't end the
    // drop's suspension.
    const bool wasSuspended = mTarget && mTarget->GetProcessingIsSuspended();
    if (mTarget)
        mTarget->SetProcessingIsSuspended(true);
    const auto resume = qScopeGuard([this, wasSuspended] {
        if (mTarget)
            mTarget->SetProcessingIsSuspended(wasSuspended);
    });

    const Preferences& prefs = PreferencesModule::Prefs();
    const auto readInto = [&prefs](const QString& key, QCheckBox* box) {
        bool value = box->isChecked();
        prefs.GetPref(key, value);
        box->setChecked(value);
    };
    // A stored number outside a slider's range is held to the range by the slider.
    const auto readSlider = [&prefs](const QString& key, QSlider* bar) {
        int value = bar->value();
        prefs.GetPref(key, value);
        bar->setValue(value);
    };

    QColor color = btnFoundTextColor->FillColor();
    prefs.GetPref(KeyFoundTextColor, color);
    btnFoundTextColor->SetFillColor(color);
    readInto(KeyFoundTextInColor, btnFoundTextInColor);
    readInto(KeyFoundTextInBold, btnFoundTextInBold);
    readInto(KeyCustomTextSize, btnTextSize);
    readSlider(KeyTextSize, barTextSize);
    readInto(KeyCustomRowHeight, btnRowHeight);
    readSlider(KeyRowHeight, barRowHeight);
    readInto(KeyShowFullNote, btnShowFullNote);
    readInto(KeyShowInputItemPaths, btnShowInputItemPaths);
    QString text = txtPartialPathMatch->text();
    prefs.GetPref(KeyPartialPathMatch, text);
    txtPartialPathMatch->setText(text);
    text = feedbackUrlText();
    prefs.GetPref(KeyFeedbackUrl, text);
    if (text != feedbackUrlText())
        txtFeedbackUrl->setPlainText(text);
    readInto(KeyLiveFilter, btnLiveFilter);

    // One check box per column of the notes list, in rows of three. The places are the design's;
    // the window then scales them to its font.
    ListBox* list = mTarget ? mTarget->GetBoxContents() : nullptr;
    const int columns = list ? list->ColumnCount() : 0;
    const int step = designOf(btnRowHeight).y() - designOf(btnTextSize).y();
    while (btnShowCol.size() > size_t(std::max(columns, 1))) {
        delete btnShowCol.back();
        btnShowCol.pop_back();
    }
    // A list without columns (no file loaded yet) has nothing to show or hide; the laid-out
    // element keeps its place but not its placeholder caption.
    btnShowCol.front()->setVisible(columns > 0);
    for (int i = 0; i < columns; ++i) {
        if (size_t(i) >= btnShowCol.size()) {
            btnShowCol.push_back(newShowColumnBox());
            btnShowCol.back()->show();
        }
        QCheckBox* box = btnShowCol[size_t(i)];
        setDesign(
            box, ShowColumnDesign.translated(ShowColumnDesign.width() * (i % 3), int(step * std::floor(i / 3.0))));
        box->setText(list->Heading(i));
        bool shown = true;
        prefs.GetPref(KeyShowColumnPrefix + box->text(), shown);
        box->setChecked(shown);
    }

    // "Full Note" goes one row below the last column's row, and the window ends below it with the
    // gap that separates the Format and Content sections.
    if (columns >= 2) {
        const QRect last = designOf(btnShowCol[size_t(columns - 1)]);
        const QRect fullNote(
            ShowFullNoteDesign.left(), last.top() + step, ShowFullNoteDesign.width(), ShowFullNoteDesign.height());
        setDesign(btnShowFullNote, fullNote);
        const QRect bold = designOf(btnFoundTextInBold);
        const int gap = designOf(txtShowLabel).top() - (bold.top() + bold.height());
        mDesignSize = QSize(WindowDesignSize.width(), fullNote.top() + fullNote.height() + gap);
    } else {
        setDesign(btnShowFullNote, ShowFullNoteDesign);
        mDesignSize = WindowDesignSize;
    }
    fitToFont();

    // The settings just read are the ones in force: opening the window changes nothing that
    // would reload the notes list or refill the pane, so the user's selection stays.
    mLiveFilterApplied = btnLiveFilter->isChecked();
    mMarkingApplied = marking();

    mtInited = true;
    UpdateControls();
}

PreferencesWindow::Marking PreferencesWindow::marking() const
{
    return {btnFoundTextInColor->isChecked(), btnFoundTextColor->FillColor(), btnFoundTextInBold->isChecked()};
}

void PreferencesWindow::UpdateControls()
{
    if (!mtInited)
        return;
    // A change that applying the settings makes on the way (a control set, whose signal comes
    // back here) is applied once more when that one is done.
    if (mUpdating) {
        mUpdateAgain = true;
        return;
    }
    mUpdating = true;
    const auto done = qScopeGuard([this] { mUpdating = false; });

    do {
        mUpdateAgain = false;
        applySettings();
    } while (mUpdateAgain);
}

void PreferencesWindow::applySettings()
{
    Preferences& prefs = PreferencesModule::Prefs();
    ListBox* list = mTarget ? mTarget->GetBoxContents() : nullptr;
    QTextEdit* pane = mTarget ? mTarget->GetTxtSelected() : nullptr;

    prefs.SetPref(KeyFoundTextInBold, btnFoundTextInBold->isChecked());
    prefs.SetPref(KeyFoundTextInColor, btnFoundTextInColor->isChecked());
    prefs.SetPref(KeyFoundTextColor, btnFoundTextColor->FillColor());

    const bool customTextSize = btnTextSize->isChecked();
    prefs.SetPref(KeyCustomTextSize, customTextSize);
    txtTextSize->setEnabled(customTextSize);
    barTextSize->setEnabled(customTextSize);
    int size = barTextSize->value();
    txtTextSize->setText(Text::Str(size));
    prefs.SetPref(KeyTextSize, size);
    const int designSize = mTarget ? mTarget->GetInitTextSize() : 0;
    if (!customTextSize)
        size = designSize;
    if (list)
        list->SetTextSize(size);
    if (pane)
        setPaneTextSize(pane, size);

    const bool customRowHeight = btnRowHeight->isChecked();
    prefs.SetPref(KeyCustomRowHeight, customRowHeight);
    txtRowHeight->setEnabled(customRowHeight);
    barRowHeight->setEnabled(customRowHeight);
    const int height = barRowHeight->value();
    txtRowHeight->setText(Text::Str(height));
    prefs.SetPref(KeyRowHeight, height);
    if (list)
        list->SetDefaultRowHeight(customRowHeight ? height : -1);

    const bool fullNote = btnShowFullNote->isChecked();
    prefs.SetPref(KeyShowFullNote, fullNote);
    if (pane)
        pane->setVisible(fullNote);
    if (mTarget)
        mTarget->UpdateLayout();

    prefs.SetPref(KeyShowInputItemPaths, btnShowInputItemPaths->isChecked());
    prefs.SetPref(KeyPartialPathMatch, txtPartialPathMatch->text());
    if (mTarget)
        mTarget->UpdateInputItemnames();

    prefs.SetPref(KeyFeedbackUrl, feedbackUrlText());

    // Only turning live filtering on reloads the list (it applies a filter typed while it was off);
    // any other change leaves the list, and so the selection of notes, as it is.
    const bool liveFilter = btnLiveFilter->isChecked();
    prefs.SetPref(KeyLiveFilter, liveFilter);
    const bool turnedOn = liveFilter && !mLiveFilterApplied;
    mLiveFilterApplied = liveFilter;
    if (mTarget) {
        if (QPushButton* ok = mTarget->GetBtnOk())
            ok->setVisible(!liveFilter);
        mTarget->UpdateLayout();
        if (turnedOn)
            mTarget->UpdateFilter();
    }

    // Shown columns get their design width at the current text size (the last one takes what is
    // left); hidden columns are 0 wide and can't be dragged open.
    const QStringList designWidths = mTarget ? mTarget->GetInitColumnWidths() : QStringList();
    const int columns = list ? std::min(list->ColumnCount(), int(btnShowCol.size())) : 0;
    for (int i = 0; i < columns && list; ++i) {
        const QCheckBox* box = btnShowCol[size_t(i)];
        const bool shown = box->isChecked();
        prefs.SetPref(KeyShowColumnPrefix + box->text(), shown);
        QStringList widths = Text::Split(list->ColumnWidths(), QStringLiteral(","));
        if (i < widths.size()) {
            list->SetColumnResizable(i, shown);
            if (!shown)
                widths[i] = QStringLiteral("0");
            else if (i == list->ColumnCount() - 1 || i >= designWidths.size())
                widths[i] = QStringLiteral("*");
            else
                widths[i] = scaledWidth(designWidths[i], size, designSize);
            list->SetColumnWidths(Text::Join(widths, QStringLiteral(",")));
        }
    }

    // A new marking shows at once on the selected notes.
    const Marking now = marking();
    if (now != mMarkingApplied) {
        mMarkingApplied = now;
        if (mTarget)
            mTarget->UpdateSelectedContent();
    }

    if (mTarget)
        mTarget->Refresh();
}
