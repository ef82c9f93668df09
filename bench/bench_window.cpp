// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// The browser window with its real notes list, as a user meets it: a start with the files restored
// from the settings, a rebuild (every file read again, de-duplicated, the list loaded), a filter
// reload through two words, filling the pane with 1,000 and with up to 100,000 selected notes with
// two words marked, how soon Escape ends a fill, the 3 s after a fill while the pane lays its text
// out, and a sort of the whole list by Version and by Note; then a start with 1,000 small files
// restored. Each timing ends when its result has arrived in the window (the table shown, the list
// loaded, the pane filled), and the event loop runs as in the program meanwhile, its longest stretch
// without a turn (a frame a user would feel) measured beside it. Medians beside the targets. Run
// with QT_QPA_PLATFORM=offscreen:
//   bench_window CORPUS_ROOT [NOTES...]
#include "BenchSupport.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "MiscHelpers.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

using BenchSupport::corpus;
using BenchSupport::median;

void row(const char* work, double ms, double target)
{
    printf("  %-56s %9.1f ms   target <= %5.0f ms   %s\n", work, ms, target, ms <= target ? "ok" : "MISSED");
}

void note(const char* work, double ms)
{
    printf("  %-56s %9.1f ms\n", work, ms);
}

// The longest stretch between two turns of the event loop while it lives. A timer a few
// milliseconds apart looks at the clock: it runs only when the loop turns, so a gap between two of
// its runs is a stretch the loop spent elsewhere (give or take its interval). Unlike a timer that
// fires at every turn, it leaves the loop idle in between, as the program's loop is, and the
// cores to the window's work.
class FrameWatch
{
public:
    static constexpr int Interval = 4;

    FrameWatch()
    {
        mTimer.setTimerType(Qt::PreciseTimer);
        mTimer.setInterval(Interval);
        QObject::connect(&mTimer, &QTimer::timeout, &mTimer, [this] {
            mLongest = std::max(mLongest, double(mSince.nsecsElapsed()) / 1e6);
            mSince.restart();
        });
        mSince.start();
        mTimer.start();
    }
    double Longest() const { return std::max(mLongest, double(mSince.nsecsElapsed()) / 1e6); }

private:
    QTimer mTimer;
    QElapsedTimer mSince;
    double mLongest = 0;
};

// Runs the event loop until done() holds, as the program's own loop runs: it sleeps when there is
// nothing to do. False after the time-out.
bool runUntil(const std::function<bool()>& done, int timeoutMs = 180000)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer look;
    look.setTimerType(Qt::PreciseTimer);
    look.setInterval(1);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    look.start();
    loop.exec();
    return done();
}

void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    runUntil([&] { return clock.elapsed() >= ms; });
}

// The window's work is done: the table read, the list loaded, the pane and the names line filled.
bool settle(MainWindow* window)
{
    const QPointer<MainWindow> alive(window);
    const bool idle = runUntil([&] { return !alive || !alive->isBusy(); });
    if (!idle)
        fputs("  (the window was still busy after three minutes)\n", stderr);
    return idle;
}

// The time from a start to the moment a signal of the window arrives, in ms.
class Arrival
{
public:
    template<class Signal> Arrival(MainWindow* window, Signal signal)
    {
        mClock.start();
        mConnection = QObject::connect(window, signal, window, [this] {
            if (!mAt)
                mAt = double(mClock.nsecsElapsed()) / 1e6;
        });
    }
    ~Arrival() { QObject::disconnect(mConnection); }
    Q_DISABLE_COPY_MOVE(Arrival)

    bool Arrived() const { return mAt.has_value(); }
    double Ms() const { return mAt.value_or(-1); }
    // Times from this moment on.
    void Restart()
    {
        mAt.reset();
        mClock.restart();
    }

private:
    QElapsedTimer mClock;
    std::optional<double> mAt;
    QMetaObject::Connection mConnection;
};

// The first time a widget paints after it is armed, in ms on the clock given.
class PaintWatch final : public QObject
{
public:
    PaintWatch(QWidget* widget, const QElapsedTimer& clock)
        : mWidget(widget)
        , mClock(clock)
    {
        widget->installEventFilter(this);
    }
    void Arm() { mArmed = true; }
    std::optional<double> At() const { return mAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mWidget && event->type() == QEvent::Paint && mArmed && !mAt)
            mAt = double(mClock.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QWidget* mWidget;
    const QElapsedTimer& mClock;
    bool mArmed = false;
    std::optional<double> mAt;
};

// With QUORLIN_BENCH_SLOW_EVENTS=MS set, every event that holds the event loop longer than that
// is named on standard error (its receiver, its type, how long): where a long frame comes from.
class WatchedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Within an event only the paints are named: which widget a slow repaint spent its time on.
        if (mSlowMs <= 0 || (mDepth > 0 && event->type() != QEvent::Paint))
            return QApplication::notify(receiver, event);
        QByteArray what = QByteArray(receiver->metaObject()->className()) + ' ' + receiver->objectName().toUtf8();
        if (const QObject* parent = receiver->parent())
            what += QByteArray(" in ") + parent->metaObject()->className() + ' ' + parent->objectName().toUtf8();
        const int type = event->type();
        QElapsedTimer clock;
        clock.start();
        ++mDepth;
        const auto done = qScopeGuard([&] {
            --mDepth;
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            if (ms >= mSlowMs)
                fprintf(stderr, "    slow event: %6.1f ms  %s, event %d%s\n", ms, what.constData(), type,
                    mDepth > 0 ? " (within the one below)" : "");
        });
        return QApplication::notify(receiver, event);
    }

private:
    int mDepth = 0;
    const double mSlowMs = qEnvironmentVariableIntValue("QUORLIN_BENCH_SLOW_EVENTS");
};

// The settings' list of input files as the window stores it: from the bottom row up, the first file
// the bottom one.
void restoreFiles(const QStringList& files)
{
    QStringList fields;
    for (qsizetype i = files.size() - 1; i >= 0; --i) {
        fields.append(MiscHelpers::Base64SaveInfo(QFileInfo(files.at(i))));
        fields.append(u"true"_qs);
    }
    Preferences& prefs = PreferencesModule::Prefs();
    prefs.Clear();
    prefs.SetPref(QStringLiteral("InputFiles"), fields.join(u'\t'));
}

// Files that a rebuild must read again: what they hold stays, their time stamps change.
void touch(const QStringList& files)
{
    for (const QString& file : files)
        utimensat(AT_FDCWD, QFile::encodeName(file).constData(), nullptr, 0);
}

struct Start
{
    double shown = 0; // the count of notes set
    double painted = 0; // and on the screen
    double longestFrame = 0;
    double open = 0; // the window made and opened, before the loop turns again
};

// Opens the window on restored files and waits until the notes are counted on the screen.
Start startWith(const QStringList& files, MainWindow*& window)
{
    delete MainWindow::Existing();
    restoreFiles(files);
    Start start;
    QElapsedTimer clock;
    clock.start();
    window = MainWindow::Instance();
    start.open = double(clock.nsecsElapsed()) / 1e6;
    FrameWatch frames;
    Arrival shown(window, &MainWindow::TableShown);
    PaintWatch paint(window->txtItemCount, clock);
    const QMetaObject::Connection arm
        = QObject::connect(window, &MainWindow::TableShown, window, [&paint] { paint.Arm(); });
    // A table with no notes is shown before the files are read.
    runUntil([&] { return shown.Arrived() && window->boxContents->ListCount() > 0 && paint.At(); });
    QObject::disconnect(arm);
    start.shown = start.open + shown.Ms();
    start.painted = paint.At().value_or(-1);
    start.longestFrame = frames.Longest();
    settle(window);
    return start;
}

// Selects the rows (the pane follows, as after a click) and waits until the pane shows them.
// Returns the time from the selection to the filled pane.
double selectAndFill(MainWindow* window, const QList<int>& rows)
{
    Arrival filled(window, &MainWindow::PaneFilled);
    window->boxContents->SetSelectedRows(rows);
    runUntil([&] { return filled.Arrived(); });
    return filled.Ms();
}

void emptyPane(MainWindow* window)
{
    selectAndFill(window, {});
    settle(window);
}

QList<int> firstRows(int count)
{
    QList<int> rows(count);
    for (int r = 0; r < count; ++r)
        rows[r] = r;
    return rows;
}

// A click on a heading, as the header view passes it on.
double sortBy(MainWindow* window, int column, double& frame)
{
    FrameWatch frames;
    Arrival loaded(window, &MainWindow::ListLoaded);
    Q_EMIT window->boxContents->header()->sectionClicked(column);
    runUntil([&] { return loaded.Arrived(); });
    frame = frames.Longest();
    return loaded.Ms();
}

void measure(const QString& root, qint64 notes)
{
    const bool large = notes >= 1000000;
    const QStringList files = corpus(root, notes);
    const int runs = large ? 3 : 5;

    // A start with the files restored from the settings: from the window's making to the count of
    // its notes on the screen.
    std::vector<double> startShown, startPainted, startFrame, startOpen;
    MainWindow* window = nullptr;
    for (int i = 0; i < runs; ++i) {
        const Start start = startWith(files, window);
        startShown.push_back(start.shown);
        startPainted.push_back(start.painted);
        startFrame.push_back(start.longestFrame);
        startOpen.push_back(start.open);
    }
    const int shownAll = window->boxContents->ListCount();

    // A rebuild reads every file again (their stamps changed) on worker threads while the window
    // goes on; it ends when the new table is shown.
    std::vector<double> rebuild, rebuildFrame;
    for (int i = 0; i < runs; ++i) {
        touch(files);
        FrameWatch frames;
        Arrival shown(window, &MainWindow::TableShown);
        window->ProcessInputItems();
        runUntil([&] { return shown.Arrived(); });
        rebuild.push_back(shown.Ms());
        settle(window);
        rebuildFrame.push_back(frames.Longest());
    }

    // The filter's words, then reloads through them.
    window->txtFilter->setText(u"listbox crash"_qs);
    window->btnUseFilter->setChecked(true);
    settle(window);
    std::vector<double> filter, filterFrame;
    for (int i = 0; i < (large ? 7 : 21); ++i) {
        FrameWatch frames;
        Arrival loaded(window, &MainWindow::ListLoaded);
        window->ProcessFilter();
        runUntil([&] { return loaded.Arrived(); });
        filter.push_back(loaded.Ms());
        settle(window);
        filterFrame.push_back(frames.Longest());
    }
    const int shownFiltered = window->boxContents->ListCount();

    // 1,000 notes of the whole list, the two words marked in the pane (the words come from the
    // field whether or not the filter is on).
    window->btnUseFilter->setChecked(false);
    settle(window);
    std::vector<double> fill;
    for (int i = 0; i < 5; ++i) {
        fill.push_back(selectAndFill(window, firstRows(std::min(1000, window->boxContents->ListCount()))));
        settle(window);
        emptyPane(window);
    }

    printf("\n%lld notes in %lld files: %d shown, %d through \"listbox crash\"\n", static_cast<long long>(notes),
        static_cast<long long>(files.size()), shownAll, shownFiltered);
    row("start, restored files: the count of notes shown", median(startShown), 1000);
    note("  ... and painted", median(startPainted));
    note("  the window made and opened (before the loop runs)", median(startOpen));
    row("  longest frame after it opened", median(startFrame), 50);
    row("rebuild (read, parse, de-duplicate, load the list)", median(rebuild), large ? 1000 : 100);
    row("  longest frame while a rebuild reads", median(rebuildFrame), 50);
    row("filter reload into the list, two words, all words", median(filter), large ? 1000 : 16);
    row("  longest frame while it reloads", median(filterFrame), 50);
    row("fill the pane with 1,000 notes, two words marked", median(fill), 100);

    // Up to 100,000 notes (duplicates shown, so that the smaller corpus has as many), the same two
    // words marked: the fill and the longest frame while it runs; how long after an Escape press
    // a fill ends; the longest frame in the 3 s after a fill, while the pane lays its text out.
    window->btnShowDupes->setChecked(true);
    settle(window);
    const QList<int> many = firstRows(std::min(100000, window->boxContents->ListCount()));
    std::vector<double> bigFill, fillFrame, afterFrame;
    qsizetype characters = 0;
    for (int i = 0; i < 3; ++i) {
        FrameWatch frames;
        bigFill.push_back(selectAndFill(window, many));
        fillFrame.push_back(frames.Longest());
        characters = window->txtSelected->document()->characterCount();
        FrameWatch after;
        runFor(3000);
        afterFrame.push_back(after.Longest());
        emptyPane(window);
    }
    printf("  fill of %lld notes, %.1f M characters\n", static_cast<long long>(many.size()), double(characters) / 1e6);
    row("fill the pane with up to 100,000 notes", median(bigFill), 1000);
    row("  longest frame while filling", median(fillFrame), 50);
    row("  longest frame in the 3 s after the fill", median(afterFrame), 100);

    // The key goes to the list while the fill runs, a quarter into a fill's usual time.
    const int keyAfter = std::max(1, int(median(bigFill) / 4));
    std::vector<double> cancel;
    QString cancelled;
    for (int i = 0; i < 5; ++i) {
        // Both clocks start together.
        Arrival filled(window, &MainWindow::PaneFilled);
        QElapsedTimer clock;
        std::optional<double> keyAt;
        QTimer key;
        key.setSingleShot(true);
        key.setTimerType(Qt::PreciseTimer);
        QObject::connect(&key, &QTimer::timeout, &key, [&] {
            if (filled.Arrived())
                return;
            keyAt = double(clock.nsecsElapsed()) / 1e6;
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window->boxContents, &escape);
        });
        clock.start();
        key.start(keyAfter);
        window->boxContents->SetSelectedRows(many);
        runUntil([&] { return filled.Arrived(); });
        if (keyAt)
            cancel.push_back(filled.Ms() - *keyAt);
        cancelled = window->txtSelectedLabel->text();
        settle(window);
        emptyPane(window);
    }
    if (cancel.empty()) {
        printf("  a fill ends after Escape: every fill ended before the key came\n");
    } else {
        printf("  after a cancel: \"%s\" (%lld of 5 fills still running when the key came)\n", qPrintable(cancelled),
            static_cast<long long>(cancel.size()));
        row("  a fill ends after Escape", median(cancel), 100);
    }

    // The whole list (duplicates shown), by a click on a heading and again the other way round.
    std::vector<double> byVersion, byNote, sortFrame;
    for (int i = 0; i < 2; ++i) {
        double frame = 0;
        byVersion.push_back(sortBy(window, 0, frame));
        sortFrame.push_back(frame);
        settle(window);
        byNote.push_back(sortBy(window, 5, frame));
        sortFrame.push_back(frame);
        settle(window);
    }
    printf("  sort of %d notes\n", window->boxContents->ListCount());
    note("sort the whole list by Version", median(byVersion));
    note("sort the whole list by Note", median(byNote));
    row("  longest frame while it sorts", median(sortFrame), 50);
    delete window;
}

// A start with many small files restored: the input list filled and the names line made, each file
// read.
void measureManyFiles(const QString& root, int count)
{
    const QString folder = root + QStringLiteral("/files-") + QString::number(count);
    const QString marker = folder + QStringLiteral("/.complete");
    if (!QFileInfo::exists(marker)) {
        QDir(folder).removeRecursively();
        CorpusGenerator generator;
        generator.releases = count;
        generator.notes = qint64(count) * 10;
        generator.Write(folder);
        QFile(marker).open(QIODevice::WriteOnly);
    }
    QStringList files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
        files.append(dir.filePath(name));

    std::vector<double> settled, frame;
    MainWindow* window = nullptr;
    for (int i = 0; i < 5; ++i) {
        delete MainWindow::Existing();
        restoreFiles(files);
        QElapsedTimer clock;
        clock.start();
        window = MainWindow::Instance();
        FrameWatch frames;
        settle(window);
        settled.push_back(double(clock.nsecsElapsed()) / 1e6);
        frame.push_back(frames.Longest());
    }
    printf("\n%lld small files restored: %d in the input list, %d notes shown, names line %s\n",
        static_cast<long long>(files.size()), window->boxInputItems->ListCount(), window->boxContents->ListCount(),
        window->txtInputItems->text().isEmpty() ? "empty" : "made");
    note("start: the input list, the names line and the notes settled", median(settled));
    row("  longest frame after it opened", median(frame), 50);
    delete window;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    WatchedApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        fputs("usage: bench_window CORPUS_ROOT [NOTES...]\n", stderr);
        return 2;
    }
    printf("Browser window with its notes list (medians; frames measured to within %d ms)\n", FrameWatch::Interval);
    for (qint64 notes : BenchSupport::sizes(args, 2))
        measure(args.at(1), notes);
    measureManyFiles(args.at(1), 1000);
    PreferencesModule::Reset();
    return 0;
}
