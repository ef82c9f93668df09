// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// The browser window with its real notes list: a rebuild (read, parse, de-duplicate, load the
// list), one filter reload through two words, and filling the pane with 1,000 and with 100,000
// selected notes with two words marked, with the longest frames and how soon Escape ends a fill.
// Medians beside the targets. Run with QT_QPA_PLATFORM=offscreen:
//   bench_window CORPUS_ROOT [NOTES...]
#include "BenchSupport.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"
#include "WindowIdle.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using BenchSupport::corpus;
using BenchSupport::median;
using BenchSupport::timeMs;

void row(const char* work, double ms, double target)
{
    printf("  %-52s %10.1f ms   target <= %6.0f ms   %s\n", work, ms, target, ms <= target ? "ok" : "MISSED");
}

// The longest time between two turns of the event loop while it lives.
class FrameWatch
{
public:
    FrameWatch()
    {
        mTimer.setInterval(0);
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

// Runs the event loop for a while, as an idle window does.
void runEventLoop(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void measure(const QString& root, qint64 notes)
{
    const bool large = notes >= 1000000;
    const QStringList files = corpus(root, notes);
    MainWindow* window = MainWindow::Instance();
    window->ProcessingIsSuspended = true;
    for (const QString& file : files)
        window->AddInputItem(QFileInfo(file), true);
    window->ProcessingIsSuspended = false;

    // A rebuild reads on worker threads; the window's event loop runs meanwhile. The longest
    // stretch between two turns of the loop is what a user typing or scrolling would feel.
    std::vector<double> rebuild, rebuildFrame;
    for (int i = 0; i < (large ? 3 : 5); ++i) {
        FrameWatch frames;
        rebuild.push_back(timeMs([&] {
            window->ProcessInputItems();
            WaitUntilIdle(window);
        }));
        rebuildFrame.push_back(frames.Longest());
    }
    const int shownAll = window->boxContents->ListCount();

    window->txtFilter->setText(u"listbox crash"_qs);
    window->btnUseFilter->setChecked(true);
    std::vector<double> filter;
    for (int i = 0; i < 21; ++i)
        filter.push_back(timeMs([&] { window->ProcessFilter(); }));
    const int shownFiltered = window->boxContents->ListCount();

    // 1,000 notes of the unfiltered list, the two words marked in the pane.
    window->btnUseFilter->setChecked(false);
    QList<int> thousand;
    for (int r = 0; r < std::min(1000, window->boxContents->ListCount()); ++r)
        thousand.append(r);
    window->SuppressSelectionUpdate = true;
    window->boxContents->SetSelectedRows(thousand);
    window->SuppressSelectionUpdate = false;
    std::vector<double> fill;
    for (int i = 0; i < 5; ++i)
        fill.push_back(timeMs([&] { window->UpdateSelectedContent(); }));

    printf("\n%lld notes in %lld files: %d shown, %d through \"listbox crash\"\n", static_cast<long long>(notes),
        static_cast<long long>(files.size()), shownAll, shownFiltered);
    row("rebuild (read, parse, de-duplicate, load the list)", median(rebuild), large ? 1000 : 100);
    row("  longest frame while a rebuild reads", median(rebuildFrame), 50);
    row("filter reload into the list, two words, all words", median(filter), large ? 1000 : 16);
    row("fill the pane with 1,000 notes, two words marked", median(fill), 100);

    // Up to 100,000 notes (duplicates shown, so that the smaller corpus has as many), the same two
    // words marked: the fill itself and the longest stretch without a turn of the event loop while
    // it runs (the pane's layout of the text before goes on meanwhile), how long after an Escape
    // press a fill ends, and the longest stretch while the pane lays out the text it was given.
    window->btnShowDupes->setChecked(true);
    WaitUntilIdle(window);
    QList<int> many;
    for (int r = 0; r < std::min(100000, window->boxContents->ListCount()); ++r)
        many.append(r);
    window->SuppressSelectionUpdate = true;
    window->boxContents->SetSelectedRows(many);
    window->SuppressSelectionUpdate = false;
    // Between two runs the pane is emptied, so that one run's layout doesn't run into the next.
    const auto emptyPane = [window, &many] {
        window->SuppressSelectionUpdate = true;
        window->boxContents->SetSelectedRows({});
        window->SuppressSelectionUpdate = false;
        window->UpdateSelectedContent();
        QCoreApplication::processEvents();
        window->SuppressSelectionUpdate = true;
        window->boxContents->SetSelectedRows(many);
        window->SuppressSelectionUpdate = false;
    };
    std::vector<double> bigFill, fillFrame, cancel;
    qsizetype characters = 0;
    for (int i = 0; i < 3; ++i) {
        FrameWatch frames;
        bigFill.push_back(timeMs([&] { window->UpdateSelectedContent(); }));
        fillFrame.push_back(frames.Longest());
        characters = window->txtSelected->toPlainText().size();
        emptyPane();
    }
    printf("  fill of %lld notes, %.1f M characters\n", static_cast<long long>(many.size()), double(characters) / 1e6);
    row("fill the pane with up to 100,000 notes", median(bigFill), 2000);
    row("  longest frame while filling", median(fillFrame), 100);
    for (int i = 0; i < 5; ++i) {
        // The key goes in 200 ms after the fill starts, whenever the loop next looks at events.
        QElapsedTimer clock;
        QTimer::singleShot(200, Qt::PreciseTimer, window, [window] {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(window->txtSelected, &escape);
        });
        clock.start();
        window->UpdateSelectedContent();
        cancel.push_back(double(clock.nsecsElapsed()) / 1e6 - 200);
        if (i + 1 < 5)
            emptyPane();
    }
    printf("  after a cancel: \"%s\"\n", qPrintable(window->txtSelectedLabel->text()));
    emptyPane();
    row("  a fill ends after Escape", median(cancel), 100);

    // The pane lays the text out in steps on the GUI thread after the fill.
    window->UpdateSelectedContent();
    FrameWatch layoutFrames;
    runEventLoop(3000);
    row("  longest frame in the 3 s after the fill", layoutFrames.Longest(), 100);
    emptyPane();
    delete window;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    setvbuf(stdout, nullptr, _IOLBF, 0);
    PreferencesModule::InitPrefs(QStringLiteral("Quorlin Preferences"));
    MainWindow::SetDisplaySettingsHook([](MainWindow* w) { PreferencesWindow::ApplySettings(w); });
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        fputs("usage: bench_window CORPUS_ROOT [NOTES...]\n", stderr);
        return 2;
    }
    printf("Browser window with its notes list (medians)\n");
    for (qint64 notes : BenchSupport::sizes(args, 2))
        measure(args.at(1), notes);
    PreferencesModule::Reset();
    return 0;
}
