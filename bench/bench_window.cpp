// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// The browser window with its real notes list: a rebuild (read, parse, de-duplicate, load the
// list), one filter reload through two words, and filling the pane with 1,000 selected notes with
// two words marked. Medians beside the targets. Run with QT_QPA_PLATFORM=offscreen:
//   bench_window CORPUS_ROOT [NOTES...]
#include "BenchSupport.h"
#include "ListBox.h"
#include "MainWindow.h"
#include "PreferencesModule.h"
#include "PreferencesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTemporaryDir>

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

void measure(const QString& root, qint64 notes)
{
    const bool large = notes >= 1000000;
    const QStringList files = corpus(root, notes);
    MainWindow* window = MainWindow::Instance();
    window->ProcessingIsSuspended = true;
    for (const QString& file : files)
        window->AddInputItem(QFileInfo(file), true);
    window->ProcessingIsSuspended = false;

    std::vector<double> rebuild;
    for (int i = 0; i < (large ? 3 : 5); ++i)
        rebuild.push_back(timeMs([&] { window->ProcessInputItems(); }));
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
    row("rebuild (read, parse, de-duplicate, load the list)", median(rebuild), large ? 5000 : 500);
    row("filter reload into the list, two words, all words", median(filter), large ? 1000 : 16);
    row("fill the pane with 1,000 notes, two words marked", median(fill), 100);
    delete window;
}

} // namespace

int main(int argc, char* argv[])
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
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
