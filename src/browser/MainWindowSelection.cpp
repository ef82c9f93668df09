// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The pane with the selected notes, and the window's Edit and File commands.
#include "CancelGesture.h"
#include "ChasingArrows.h"
#include "EventLoopYield.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "StringTable.h"
#include "StyledTextHelpers.h"
#include "Text.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QScopeGuard>
#include <QTextDocument>
#include <QTextEdit>

bool MainWindow::FoundTextInColor() const
{
    bool value = true;
    PreferencesModule::Prefs().GetPref(QStringLiteral("foundTextInColor"), value);
    return value;
}

bool MainWindow::FoundTextInBold() const
{
    bool value = true;
    PreferencesModule::Prefs().GetPref(QStringLiteral("foundTextInBold"), value);
    return value;
}

QColor MainWindow::FoundTextColor() const
{
    QColor color = QApplication::palette().color(QPalette::Text);
    if (FoundTextInColor())
        PreferencesModule::Prefs().GetPref(QStringLiteral("foundTextColor"), color);
    // The chosen colour where it reads on the pane's background, else the nearest one that does.
    const QPalette pane = txtSelected->palette();
    return ThemeColors::Readable(color, pane.color(QPalette::Base), pane.color(QPalette::Text), 3.0);
}

bool MainWindow::ListboxCanCopy() const
{
    return boxContents->hasFocus() && !txtSelected->document()->isEmpty();
}

// A fill asked for while one runs (the selection changed while the fill yielded) runs once after.
void MainWindow::UpdateSelectedContent()
{
    if (SuppressSelectionUpdate)
        return;
    if (mFilling) {
        mFillPending = true;
        return;
    }
    QPointer<MainWindow> alive(this);
    mFilling = true;
    // However a fill ends, the next selection fills the pane again.
    const auto done = qScopeGuard([this, alive] {
        if (alive)
            mFilling = false;
    });
    do {
        mFillPending = false;
        fillSelectedPane();
        if (!alive)
            return;
    } while (mFillPending);
}

// The notes go into a new document that the pane shows only when it is complete: a document in
// view is laid out at every change, which for a hundred thousand notes takes minutes. Each note is
// marked as it is added, so a cancelled fill shows the notes gathered so far, marked as usual.
void MainWindow::fillSelectedPane()
{
    QPointer<MainWindow> alive(this);
    txtSelectedLabel->setText(tr("Ctrl-. to cancel multiple selection..."));
    txtSelectedLabel->repaint();
    ChasingArrowsSel->show();
    ChasingArrowsSel->repaint();
    ResetUserCancelled();

    const QString separator
        = Text::EndOfLine + Text::EndOfLine + QStringLiteral("----------") + Text::EndOfLine + Text::EndOfLine;
    // Splitting the filter's words yields.
    StyledTextHelpers::MarkedTextBuilder text(MarkedFilterWords(), QApplication::palette().color(QPalette::Text),
        FoundTextColor(), FoundTextInBold(), txtSelected->document());
    if (!alive)
        return;
    // The table and the rows of this moment: a reload meanwhile starts a new fill.
    const std::shared_ptr<const StringTable> table = mListTable;
    const quint64 generation = mListGeneration;
    const QList<int> rows = boxContents->SelectedRows();
    // A list that changed under the fill (its rows are others now) starts it again with the rows
    // selected then, as a selection changed meanwhile does.
    const auto overtaken = [this, generation] {
        if (generation != mListGeneration)
            mFillPending = true;
        return mFillPending;
    };
    // Notes go in some thousands of characters at a time: a piece per note would cost a document
    // edit per note.
    QString pending;
    int count = 0;
    for (int row : rows) {
        if (UserCancelled())
            break;
        if (count > 0)
            pending += separator;
        pending += table->RowSummary(boxContents->CellTag(row, 0).toInt());
        ++count;
        if (pending.size() >= 16384) {
            text.Append(pending);
            pending.clear();
        }
        YieldToEventLoop();
        if (!alive || overtaken())
            return;
    }
    text.Append(pending);
    if (!alive || overtaken())
        return;

    if (count == 0)
        txtSelectedLabel->setText(QString::number(count) + tr(" notes selected"));
    else if (count == 1)
        txtSelectedLabel->setText(QString::number(count) + tr(" note selected:"));
    else
        txtSelectedLabel->setText(QString::number(count) + tr(" notes selected:"));
    ChasingArrowsSel->hide();

    // The pane lays the new text out step by step while the window goes on; the old text goes.
    QTextDocument* old = txtSelected->document();
    const bool ownedOld = old->parent() == txtSelected;
    QTextDocument* filled = text.TakeDocument().release();
    filled->setParent(txtSelected);
    txtSelected->setDocument(filled);
    // Emptied at once, the old text stops its own layout, which would otherwise go on until the
    // document is deleted, once control is back in the main loop.
    if (ownedOld) {
        old->clear();
        old->deleteLater();
    }
}

bool MainWindow::_EditCopy_Action()
{
    if (!ListboxCanCopy())
        return false;
    QApplication::clipboard()->setText(txtSelected->toPlainText());
    return true;
}

bool MainWindow::_itemSelectAll_Action()
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == txtFilter) {
        txtFilter->setSelection(0, int(txtFilter->text().size()));
    } else if (focus == txtSelected || (focus && txtSelected->isAncestorOf(focus))) {
        txtSelected->selectAll();
    } else if ((focus == boxContents || (focus && boxContents->isAncestorOf(focus)))
        && boxContents->MultipleSelection()) {
        SuppressSelectionUpdate = true;
        boxContents->selectAll();
        SuppressSelectionUpdate = false;
        UpdateSelectedContent();
    } else if ((focus == boxInputItems || (focus && boxInputItems->isAncestorOf(focus)))
        && boxInputItems->MultipleSelection()) {
        boxInputItems->selectAll();
    }
    return true;
}

bool MainWindow::_itemClose_Action()
{
    close();
    return true;
}

bool MainWindow::HandleMenuCommand(const QString& itemName)
{
    if (itemName == u"EditCopy")
        return _EditCopy_Action();
    if (itemName == u"itemSelectAll")
        return _itemSelectAll_Action();
    if (itemName == u"itemClose")
        return _itemClose_Action();
    if (itemName == u"itemPrint")
        return _itemPrint_Action();
    if (itemName == u"itemExportShown")
        return _itemExportShown_Action();
    return false;
}

void MainWindow::EnableMenuItems()
{
    QWidget* focus = QApplication::focusWidget();
    const bool inFilter = focus == txtFilter && !txtFilter->text().isEmpty();
    const bool inPane
        = (focus == txtSelected || (focus && txtSelected->isAncestorOf(focus))) && !txtSelected->document()->isEmpty();
    const bool inList
        = (focus == boxContents || (focus && boxContents->isAncestorOf(focus))) && boxContents->MultipleSelection();
    if (QAction* selectAll = MenuItem(QStringLiteral("itemSelectAll")))
        selectAll->setEnabled(inFilter || inPane || inList);
    if (QAction* exportShown = MenuItem(QStringLiteral("itemExportShown")))
        exportShown->setEnabled(boxContents->ListCount() > 0);
    if (ListboxCanCopy()) {
        if (QAction* copy = MenuItem(QStringLiteral("EditCopy")))
            copy->setEnabled(true);
    }
}
