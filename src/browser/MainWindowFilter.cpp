// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The filter and the notes list: reloading through the filter's words, live or on request, and
// the Feedback column's links.
#include "ChasingArrows.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "StringTableHelpers.h"
#include "Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {

std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { MiscHelpers::OpenUrl(url); };
    return opener;
}

} // namespace

void MainWindow::SetUrlOpener(std::function<void(const QUrl&)> opener)
{
    urlOpener() = opener ? std::move(opener) : [](const QUrl& url) { MiscHelpers::OpenUrl(url); };
}

bool MainWindow::LiveFilteringIsOn() const
{
    bool value = false;
    PreferencesModule::Prefs().GetPref(QStringLiteral("liveFilter"), value);
    return value;
}

QStringList MainWindow::CleanedFilter() const
{
    return StringHelpers::Words(txtFilter->text(), QStringLiteral("\""));
}

void MainWindow::SetProcessingIsSuspended(bool suspended)
{
    ProcessingIsSuspended = suspended;
    if (!suspended && mFilterPending)
        ProcessFilter();
}

void MainWindow::InvalidateFilter()
{
    ProcessFilter();
}

void MainWindow::ProcessFilter()
{
    timerSearch->stop();
    mFilterPending = ProcessingIsSuspended;
    if (!ProcessingIsSuspended) {
        ChasingArrowsFilter->show();
        ChasingArrowsFilter->repaint();
        const bool allWords = btnAllWords->isChecked();
        QStringList words = btnUseFilter->isChecked() ? CleanedFilter() : QStringList();
        ++mListGeneration;
        // Without any file the table has no columns; the list keeps its headings rather than
        // turning into a blank box.
        if (mTable->ColCount() == 0)
            boxContents->DeleteAllRows();
        else
            StringTableHelpers::Load(*boxContents, mTable, words, allWords, mIndex.get());
    }
    const int rows = boxContents->ListCount();
    for (int row = 0; row < rows; ++row)
        boxContents->SetCellUnderline(row, 3, true);
    txtItemCount->setText(QString::number(rows) + tr(" items shown"));
    btnOk->setEnabled(false);
    ChasingArrowsFilter->hide();
}

void MainWindow::UpdateFilter()
{
    if (!txtFilter->text().isEmpty() && !btnUseFilter->isChecked()) {
        if (!ProcessingIsSuspended)
            btnUseFilter->setChecked(true);
    } else if (LiveFilteringIsOn()) {
        timerSearch->start();
        ChasingArrowsFilter->show();
    }
    if (!btnOk->isHidden())
        btnOk->setEnabled(true);
}

// A Feedback cell names one or more reports, separated by commas; each opens its page. The ID is
// percent-encoded before it goes into the address, so that text from a file can't change more of
// the address than the ID's own place.
void MainWindow::boxContents_CellClick(int row, int column)
{
    if (column != 3 || row < 0 || row >= boxContents->ListCount())
        return;
    QString feedbackUrl;
    PreferencesModule::Prefs().GetPref(QStringLiteral("FeedbackUrl"), feedbackUrl);
    const QStringList pieces = Text::Split(boxContents->Cell(row, column), QStringLiteral(","));
    for (const QString& piece : pieces) {
        const QString id = Text::Trim(piece);
        if (id.isEmpty())
            continue;
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(id));
        const QString address = Text::ReplaceAll(feedbackUrl, QStringLiteral("{ID}"), encoded);
        urlOpener()(QUrl(address, QUrl::StrictMode).isValid() ? QUrl(address, QUrl::StrictMode) : QUrl(address));
    }
}
