// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
// The filter and the notes list: reloading through the filter's words and the version range, live
// or on request, the words marked in the list, the Feedback column's links, and the export of the
// notes shown.
#include "Anchoring.h"
#include "ChasingArrows.h"
#include "ExportFormat.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MarkedCellDelegate.h"
#include "MessageBox.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "StringTableHelpers.h"
#include "Text.h"
#include "VersionRange.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QUrl>

namespace {

std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener = [](const QUrl& url) { MiscHelpers::OpenUrl(url); };
    return opener;
}

QString askForExportFile(QWidget* parent, const QString& suggested)
{
    QString filter = QObject::tr("CSV (*.csv)");
    const QString path = QFileDialog::getSaveFileName(parent, QObject::tr("Export Shown Notes"), suggested,
        QObject::tr("CSV (*.csv);;Tab-separated (*.tsv);;Markdown (*.md)"), &filter);
    if (path.isEmpty())
        return path;
    // A name without a known extension takes the one of the chosen type.
    ExportFormat::Format format;
    if (ExportFormat::FromFileName(path, format))
        return path;
    const qsizetype star = filter.indexOf(u"*.");
    return path + filter.mid(star + 1, filter.indexOf(u')', star) - star - 1);
}

std::function<QString(QWidget*, const QString&)>& exportFileAsker()
{
    static std::function<QString(QWidget*, const QString&)> asker = askForExportFile;
    return asker;
}

} // namespace

void MainWindow::SetExportFileAsker(std::function<QString(QWidget* parent, const QString& suggested)> asker)
{
    exportFileAsker() = asker ? std::move(asker) : askForExportFile;
}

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

// The words as the field's splitter gives them; a "-" right before a quoted phrase stays with
// the phrase, which the phrase then excludes.
QStringList MainWindow::CleanedFilter() const
{
    return StringTableHelpers::FilterWords(txtFilter->text());
}

QStringList MainWindow::MarkedFilterWords() const
{
    return StringTableHelpers::PlainWords(CleanedFilter());
}

VersionRange MainWindow::ShownRange() const
{
    return VersionRange(boxSince->currentText(), boxUntil->currentText());
}

// A bound that reads differently but means the same release ('2008r2' while typing on to
// '2008r2 ') reloads nothing.
void MainWindow::UpdateVersionRange()
{
    const VersionRange range = ShownRange();
    if (range.Since() == mLoadedSince && range.Until() == mLoadedUntil)
        return;
    InvalidateFilter();
}

void MainWindow::FillVersionLists()
{
    // The build lists its table's versions off the GUI thread; another table is looked through here.
    mVersionListsOf = mTable.get();
    const QStringList versions = mTableVersionsOf == mTable.get()
        ? mTableVersions
        : VersionOrder::VersionsOf(*mTable, StringTableHelpers::VersionColumn);
    for (QComboBox* box : {boxSince, boxUntil}) {
        const QSignalBlocker quiet(box);
        const QString typed = box->currentText();
        box->clear();
        box->addItem(QString());
        box->addItems(versions);
        box->setCurrentIndex(-1);
        box->setEditText(typed);
    }
}

void MainWindow::createVersionRange()
{
    txtSinceLabel = new QLabel(tr("From"), areaOutput);
    boxSince = new QComboBox(areaOutput);
    txtUntilLabel = new QLabel(tr("To"), areaOutput);
    boxUntil = new QComboBox(areaOutput);
    txtSinceLabel->setObjectName(QStringLiteral("txtSinceLabel"));
    boxSince->setObjectName(QStringLiteral("boxSince"));
    txtUntilLabel->setObjectName(QStringLiteral("txtUntilLabel"));
    boxUntil->setObjectName(QStringLiteral("boxUntil"));
    txtSinceLabel->setBuddy(boxSince);
    txtUntilLabel->setBuddy(boxUntil);
    for (QComboBox* box : {boxSince, boxUntil}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMaxVisibleItems(20);
        box->lineEdit()->setPlaceholderText(tr("any"));
        box->addItem(QString());
        box->setFont(txtFilter->font());
        box->setToolTip(box == boxSince ? tr("Show the notes of this release and later ones")
                                        : tr("Show the notes of this release and earlier ones"));
        connect(box, &QComboBox::currentTextChanged, this, [this] { UpdateVersionRange(); });
        const QString name = box == boxSince ? tr("From version") : tr("To version");
        box->setAccessibleName(name);
        box->setAccessibleDescription(box->toolTip());
        box->lineEdit()->setAccessibleName(name);
        box->view()->setAccessibleName(name);
    }
    // Tab goes from the filter's words to its range, then on along the row.
    setTabOrder(txtFilter, boxSince);
    setTabOrder(boxSince, boxUntil);
    setTabOrder(boxUntil, btnOk);
    for (QLabel* label : {txtSinceLabel, txtUntilLabel}) {
        label->setFont(txtFilter->font());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Cells of the Case/Topic and Note columns show the filter's words marked.
    mMarkedCells = new MarkedCellDelegate(boxContents);
    mMarkedCells->SetStyleSource([this] { return MarkedCellDelegate::Style {FoundTextColor(), FoundTextInBold()}; });
    boxContents->setItemDelegateForColumn(4, mMarkedCells);
    boxContents->setItemDelegateForColumn(5, mMarkedCells);
    // Versions sort in release order.
    boxContents->SetColumnSortCompare(
        StringTableHelpers::VersionColumn, ReleaseNoteHelpers::CompareNormalizedReleaseVersions);
}

void MainWindow::SetProcessingIsSuspended(bool suspended)
{
    ProcessingIsSuspended = suspended;
    if (suspended)
        return;
    if (mRebuildPending)
        ProcessInputItems();
    else if (mFilterPending)
        ProcessFilter();
}

void MainWindow::InvalidateFilter()
{
    ProcessFilter();
}

// Finding the rows yields to the event loop, where the filter may be applied again (typing, a new
// table, a preference): the latest call loads the list, and one that a later call overtook leaves
// it alone.
void MainWindow::ProcessFilter()
{
    timerSearch->stop();
    const quint64 call = ++mFilterCalls;
    mFilterPending = ProcessingIsSuspended;
    bool selectionDropped = false;
    // Words typed while the rows are found are not applied yet: OK stays on for them.
    const QString applied = txtFilter->text();
    if (!ProcessingIsSuspended) {
        QPointer<MainWindow> alive(this);
        ChasingArrowsFilter->show();
        ChasingArrowsFilter->repaint();
        const bool allWords = btnAllWords->isChecked();
        QStringList words = btnUseFilter->isChecked() ? CleanedFilter() : QStringList();
        if (!alive || call != mFilterCalls)
            return;
        if (mVersionListsOf != mTable.get())
            FillVersionLists();
        const VersionRange range = ShownRange();
        mLoadedSince = range.Since();
        mLoadedUntil = range.Until();
        const std::shared_ptr<const StringTable> table = mTable;
        const std::shared_ptr<const RowTextIndex> index = mIndex;
        QList<int> rows;
        // Without any file the table has no columns; the list keeps its headings rather than
        // turning into a blank box.
        if (table->ColCount() != 0) {
            StringTableHelpers::CleanWords(words);
            rows = StringTableHelpers::FilterRows(*table, words, allWords, index.get(), range);
        }
        if (!alive || call != mFilterCalls)
            return;
        // Emptying the list drops its selection; the pane follows once the list is whole, since
        // its fill yields and nothing may run while the list is half loaded.
        const bool suppressed = SuppressSelectionUpdate;
        selectionDropped = boxContents->SelCount() > 0 && !suppressed;
        SuppressSelectionUpdate = true;
        mListTable = table;
        if (table->ColCount() == 0)
            boxContents->DeleteAllRows();
        else
            StringTableHelpers::LoadRows(*boxContents, table, rows);
        SuppressSelectionUpdate = suppressed;
        // The words that chose the rows are marked in them.
        mMarkedCells->SetWords(StringTableHelpers::PlainWords(words));
    }
    const int rows = boxContents->ListCount();
    for (int row = 0; row < rows; ++row)
        boxContents->SetCellUnderline(row, 3, true);
    txtItemCount->setText(QString::number(rows) + tr(" items shown"));
    btnOk->setEnabled(!ProcessingIsSuspended && txtFilter->text() != applied);
    ChasingArrowsFilter->hide();
    if (selectionDropped)
        UpdateSelectedContent();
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
        // A note that links to its own report (a pull request, a Debian bug) opens that address.
        const int tableRow = boxContents->CellTag(row, 0).toInt();
        QString address
            = tableRow >= 0 && tableRow < mListTable->RowCount() ? mListTable->FeedbackUrl(tableRow, id) : QString();
        if (address.isEmpty()) {
            const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(id));
            address = Text::ReplaceAll(feedbackUrl, QStringLiteral("{ID}"), encoded);
        }
        urlOpener()(QUrl(address, QUrl::StrictMode).isValid() ? QUrl(address, QUrl::StrictMode) : QUrl(address));
    }
}

bool MainWindow::ExportShownNotes(const QString& path, QString& whyNot) const
{
    ExportFormat::Format format = ExportFormat::Format::Csv;
    if (!ExportFormat::FromFileName(path, format)) {
        whyNot = tr("The name must end in .csv, .tsv or .md, which chooses the format.");
        return false;
    }
    const int count = boxContents->ListCount();
    QList<int> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        rows.append(boxContents->CellTag(r, 0).toInt());

    // The notes go to a temporary file beside the target, which replaces the target only when it
    // is complete.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        whyNot = file.errorString();
        return false;
    }
    // The table of this moment stays alive while the export yields, whatever happens meanwhile.
    const std::shared_ptr<const StringTable> table = mListTable;
    const bool written = ExportFormat::Write(
        *table, rows, format, [&file](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); });
    // The last bytes are still buffered: a failure to write them shows only in the flush, which
    // QSaveFile's commit does not report.
    if (!written || !file.flush()) {
        whyNot = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        whyNot = file.errorString();
        return false;
    }
    return true;
}

bool MainWindow::_itemExportShown_Action()
{
    const QString suggested = QDir::home().filePath(tr("Release notes.csv"));
    const QString path = exportFileAsker()(this, suggested);
    if (path.isEmpty())
        return true;
    QString whyNot;
    if (!ExportShownNotes(path, whyNot))
        ShowMessageBox(tr("The notes could not be exported to \"%1\".").arg(QDir::toNativeSeparators(path)), whyNot);
    return true;
}
