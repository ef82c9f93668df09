// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// Opening and closing the window: the state it restores from the preferences and stores there.
#include "Anchoring.h"
#include "ChasingArrows.h"
#include "DisclosureTriangle.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MiscHelpers.h"
#include "Nub.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "TableBuild.h"
#include "Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

std::function<void(MainWindow*)>& displaySettingsHook()
{
    static std::function<void(MainWindow*)> hook;
    return hook;
}

Preferences& prefs()
{
    return PreferencesModule::Prefs();
}

// Where a splitter of that length may be, the way it is held while dragged: the minimum comes
// last, so a range too small for it leaves it at the far end.
int withinBounds(int at, int low, int high, int length)
{
    return std::min(std::max(at, low), high - length);
}

constexpr int FreeLow = std::numeric_limits<int>::min() / 2;
constexpr int FreeHigh = std::numeric_limits<int>::max() / 2;

} // namespace

void MainWindow::SetDisplaySettingsHook(std::function<void(MainWindow*)> hook)
{
    displaySettingsHook() = std::move(hook);
}

void MainWindow::Open()
{
    ProcessingIsSuspended = true;
    mTable = std::make_shared<StringTable>();
    mListTable = mTable;
    mTableVersionsOf = nullptr;
    mIndex.reset();
    for (int column : {1, 2, 3})
        boxContents->SetColumnAlignment(column, Qt::AlignHCenter | Qt::AlignVCenter);
    while (boxInputItems->ListCount() > 0)
        boxInputItems->RemoveRow(boxInputItems->ListCount() - 1);
    boxContents->DeleteAllRows();
    txtFilter->clear();
    txtItemCount->clear();
    txtSelected->clear();

    InitColumnWidths = Text::Split(boxContents->ColumnWidths(), QStringLiteral(","));
    InitTextSize = boxContents->TextSize() > 0 ? boxContents->TextSize() : boxContents->font().pointSize();
    InitListboxGap = windowRect(txtSelected).left() - (windowRect(boxContents).left() + boxContents->width());

    MiscHelpers::Standardize(this);
    setWindowTitle(MiscHelpers::ReplaceStandardStrings(QStringLiteral("{AppName}")));
    Anchoring::SetLocks(nubOutput, Anchoring::LocksOf(nubOutput) & ~Anchoring::Locks(Anchoring::LockRight));

    Read();
    mOpened = true;
    if (displaySettingsHook())
        displaySettingsHook()(this);
    else
        UpdateLayout();
    show();
    // Showing delivers the sizes restored while hidden, which the anchored controls follow; the
    // layout rules then apply to where they ended up.
    UpdateLayout();
    // The splitters were held within their bounds when they were read; the window may have got
    // another size from the system on the way to the screen.
    {
        const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
        int left = FreeLow, top = FreeLow, right = FreeHigh, bottom = FreeHigh;
        nubInput_GetBounds(left, top, right, bottom);
        const int inputTop = windowRect(nubInput).top() + offset.y();
        const int keptTop = withinBounds(inputTop, top, bottom, nubInput->height());
        left = top = FreeLow;
        right = bottom = FreeHigh;
        nubOutput_GetBounds(left, top, right, bottom);
        const int outputLeft = windowRect(nubOutput).left() + offset.x();
        const int keptLeft = withinBounds(outputLeft, left, right, nubOutput->width());
        if (keptTop != inputTop || keptLeft != outputLeft) {
            setWindowTop(nubInput, keptTop - offset.y());
            setWindowLeft(nubOutput, keptLeft - offset.x());
            UpdateLayout();
        }
    }

    ProcessingIsSuspended = false;
    ProcessInputItems();
    ClearListboxSelection();
    txtFilter->setFocus();
    selectRestoredFilter();
}

// The restored words open wholly selected, however long the first load takes and whenever the
// list arrives. Events that the opening leaves queued drop a line edit's selection when they run,
// during a long load or after the opening, so the selection is made now and again once they have
// run, unless the field has changed meanwhile.
void MainWindow::selectRestoredFilter()
{
    txtFilter->selectAll();
    const QString restored = txtFilter->text();
    const int caret = txtFilter->cursorPosition();
    QTimer::singleShot(0, txtFilter, [this, restored, caret] {
        if (txtFilter->text() == restored && txtFilter->cursorPosition() == caret && !txtFilter->hasSelectedText())
            txtFilter->selectAll();
    });
}

void MainWindow::Read()
{
    ProcessingIsSuspended = true;
    Preferences& store = prefs();
    const QSize before = size();
    store.GetWindowPos(QStringLiteral("MainWindow"), this);
    // The controls take on the restored size only when the window is shown; by then the edges
    // that follow the window's right and bottom will have moved by this much.
    const QSize grown = size() - before;

    bool showInput = btnShowInput->Value();
    store.GetPref(QStringLiteral("ShowInput"), showInput);
    if (showInput != btnShowInput->Value())
        btnShowInput->SetValue(showInput);
    // A stored splitter goes no further than it could be dragged in the restored window: one that
    // was stored with a bigger window, or by hand, would push the lists out of it.
    const QPoint offset = mCanvas->mapTo(this, QPoint(0, 0));
    int left = FreeLow, top = FreeLow, right = FreeHigh, bottom = FreeHigh;
    int inputNubTop = windowRect(nubInput).top();
    store.GetPref(QStringLiteral("InputNubTop"), inputNubTop);
    nubInput_GetBounds(left, top, right, bottom);
    // In a restored window too low for the range, the splitter stays at its top bound.
    inputNubTop = withinBounds(inputNubTop, top - offset.y(),
        std::max(bottom + grown.height(), top + nubInput->height()) - offset.y(), nubInput->height());
    if (inputNubTop != windowRect(nubInput).top())
        setWindowTop(nubInput, inputNubTop);
    left = top = FreeLow;
    right = bottom = FreeHigh;
    int outputNubLeft = windowRect(nubOutput).left();
    store.GetPref(QStringLiteral("OutputNubLeft"), outputNubLeft);
    nubOutput_GetBounds(left, top, right, bottom);
    outputNubLeft = withinBounds(outputNubLeft, left - offset.x(),
        std::max(right + grown.width(), left + nubOutput->width()) - offset.x(), nubOutput->width());
    if (outputNubLeft != windowRect(nubOutput).left())
        setWindowLeft(nubOutput, outputNubLeft);

    QString inputFiles;
    store.GetPref(QStringLiteral("InputFiles"), inputFiles);
    while (boxInputItems->ListCount() > 0)
        boxInputItems->RemoveRow(boxInputItems->ListCount() - 1);
    // The files were stored from the bottom row up; added in one step, the last one lands on top.
    const QStringList fields = inputFiles.isEmpty() ? QStringList() : inputFiles.split(u'\t');
    QList<InputFile> restored;
    for (qsizetype i = 0; i + 1 < fields.size(); i += 2) {
        const QFileInfo file = MiscHelpers::Base64FolderItem(fields.at(i));
        if (!MiscHelpers::IsNil(file))
            restored.append({file, Text::Equals(fields.at(i + 1), QStringLiteral("true"))});
    }
    AddInputItems(restored);

    QString filterText = txtFilter->text();
    store.GetPref(QStringLiteral("FilterText"), filterText);
    if (!Text::Equals(filterText, txtFilter->text()))
        txtFilter->setText(filterText);
    txtFilter->setSelection(0, int(txtFilter->text().size()));

    bool allWords = btnAllWords->isChecked();
    store.GetPref(QStringLiteral("AllWords"), allWords);
    if (allWords != btnAllWords->isChecked())
        btnAllWords->setChecked(allWords);
    if (btnAnyWord->isChecked() != !allWords)
        btnAnyWord->setChecked(!allWords);

    bool showDupes = btnShowDupes->isChecked();
    store.GetPref(QStringLiteral("ShowDupes"), showDupes);
    if (showDupes != btnShowDupes->isChecked())
        btnShowDupes->setChecked(showDupes);

    bool noFilter = !btnUseFilter->isChecked();
    store.GetPref(QStringLiteral("NoFilter"), noFilter);
    if (btnUseFilter->isChecked() != !noFilter)
        btnUseFilter->setChecked(!noFilter);

    // The version range, as it was typed or picked.
    for (const auto& [key, box] :
        {std::pair {QStringLiteral("VersionSince"), boxSince}, std::pair {QStringLiteral("VersionUntil"), boxUntil}}) {
        QString bound = box->currentText();
        store.GetPref(key, bound);
        if (bound != box->currentText())
            box->setEditText(bound);
    }
    ProcessingIsSuspended = false;
}

void MainWindow::Save()
{
    Preferences& store = prefs();
    QStringList fields;
    for (int row = boxInputItems->ListCount() - 1; row >= 0; --row) {
        const QFileInfo file = InputItem(row);
        if (MiscHelpers::IsNil(file))
            continue;
        fields.append(MiscHelpers::Base64SaveInfo(file));
        fields.append(StringHelpers::Str(boxInputItems->CellCheck(row, 0)));
    }
    store.SetPref(QStringLiteral("InputFiles"), fields.join(u'\t'));
    store.SetWindowPos(QStringLiteral("MainWindow"), this);
    store.SetPref(QStringLiteral("ShowInput"), btnShowInput->Value());
    store.SetPref(QStringLiteral("InputNubTop"), windowRect(nubInput).top());
    store.SetPref(QStringLiteral("OutputNubLeft"), windowRect(nubOutput).left());
    store.SetPref(QStringLiteral("FilterText"), txtFilter->text());
    store.SetPref(QStringLiteral("NoFilter"), !btnUseFilter->isChecked());
    store.SetPref(QStringLiteral("AllWords"), btnAllWords->isChecked());
    store.SetPref(QStringLiteral("ShowDupes"), btnShowDupes->isChecked());
    store.SetPref(QStringLiteral("VersionSince"), boxSince->currentText());
    store.SetPref(QStringLiteral("VersionUntil"), boxUntil->currentText());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Closing never waits for the window's work: it is cancelled and its threads end on their own.
    if (mBuild) {
        mBuild->deleteWhenDone();
        mBuild = nullptr;
    }
    mListJob->Cancel();
    mPaneJob->Cancel();
    mNamesJob->Cancel();
    mCopyJob->Cancel();
    mExportJob->Cancel();
    mRebuildTimer->stop();
    mRebuilding = false;
    ChasingArrowsFile->hide();
    Save();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        QWidget* window = windows.at(i);
        if (window != this && window->isVisible() && !window->inherits("QMenu"))
            window->close();
    }
    event->accept();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
}
