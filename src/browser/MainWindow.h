// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "BackgroundJob.h"
#include "FontScale.h"
#include "MenuDispatch.h"
#include "PreferencesTarget.h"
#include "TableBuild.h"

#include <QFileInfo>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class BackgroundTableBuild;
struct BuiltTable;
struct FilesRead;
class CancelGesture;
class ChasingArrows;
class QFileSystemWatcher;
class DisclosureTriangle;
class LinkingStaticText;
class ListBox;
class MarkedCellDelegate;
class QComboBox;
class VersionRange;
class Nub;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class RowTextIndex;
class StringTable;
class QTextDocument;

// The browser window: the input files at the top, the filter, the notes list and the pane with
// the full text of the selected notes below. The application has one, reached through Instance().
class MainWindow final : public QMainWindow, public MenuCommandHandler, public PreferencesTarget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The one browser window; made (and opened) when there is none.
    static MainWindow* Instance();
    static MainWindow* Existing();

    // The application's menu bar and its items, which the window shows and enables; set before
    // the window is made.
    static void SetSharedMenu(MenuDispatch* dispatch, QMenuBar* bar);
    // Runs while the window opens, after the stored state is read: the application shows the
    // stored display settings to the window here. Without it the window only lays itself out.
    static void SetDisplaySettingsHook(std::function<void(MainWindow*)> hook);
    // Opens feedback pages; tests replace it.
    static void SetUrlOpener(std::function<void(const QUrl&)> opener);

    // State.
    bool ProcessingIsSuspended = false;
    QStringList InitColumnWidths;
    int InitTextSize = 0;
    int InitListboxGap = 0;
    bool SuppressSelectionUpdate = false;
    // The table whose notes the list shows. A rebuild's new table takes its place once the list is
    // loaded from it.
    std::shared_ptr<const StringTable> Table() const { return mListTable; }

    // What the Preferences window applies its settings to.
    ListBox* GetBoxContents() override { return boxContents; }
    QTextEdit* GetTxtSelected() override { return txtSelected; }
    QPushButton* GetBtnOk() override { return btnOk; }
    QStringList GetInitColumnWidths() const override { return InitColumnWidths; }
    int GetInitTextSize() const override { return InitTextSize; }
    bool GetProcessingIsSuspended() const override { return ProcessingIsSuspended; }
    // Resuming rebuilds the table when the files changed meanwhile, or reloads the list when the
    // filter was applied meanwhile.
    void SetProcessingIsSuspended(bool suspended) override;
    void Refresh() override { update(); }

    // Layout.
    void UpdateLayout() override;

    // Input files.
    void UpdateInputItemnames() override;
    virtual void AddInputItem(const QFileInfo& file, bool checked);
    // Adds files that arrive together (a drop, a second start, several picked at once, the files
    // restored at the start) in one step, and rebuilds once for all of them: each file is looked up
    // once, so that many files take time in proportion to their number.
    void AddInputItems(const QList<QFileInfo>& files, bool checked);
    struct InputFile
    {
        QFileInfo file;
        bool checked = true;
    };
    void AddInputItems(const QList<InputFile>& files);
    virtual void ProcessInputItems();
    virtual void InvalidateInputItems();
    virtual QFileInfo InputItem(int row) const;
    QList<QFileInfo> ActiveFiles() const;
    bool ShowingFullPaths() const;
    void UpdateControls();
    void ClearListboxSelection();

    // Filter and notes list.
    void UpdateFilter() override;
    void ProcessFilter();
    void InvalidateFilter();
    bool LiveFilteringIsOn() const;
    QStringList CleanedFilter() const;
    // The filter's words that are marked in the list and in the pane: all but the excluded ones.
    QStringList MarkedFilterWords() const;

    // Version range: the bounds of "From" and "To" as typed, normalised; a change reloads at once.
    VersionRange ShownRange() const;
    void UpdateVersionRange();
    // Puts the versions of the table into the two lists, latest first, after an empty entry. With
    // several products, those of the product chosen; with none chosen the range can't be set.
    void FillVersionLists();

    // Products. A table of one product shows as it always did; with several, the notes list, the
    // pane and the exports name each note's product first, and the Product box narrows the notes
    // to one of them. Empty: all products.
    QString ShownProduct() const;
    bool HasSeveralProducts() const { return mTableProducts.size() > 1; }
    // The list's column of one of the table's columns (the Product column comes first).
    int NotesColumn(int tableColumn) const { return tableColumn + mProductColumns; }

    // Export of the shown notes, in the list's order, in the format of the file name's extension
    // (.csv, .tsv, .md). False with the reason when the file could not be written; an earlier file
    // of that name is then left as it was.
    bool ExportShownNotes(const QString& path, QString& whyNot) const;
    bool _itemExportShown_Action();
    // Asks for the file to export to; tests replace it. Empty: cancelled.
    static void SetExportFileAsker(std::function<QString(QWidget* parent, const QString& suggested)> asker);

    // Selected notes.
    void UpdateSelectedContent() override;
    bool FoundTextInColor() const;
    bool FoundTextInBold() const;
    QColor FoundTextColor() const;
    bool ListboxCanCopy() const;

    // Opening and closing.
    void Read();
    void Save();
    void Print();

    // Menu commands.
    bool HandleMenuCommand(const QString& itemName) override;
    void EnableMenuItems() override;
    bool _EditCopy_Action();
    bool _itemSelectAll_Action();
    bool _itemClose_Action();
    bool _itemPrint_Action();
    QAction* MenuItem(const QString& name) const;

    // True from a rebuild's request until its table is shown. The files are read on worker
    // threads; the window keeps showing the table it has until then.
    bool isRebuilding() const { return mRebuilding; }
    // True while the window's work runs off the GUI thread: a rebuild, a reload of the notes list,
    // the pane's text, the names line. Tests and benchmarks wait for it to turn false.
    bool isBusy() const;
    // Work that is known to be short runs at once on the GUI thread: a reload of at most this many
    // rows, a pane of at most this many notes, a names line of at most this many files. Tests set
    // it to 0 to run everything in the background.
    static void SetShortWorkLimit(int items);
    static int ShortWorkLimit();
    // What the window's jobs hand back.
    struct InputNames;
    struct ListRequest;
    struct ListResult;
    struct PaneResult;
    // Why each active file of the last rebuild was not read, by absolute path.
    QString WhyNotRead(const QString& path) const { return mWhyNotRead.value(path); }

    // The controls, by their names.
    QWidget* areaInput = nullptr;
    ListBox* boxInputItems = nullptr;
    QPushButton* btnDeleteInputItem = nullptr;
    QPushButton* btnShowInputItem = nullptr;
    Nub* nubInput = nullptr;
    QWidget* areaOutput = nullptr;
    QCheckBox* btnUseFilter = nullptr;
    ChasingArrows* ChasingArrowsFilter = nullptr;
    QLineEdit* txtFilter = nullptr;
    QPushButton* btnOk = nullptr;
    QRadioButton* btnAllWords = nullptr;
    QRadioButton* btnAnyWord = nullptr;
    ListBox* boxContents = nullptr;
    QLabel* txtItemCount = nullptr;
    Nub* nubOutput = nullptr;
    QLabel* txtSelectedLabel = nullptr;
    ChasingArrows* ChasingArrowsSel = nullptr;
    QTextEdit* txtSelected = nullptr;
    QLabel* txtAppInfo = nullptr;
    LinkingStaticText* txtAppUrl = nullptr;
    QTimer* timerSearch = nullptr;
    DisclosureTriangle* btnShowInput = nullptr;
    QLabel* txtInputItemsLabel = nullptr;
    ChasingArrows* ChasingArrowsFile = nullptr;
    QLabel* txtInputItems = nullptr;
    QTimer* timerInvalidateInputItems = nullptr;
    QCheckBox* btnShowDupes = nullptr;
    // Shown in place of the names line while a long rebuild reads: "Reading 12 of 40 files…".
    QLabel* txtReadProgress = nullptr;
    // The version range in the filter row: "From" and "To".
    QLabel* txtSinceLabel = nullptr;
    QComboBox* boxSince = nullptr;
    QLabel* txtUntilLabel = nullptr;
    QComboBox* boxUntil = nullptr;
    // The product box in the filter row, shown when the table holds several products.
    QLabel* txtProductLabel = nullptr;
    QComboBox* boxProduct = nullptr;
    MarkedCellDelegate* mMarkedCells = nullptr;

Q_SIGNALS:
    // A rebuild's table has replaced the one shown, and the notes list shows it.
    void TableShown();
    // The notes list was loaded (a reload through the filter, a new table, a sort).
    void ListLoaded();
    // The pane shows the text of the selected notes (or as many as were gathered before a cancel).
    void PaneFilled();

public:
    // The credit line and the home page shown under the pane.
    static QString AppCopyright;
    static QString HomePageUrl;

    // How much the desktop's text is larger than the text the layout was drawn for, across and
    // down (never below 1): the design's pixels are multiplied by it.
    static QSizeF FontScale(const QFont& font) { return ::FontScale::Of(font); }
    QSizeF LayoutScale() const { return mLayoutScale; }
    int ScaledX(int designPixels) const { return qRound(designPixels * mLayoutScale.width()); }
    int ScaledY(int designPixels) const { return qRound(designPixels * mLayoutScale.height()); }
    // The smallest window in which the layout still holds, in the current scale.
    QSize LayoutMinimumSize() const;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();
    void fitCaptions();
    void applyFontScale();
    void placeOnFirstStart();
    void fitInputItemsLabel();
    void fitColumnsToContent();
    void applyColumnFit();
    QString invitation() const;
    void applyColors();
    void setUpKeyboard();
    void setUpAccessibility();
    void connectControls();
    void Open();
    void selectRestoredFilter();
    QRect windowRect(const QWidget* control) const;
    void setWindowLeft(QWidget* control, int left);
    void setWindowTop(QWidget* control, int top);
    void nubInput_GetBounds(int& left, int& top, int& right, int& bottom);
    void nubOutput_GetBounds(int& left, int& top, int& right, int& bottom);
    void btnDeleteInputItem_Action();
    void btnShowInputItem_Action();
    void boxContents_CellClick(int row, int column);
    // The names line, the count label and the marks of the input list, off the GUI thread when the
    // files are many.
    void showInputItemnames();
    void inputNamesDone(InputNames&& names);
    // The names line and the count label for names (unread ones marked), the files read and those not.
    void showInputItemnames(const QStringList& names, int counted, int notRead);
    // Reloads the notes list: the rows of the table that pass the filter, in the list's order.
    void loadList(const ListRequest& request);
    void listLoaded(ListResult&& result);
    void boxContents_HeaderPressed(int column);
    void cancelRequested();
    void createRebuildMachinery();
    void startRebuild();
    void tableBuilt(const BuiltTable& built);
    void showTable(const BuiltTable& built);
    void showReadProgress(int filesDone, int filesInAll);
    void watchActiveFiles();
    void reloadChangedFiles();
    bool filesChangedSinceRead() const;
    QList<QByteArray> selectedRowTexts() const;
    QList<int> selectedTableRows() const;
    // The table rows the notes list shows, in its order.
    QList<int> shownTableRows() const;
    void paneFilled(PaneResult&& result);
    void createVersionRange();
    void placeVersionRange();
    void markBound(QComboBox* box, const QString& problem);
    void showWhyFolderFilesNotRead(int row);
    // Puts the Product column in front of the notes list's columns, or takes it away.
    void setProductColumn(int columns);

    QWidget* mCanvas = nullptr;
    MenuDispatch* mMenu = nullptr;
    std::shared_ptr<const StringTable> mTable;
    // The table whose rows the notes list shows (its rows' tags are rows of it). A new table
    // becomes it when the list is loaded from it; until then the list and the pane go on with
    // this one.
    std::shared_ptr<const StringTable> mListTable;
    std::shared_ptr<const RowTextIndex> mIndex;
    bool mOpened = false;
    bool mRebuilding = false;
    QPointer<BackgroundTableBuild> mBuild;
    // The tables of the files as the last build read them.
    std::shared_ptr<const FilesRead> mFilesRead;
    QTimer* mRebuildTimer = nullptr;
    QTimer* mProgressDelay = nullptr;
    QTimer* mChangedFilesTimer = nullptr;
    QFileSystemWatcher* mWatcher = nullptr;
    int mAddedFiles = 0;
    QStringList mBuildFiles;
    QHash<QString, QString> mWhyNotRead;
    // What the active files were when last read: size and modification time, or nothing.
    QHash<QString, FileStamp> mReadFileStamps;
    // The folders given, each with how its files fared, and every folder under them.
    QHash<QString, BuiltTable::Input> mFolderInputs;
    QSet<QString> mWatchedFolders;
    // A folder given has changed since the last read (a file came or went).
    bool mFolderChanged = false;
    QList<QByteArray> mReselectAfterBuild;
    int mReadProgressDone = 0;
    int mReadProgressAll = 0;
    // The window's work off the GUI thread: the latest request of each kind wins.
    std::unique_ptr<BackgroundJob<InputNames>> mNamesJob;
    std::unique_ptr<BackgroundJob<ListResult>> mListJob;
    std::unique_ptr<BackgroundJob<PaneResult>> mPaneJob;
    std::unique_ptr<BackgroundJob<QString>> mExportJob;
    std::unique_ptr<BackgroundJob<QString>> mCopyJob;
    std::unique_ptr<BackgroundJob<std::vector<int>>> mFitJob;
    // How wide the short columns of the notes list want to be for what they hold.
    std::vector<int> mWantedColumnWidths;
    // The notes the pane shows, which Copy copies whole.
    std::shared_ptr<const StringTable> mPaneTable;
    QList<int> mPaneRows;
    bool mPaneCutShort = false;
    // Set by Escape while the pane is filled: the fill ends with the notes gathered so far.
    std::shared_ptr<std::atomic<bool>> mPaneStop;
    CancelGesture* mCancelGesture = nullptr;
    // The filter text of the reload under way: words typed meanwhile leave OK on.
    QString mAppliedFilterText;
    // The words that chose the rows the list shows.
    QStringList mListWords;
    // The reload of the notes list asked for last.
    std::shared_ptr<const ListRequest> mLastListRequest;
    // The notes list's order: a column and its direction, or none (the table's order).
    int mSortColumn = -1;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
    // The table whose versions the range lists hold, and the bounds the list was last loaded with.
    const StringTable* mVersionListsOf = nullptr;
    // The versions of the table shown, latest first, as its build found them off the GUI thread.
    QStringList mTableVersions;
    // The products of the table shown, and whether the list has the Product column.
    QStringList mTableProducts;
    int mProductColumns = 0;
    // The table the notes list shows: the table itself, or with several products the same rows
    // with their product in front; for the table that is built, and for the list's.
    std::shared_ptr<const StringTable> mShownTable;
    std::shared_ptr<const StringTable> mListShown;
    const StringTable* mTableVersionsOf = nullptr;
    QString mLoadedSince;
    QString mLoadedUntil;
    QString mLoadedProduct;
    const StringTable* mProductListOf = nullptr;
    QSizeF mLayoutScale {1.0, 1.0};
    // The notes splitter's place in its area as designed; a narrower window pushes it no further left.
    static constexpr int OutputSplitterDesignLeft = 582;
    // Where the notes splitter was left (dragged, restored or scaled), and where the layout last put
    // it, across the content: a window too narrow for it pushes it left, and it comes back as the
    // window widens again.
    int mOutputSplitterWanted = 0;
    std::optional<int> mOutputSplitterPlaced;
    // Set once the user has resized a column of the notes list: from then on the widths are theirs.
    bool mUserColumnWidths = false;
    bool mSettingColumnWidths = false;
    // The filter was applied while processing was suspended: the list reloads when it resumes.
    bool mFilterPending = false;
    // The files changed while processing was suspended: the table is rebuilt when it resumes.
    bool mRebuildPending = false;
};
