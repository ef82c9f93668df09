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
#include "ProductColumnTable.h"
#include "ReleaseNoteHelpers.h"
#include "RowTextIndex.h"
#include "StringHelpers.h"
#include "StringTable.h"
#include "StringTableHelpers.h"
#include "TableBuild.h"
#include "Text.h"
#include "ThemeColors.h"
#include "VersionRange.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

namespace {

// Tests put an opener of their own in place of the desktop's, which is used when there is none.
std::function<void(const QUrl&)>& urlOpener()
{
    static std::function<void(const QUrl&)> opener;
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
    urlOpener() = std::move(opener);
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
    // With several products and none chosen the versions of unrelated products can't be compared.
    if (HasSeveralProducts() && ShownProduct().isEmpty())
        return VersionRange();
    return VersionRange(boxSince->currentText(), boxUntil->currentText());
}

QString MainWindow::ShownProduct() const
{
    if (!HasSeveralProducts())
        return QString();
    const QString typed = boxProduct->currentText().trimmed();
    if (typed.isEmpty() || typed == boxProduct->itemText(0))
        return QString();
    return typed;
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
    mVersionListsOf = mTable.get();
    // The product box lists the table's products, keeping what was typed or picked.
    const bool several = HasSeveralProducts();
    const bool shownBefore = !boxProduct->isHidden();
    txtProductLabel->setVisible(several);
    boxProduct->setVisible(several);
    if (several && mProductListOf != mTable.get()) {
        mProductListOf = mTable.get();
        const QSignalBlocker quiet(boxProduct);
        const QString typed = boxProduct->currentText();
        boxProduct->clear();
        boxProduct->addItem(tr("All products"));
        boxProduct->addItems(mTableProducts);
        const int at = typed.isEmpty() ? 0 : boxProduct->findText(typed, Qt::MatchFixedString);
        if (at >= 0)
            boxProduct->setCurrentIndex(at);
        else
            boxProduct->setEditText(typed);
    }
    // The filter row makes room for the product box, or takes it back.
    if (several != shownBefore && mOpened)
        UpdateLayout();
    const QString product = ShownProduct();
    const bool rangeAllowed = !several || !product.isEmpty();
    // The build lists its table's versions off the GUI thread; another table or one product's
    // versions are looked through here.
    QStringList versions;
    if (several)
        versions = product.isEmpty() ? QStringList()
                                     : Products::VersionsOf(*mTable, StringTableHelpers::VersionColumn, product);
    else
        versions = mTableVersionsOf == mTable.get()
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
        box->setEnabled(rangeAllowed);
        box->setToolTip(rangeAllowed ? (box == boxSince ? tr("Show the notes of this release and later ones")
                                                        : tr("Show the notes of this release and earlier ones"))
                                     : tr("Choose a product first: the versions of different products can't be "
                                          "compared"));
    }
    txtSinceLabel->setEnabled(rangeAllowed);
    txtUntilLabel->setEnabled(rangeAllowed);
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
    // The products, shown when the table holds several.
    txtProductLabel = new QLabel(tr("Product"), areaOutput);
    boxProduct = new QComboBox(areaOutput);
    txtProductLabel->setObjectName(QStringLiteral("txtProductLabel"));
    boxProduct->setObjectName(QStringLiteral("boxProduct"));
    txtProductLabel->setBuddy(boxProduct);
    boxProduct->setEditable(true);
    boxProduct->setInsertPolicy(QComboBox::NoInsert);
    boxProduct->setMaxVisibleItems(20);
    boxProduct->setFont(txtFilter->font());
    boxProduct->addItem(tr("All products"));
    boxProduct->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    boxProduct->completer()->setFilterMode(Qt::MatchContains);
    boxProduct->completer()->setCompletionMode(QCompleter::PopupCompletion);
    boxProduct->setToolTip(tr("Show the notes of one product"));
    boxProduct->setAccessibleName(tr("Product"));
    boxProduct->setAccessibleDescription(boxProduct->toolTip());
    boxProduct->lineEdit()->setAccessibleName(tr("Product"));
    boxProduct->view()->setAccessibleName(tr("Product"));
    boxProduct->completer()->popup()->setAccessibleName(tr("Product"));
    txtProductLabel->setFont(txtFilter->font());
    txtProductLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtProductLabel->hide();
    boxProduct->hide();
    connect(boxProduct, &QComboBox::currentTextChanged, this, [this] {
        if (boxProduct->isHidden())
            return;
        FillVersionLists();
        UpdateVersionRange();
        if (ShownProduct() != mLoadedProduct)
            InvalidateFilter();
    });

    // Tab goes from the filter's words to the product and the range, then on along the row.
    setTabOrder(txtFilter, boxProduct);
    setTabOrder(boxProduct, boxSince);
    setTabOrder(boxSince, boxUntil);
    setTabOrder(boxUntil, btnOk);
    for (QLabel* label : {txtSinceLabel, txtUntilLabel}) {
        label->setFont(txtFilter->font());
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }

    // Cells of the Case/Topic and Note columns show the filter's words marked.
    mMarkedCells = new MarkedCellDelegate(boxContents);
    mMarkedCells->SetStyleSource([this] { return MarkedCellDelegate::Style {FoundTextColor(), FoundTextInBold()}; });
    boxContents->setItemDelegateForColumn(NotesColumn(4), mMarkedCells);
    boxContents->setItemDelegateForColumn(NotesColumn(5), mMarkedCells);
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

// What a reload of the notes list works from, taken when it is asked for.
struct MainWindow::ListRequest
{
    std::shared_ptr<const StringTable> table;
    // What the list shows of the table's rows (with their products, when there are several).
    std::shared_ptr<const StringTable> shown;
    QString product;
    std::shared_ptr<const RowTextIndex> index;
    QStringList words;
    bool allWords = true;
    VersionRange range;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // Rows to select once loaded: rows of the same table, or the texts of rows of an earlier one.
    QList<int> reselectRows;
    QList<QByteArray> reselectTexts;
};

struct MainWindow::ListResult
{
    std::shared_ptr<const StringTable> table;
    std::shared_ptr<const StringTable> shown;
    QStringList words;
    QList<int> rows;
    int sortColumn = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;
    // The list rows to select.
    QList<int> selected;
    // Why a bound of the range means nothing for the table; empty when it does.
    QString sinceProblem;
    QString untilProblem;
};

namespace {

// The list's rows that show the wanted table rows, or rows with the wanted texts.
QList<int> rowsToSelect(const StringTable& table, const QList<int>& rows, const QList<int>& wantedRows,
    const QList<QByteArray>& wantedTexts, const CancelToken& cancel)
{
    QList<int> selected;
    if (!wantedRows.isEmpty()) {
        const QSet<int> wanted(wantedRows.cbegin(), wantedRows.cend());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (wanted.contains(rows.at(i)))
                selected.append(int(i));
        }
    }
    if (!wantedTexts.isEmpty()) {
        const QSet<QByteArray> wanted(wantedTexts.cbegin(), wantedTexts.cend());
        QString text;
        QByteArrayView bytes;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if ((i & 0xFFF) == 0)
                cancel.ThrowIfCancelled();
            bool found = false;
            if (table.RowUtf8(bytes, rows.at(i))) {
                found = wanted.contains(bytes.toByteArray());
            } else {
                table.GetRow(text, rows.at(i));
                found = wanted.contains(text.toUtf8());
            }
            if (found)
                selected.append(int(i));
        }
    }
    return selected;
}

// Orders the rows by a column of the list: the Product column by product, the version column by
// product and then by each product's own release order (one product: by release order alone),
// any other by its text.
void sortShownRows(const StringTable& shown, const StringTable& table, QList<int>& rows, int column,
    Qt::SortOrder order, const CancelToken& cancel)
{
    const int products = std::max(0, shown.ColCount() - table.ColCount());
    const int tableColumn = column - products;
    const bool versions = tableColumn == StringTableHelpers::VersionColumn;
    if (tableColumn >= 0)
        StringTableHelpers::SortRows(table, rows, tableColumn, versions, order, cancel);
    // Then by product, keeping each product's order: versions within a product as sorted above.
    if (products > 0 && (tableColumn < 0 || versions))
        StringTableHelpers::SortRows(shown, rows, 0, false, order, cancel);
}

} // namespace

// Reloads the notes list through the filter's words and the range, in the list's order. The rows
// are found off the GUI thread when the table is large; a reload asked for meanwhile overtakes
// this one, and only the latest one loads the list.
void MainWindow::ProcessFilter()
{
    timerSearch->stop();
    mFilterPending = ProcessingIsSuspended;
    if (ProcessingIsSuspended) {
        btnOk->setEnabled(false);
        ChasingArrowsFilter->hide();
        return;
    }
    ChasingArrowsFilter->show();
    // Words typed while the rows are found are not applied yet: OK stays on for them.
    mAppliedFilterText = txtFilter->text();
    if (mVersionListsOf != mTable.get())
        FillVersionLists();
    ListRequest request;
    request.table = mTable;
    request.shown = mShownTable ? mShownTable : mTable;
    request.product = ShownProduct();
    mLoadedProduct = request.product;
    request.index = mIndex;
    request.allWords = btnAllWords->isChecked();
    request.words = btnUseFilter->isChecked() ? CleanedFilter() : QStringList();
    StringTableHelpers::CleanWords(request.words);
    request.range = ShownRange();
    mLoadedSince = request.range.Since();
    mLoadedUntil = request.range.Until();
    request.sortColumn = mSortColumn;
    request.sortOrder = mSortOrder;
    // Notes that were selected before their file changed are selected again in the new table.
    if (mListTable != mTable)
        request.reselectTexts = std::exchange(mReselectAfterBuild, {});
    loadList(request);
}

void MainWindow::loadList(const ListRequest& request)
{
    mLastListRequest = std::make_shared<ListRequest>(request);
    const auto work = [request](const CancelToken& cancel) {
        ListResult result;
        result.table = request.table;
        result.shown = request.shown;
        result.words = request.words;
        result.sortColumn = request.sortColumn;
        result.sortOrder = request.sortOrder;
        result.sinceProblem
            = request.range.Problem(VersionRange::End::Since, *request.table, StringTableHelpers::VersionColumn);
        result.untilProblem
            = request.range.Problem(VersionRange::End::Until, *request.table, StringTableHelpers::VersionColumn);
        // Without any file the table has no columns; the list keeps its headings rather than
        // turning into a blank box.
        if (request.table->ColCount() == 0)
            return result;
        result.rows = StringTableHelpers::FilterRows(
            *request.table, request.words, request.allWords, request.index.get(), request.range, cancel);
        if (!request.product.isEmpty())
            result.rows = Products::RowsOf(*request.table, result.rows, request.product);
        if (request.sortColumn >= 0)
            sortShownRows(*request.shown, *request.table, result.rows, request.sortColumn, request.sortOrder, cancel);
        result.selected
            = rowsToSelect(*request.table, result.rows, request.reselectRows, request.reselectTexts, cancel);
        return result;
    };
    const auto done = [this](ListResult&& result) { listLoaded(std::move(result)); };
    if (request.table->RowCount() <= ShortWorkLimit())
        mListJob->RunNow(work, done);
    else
        mListJob->Start(work, done);
}

// The list takes the rows in one step; the pane follows.
void MainWindow::listLoaded(ListResult&& result)
{
    const std::shared_ptr<const StringTable>& table = result.table;
    const bool suppressed = SuppressSelectionUpdate;
    const bool hadSelection = boxContents->SelCount() > 0;
    SuppressSelectionUpdate = true;
    mListTable = table;
    mListShown = result.shown ? result.shown : table;
    const int productColumns = mListShown->ColCount() > table->ColCount() ? 1 : 0;
    if (productColumns != mProductColumns)
        setProductColumn(productColumns);
    if (table->ColCount() == 0)
        boxContents->DeleteAllRows();
    else
        StringTableHelpers::LoadRows(*boxContents, mListShown, result.rows);
    // The words that chose the rows are marked in them.
    mListWords = result.words;
    mMarkedCells->SetWords(StringTableHelpers::PlainWords(result.words));
    boxContents->ShowSortIndicator(
        boxContents->ListCount() > 0 || table->ColCount() > 0 ? result.sortColumn : -1, result.sortOrder);
    const int rows = boxContents->ListCount();
    if (boxContents->ColumnCount() > NotesColumn(3))
        boxContents->SetColumnUnderline(NotesColumn(3), true);
    if (!result.selected.isEmpty())
        boxContents->SetSelectedRows(result.selected);
    SuppressSelectionUpdate = suppressed;
    // A bound that names no release of the notes is no bound: its field says so, and so does the count.
    QString rangeOff;
    for (const auto& [box, problem] :
        {std::pair {boxSince, result.sinceProblem}, std::pair {boxUntil, result.untilProblem}}) {
        markBound(box, problem);
        if (!problem.isEmpty() && rangeOff.isEmpty())
            rangeOff = problem;
    }
    txtItemCount->setText(QString::number(rows) + tr(" items shown")
        + (rangeOff.isEmpty() ? QString() : tr(" (the range is off: %1)").arg(rangeOff)));
    btnOk->setEnabled(txtFilter->text() != mAppliedFilterText);
    ChasingArrowsFilter->hide();
    if ((hadSelection || !result.selected.isEmpty()) && !suppressed)
        UpdateSelectedContent();
    Q_EMIT ListLoaded();
    if (mRebuilding && table == mTable && !mBuild && !mRebuildTimer->isActive()) {
        mRebuilding = false;
        Q_EMIT TableShown();
    }
}

// A click on a heading orders the notes by that column (again: the other way round); the order
// holds across reloads until another heading is clicked. The selected notes stay selected.
void MainWindow::boxContents_HeaderPressed(int column)
{
    if (column < 0 || column >= boxContents->ColumnCount())
        return;
    mSortOrder = column == mSortColumn && mSortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    mSortColumn = column;
    // The reload asked for last, in the new order: one under way is overtaken by the same with the
    // order, never by the rows shown before it.
    if (!mLastListRequest)
        return;
    ListRequest request = *mLastListRequest;
    request.sortColumn = mSortColumn;
    request.sortOrder = mSortOrder;
    request.reselectRows.clear();
    request.reselectTexts.clear();
    if (request.table == mListTable)
        request.reselectRows = selectedTableRows();
    else
        request.reselectTexts = selectedRowTexts();
    loadList(request);
}

// A field whose bound means nothing is drawn in the scheme's warning colour, with the reason in its
// tooltip; a field that means something again gets its look and tooltip back.
void MainWindow::markBound(QComboBox* box, const QString& problem)
{
    const bool marked = box->property("boundProblem").toBool();
    if (problem.isEmpty() && !marked)
        return;
    box->setProperty("boundProblem", !problem.isEmpty());
    QPalette palette = box->palette();
    if (problem.isEmpty()) {
        palette = QPalette();
        box->setToolTip(box == boxSince ? tr("Show the notes of this release and later ones")
                                        : tr("Show the notes of this release and earlier ones"));
    } else {
        const QColor warning = ThemeColors::Warning(palette);
        palette.setColor(QPalette::Text, warning);
        palette.setColor(QPalette::ButtonText, warning);
        box->setToolTip(problem);
    }
    box->setPalette(palette);
    box->lineEdit()->setPalette(palette);
    box->setAccessibleDescription(box->toolTip());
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

namespace {

// An address a file gives for a report is opened only when it is a web page: a file must not make
// the desktop run a program or open a local file or share.
bool isWebAddress(const QUrl& url)
{
    return url.isValid() && !url.host().isEmpty()
        && (url.scheme() == QLatin1StringView("https") || url.scheme() == QLatin1StringView("http"));
}

} // namespace

// A Feedback cell names one or more reports, separated by commas; each opens its page. The ID is
// percent-encoded before it goes into the address, so that text from a file can't change more of
// the address than the ID's own place. Addresses that can't be opened are named in one message.
void MainWindow::boxContents_CellClick(int row, int column)
{
    if (column != NotesColumn(3) || row < 0 || row >= boxContents->ListCount())
        return;
    QString feedbackUrl;
    PreferencesModule::Prefs().GetPref(QStringLiteral("FeedbackUrl"), feedbackUrl);
    const QStringList pieces = Text::Split(boxContents->Cell(row, column), QStringLiteral(","));
    const int tableRow = boxContents->CellTag(row, 0).toInt();
    QList<QUrl> addresses;
    for (const QString& piece : pieces) {
        const QString id = Text::Trim(piece);
        if (id.isEmpty())
            continue;
        // A note that links to its own report (a pull request, a Debian bug) opens that address,
        // when it is a web page.
        const QString own
            = tableRow >= 0 && tableRow < mListTable->RowCount() ? mListTable->FeedbackUrl(tableRow, id) : QString();
        if (!own.isEmpty()) {
            const QUrl url(own, QUrl::StrictMode);
            if (isWebAddress(url)) {
                addresses.append(url);
                continue;
            }
        }
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(id));
        const QString address = Text::ReplaceAll(feedbackUrl, QStringLiteral("{ID}"), encoded);
        addresses.append(QUrl(address, QUrl::StrictMode).isValid() ? QUrl(address, QUrl::StrictMode) : QUrl(address));
    }
    if (urlOpener()) {
        for (const QUrl& url : std::as_const(addresses))
            urlOpener()(url);
    } else {
        MiscHelpers::OpenUrls(addresses);
    }
}

namespace {

// Writes the rows to a temporary file beside the target, which replaces the target only when it is
// complete. False with the reason when the file could not be written.
bool writeExport(const StringTable& table, const QList<int>& rows, ExportFormat::Format format, const QString& path,
    QString& whyNot, const CancelToken& cancel)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        whyNot = file.errorString();
        return false;
    }
    const bool written = ExportFormat::Write(
        table, rows, format, [&file](const QByteArray& bytes) { return file.write(bytes) == bytes.size(); }, cancel);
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

} // namespace

QList<int> MainWindow::shownTableRows() const
{
    const int count = boxContents->ListCount();
    QList<int> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        rows.append(boxContents->CellTag(r, 0).toInt());
    return rows;
}

bool MainWindow::ExportShownNotes(const QString& path, QString& whyNot) const
{
    ExportFormat::Format format = ExportFormat::Format::Csv;
    if (!ExportFormat::FromFileName(path, format)) {
        whyNot = tr("The name must end in .csv, .tsv or .md, which chooses the format.");
        return false;
    }
    return writeExport(*mListTable, shownTableRows(), format, path, whyNot, {});
}

// Many notes are written off the GUI thread; the window says when a write failed.
bool MainWindow::_itemExportShown_Action()
{
    const QString suggested = QDir::home().filePath(tr("Release notes.csv"));
    const QString path = exportFileAsker()(this, suggested);
    if (path.isEmpty())
        return true;
    const auto failed = [path](const QString& whyNot) {
        ShowMessageBox(tr("The notes could not be exported to \"%1\".").arg(QDir::toNativeSeparators(path)), whyNot);
    };
    ExportFormat::Format format = ExportFormat::Format::Csv;
    if (!ExportFormat::FromFileName(path, format)) {
        failed(tr("The name must end in .csv, .tsv or .md, which chooses the format."));
        return true;
    }
    const std::shared_ptr<const StringTable> table = mListTable;
    const QList<int> rows = shownTableRows();
    const auto work = [table, rows, format, path](const CancelToken& cancel) {
        QString whyNot;
        return writeExport(*table, rows, format, path, whyNot, cancel) ? QString() : whyNot;
    };
    const auto done = [failed](QString&& whyNot) {
        if (!whyNot.isEmpty())
            failed(whyNot);
    };
    if (rows.size() <= ShortWorkLimit())
        mExportJob->RunNow(work, done);
    else
        mExportJob->Start(work, done);
    return true;
}
