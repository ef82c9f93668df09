// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
//
// Any bytes as the preferences file, then the Preferences window opened on them as the browser
// window opens it: every value the window reads and shows (sliders, colours, check boxes, the
// column boxes, the feedback address) must neither crash nor hang, and what the window writes
// back must be what it shows. The store lives in a throw-away home folder.
#include "ColorButton.h"
#include "ListBox.h"
#include "MessageBox.h"
#include "Preferences.h"
#include "PreferencesModule.h"
#include "PreferencesTarget.h"
#include "PreferencesWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTextEdit>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// The part of the browser window that the Preferences window sets: the notes list with its six
// columns, the pane and the OK button.
class Target final : public QWidget, public PreferencesTarget
{
public:
    Target()
    {
        resize(806, 404);
        list = new ListBox(this);
        list->setGeometry(17, 174, 533, 212);
        list->SetColumnCount(6);
        const QStringList headings {QStringLiteral("Version"), QStringLiteral("Type"), QStringLiteral("Misc"),
            QStringLiteral("Feedback"), QStringLiteral("Case/Topic"), QStringLiteral("Note")};
        for (int c = 0; c < 6; ++c)
            list->SetHeading(c, headings.at(c));
        list->SetColumnWidths(QStringLiteral("60,40,40,65,80,*"));
        pane = new QTextEdit(this);
        pane->setGeometry(564, 190, 225, 162);
        ok = new QPushButton(QStringLiteral("OK"), this);
        ok->hide();
        widths = list->ColumnWidths().split(u',');
    }

    ListBox* GetBoxContents() override { return list; }
    QTextEdit* GetTxtSelected() override { return pane; }
    QPushButton* GetBtnOk() override { return ok; }
    QStringList GetInitColumnWidths() const override { return widths; }
    int GetInitTextSize() const override { return 10; }
    bool GetProcessingIsSuspended() const override { return suspended; }
    void SetProcessingIsSuspended(bool value) override { suspended = value; }
    void UpdateLayout() override { }
    void UpdateInputItemnames() override { }
    void UpdateFilter() override { }
    void UpdateSelectedContent() override { }
    void Refresh() override { }

    ListBox* list = nullptr;
    QTextEdit* pane = nullptr;
    QPushButton* ok = nullptr;
    QStringList widths;
    bool suspended = false;
};

QApplication* app = nullptr;
Target* target = nullptr;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_preferences_window: %s\n", what);
        std::abort();
    }
}

// The slider's value is the stored number, held to the slider's range.
void checkSlider(const QSlider* slider, const char* key)
{
    int stored = -1;
    PreferencesModule::Prefs().GetPref(QString::fromLatin1(key), stored);
    check(slider->value() >= slider->minimum() && slider->value() <= slider->maximum(), "a slider left its range");
    check(stored == slider->value(), "a slider shows another number than the one written back");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QString home = QDir::temp().filePath(QStringLiteral("quorlin-fuzz-prefs-window-%1").arg(getpid()));
    QDir().mkpath(home);
    qputenv("HOME", QFile::encodeName(home));
    QStandardPaths::setTestModeEnabled(true);
    app = new QApplication(*argc, *argv);
    SetMessageBoxHook([](const QString&, const QString&) {});
    // A store without a file: what the window writes stays in memory.
    PreferencesModule::Prefs();
    target = new Target;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Preferences& store = PreferencesModule::Prefs();
    store.ReadBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));

    // As the browser window does while it opens, then as the user opens the window.
    PreferencesWindow::ApplySettings(target);
    QPointer<PreferencesWindow> window = new PreferencesWindow(target);
    checkSlider(window->barTextSize, "textSize");
    checkSlider(window->barRowHeight, "rowHeight");
    check(window->btnShowCol.size() == 6, "not one column box per column");
    const int shownSize = window->btnTextSize->isChecked() ? window->barTextSize->value() : target->GetInitTextSize();
    check(target->list->TextSize() == shownSize, "the notes list has another text size than the window shows");
    bool live = !window->btnLiveFilter->isChecked();
    store.GetPref(QStringLiteral("liveFilter"), live);
    check(live == window->btnLiveFilter->isChecked(), "live filtering shows another value than it wrote");
    check(target->ok->isHidden() == live, "the OK button doesn't follow live filtering");
    QString url;
    store.GetPref(QStringLiteral("FeedbackUrl"), url);
    check(!url.contains(u'\n'), "the feedback address was written with a line break");

    // A change through the controls writes the store and applies it again.
    window->btnFoundTextInBold->click();
    window->barTextSize->setValue(window->barTextSize->maximum());
    // Closing deletes the window.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    check(!window, "the closed window lives on");
    return 0;
}
