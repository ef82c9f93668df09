// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "MenuDispatch.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

class ColorButton;
class PreferencesTarget;
class QCheckBox;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QSlider;

// The window in which the user changes the application's settings. There is no OK or Cancel:
// every change writes all of the window's settings to the preferences store and applies them to
// the browser window (the target) at once.
//
// Creating the window opens it: it reads every setting from the store into its controls, builds
// one check box per column of the target's notes list, and applies everything to the target. So a
// window created and closed without ever being shown is how the stored settings reach the browser
// window at start-up (ApplySettings). Closing the window stores its position and deletes it; the
// next opening creates a new one, which again shows what the store holds.
class PreferencesWindow final : public QWidget, public MenuCommandHandler
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesWindow)

public:
    // The name under which the window's position is stored.
    static inline const QString WindowName = QStringLiteral("PreferencesWindow");
    // The feedback page of a report; "{ID}" stands for the report number.
    static inline const QString DefaultFeedbackUrl
        = QStringLiteral("https://feedback.quorlin.app/feedback/viewreport.php?reportid={ID}");

    // Creates and opens a window for the target, which may be null: then the window writes the
    // store but applies nothing. The target must outlive the window.
    explicit PreferencesWindow(PreferencesTarget* target, QWidget* parent = nullptr);
    ~PreferencesWindow() override;

    // The one open Preferences window, or null when none is open.
    static PreferencesWindow* Current();
    // The open window, or a new one for the target (not yet shown) when none is open.
    static PreferencesWindow* Instance(PreferencesTarget* target);
    // Opens a window without showing it and closes it at once: every stored setting reaches the
    // target, and every setting of the window is written to the store. The browser window calls
    // this while it opens.
    static void ApplySettings(PreferencesTarget* target);

    // Fills the controls from the store, builds the column check boxes and sizes the window to
    // them, then applies everything.
    void Init();
    // Writes every setting to the store and applies it to the target. Does nothing until Init
    // has filled the controls.
    void UpdateControls();

    // "itemClose" and "itemPreferences" close the window: while it is in front, the Preferences
    // command closes it instead of showing it.
    bool HandleMenuCommand(const QString& itemName) override;

    // Set at the end of Init.
    bool mtInited = false;

    QLabel* txtBehaviorLabel = nullptr;
    QFrame* Separator3 = nullptr;
    QCheckBox* btnLiveFilter = nullptr;
    QCheckBox* btnShowInputItemPaths = nullptr;
    QLabel* StaticText1 = nullptr;
    QLineEdit* txtPartialPathMatch = nullptr;
    QLabel* StaticText2 = nullptr;
    QLabel* txtFeedbackUrlLabel = nullptr;
    QPlainTextEdit* txtFeedbackUrl = nullptr;
    QLabel* txtCustomizeLabel = nullptr;
    QFrame* Separator2 = nullptr;
    QCheckBox* btnTextSize = nullptr;
    QSlider* barTextSize = nullptr;
    QLabel* txtTextSize = nullptr;
    QCheckBox* btnRowHeight = nullptr;
    QSlider* barRowHeight = nullptr;
    QLabel* txtRowHeight = nullptr;
    QCheckBox* btnFoundTextInColor = nullptr;
    ColorButton* btnFoundTextColor = nullptr;
    QCheckBox* btnFoundTextInBold = nullptr;
    QLabel* txtShowLabel = nullptr;
    QFrame* Separator1 = nullptr;
    // One check box per column of the notes list; element 0 is laid out, Init adds the others.
    std::vector<QCheckBox*> btnShowCol;
    QCheckBox* btnShowFullNote = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void fitToFont();
    void fitRows();
    QRect designOf(const QWidget* control) const;
    void setDesign(QWidget* control, const QRect& rect);
    void Open();
    QCheckBox* newShowColumnBox();
    void applySettings();
    void btnShowCol_Action(int index);
    QString feedbackUrlText() const;

    // How found words are marked, as the target last had it applied.
    struct Marking
    {
        bool inColor = false;
        QColor color;
        bool inBold = false;
        friend bool operator==(const Marking&, const Marking&) = default;
    };
    Marking marking() const;

    PreferencesTarget* mTarget = nullptr;
    QScrollArea* mScroll = nullptr;
    QWidget* mPage = nullptr;
    // Each control's rectangle as drawn for the design's text, and the window's size; the window
    // shows them scaled to its font.
    struct Design
    {
        QPointer<QWidget> control;
        QRect rect;
    };
    std::vector<Design> mDesign;
    QSize mDesignSize;
    bool mFitting = false;
    bool mFitAgain = false;
    bool mUpdating = false;
    bool mUpdateAgain = false;
    // What the target had when the last change was applied: the filter is reloaded only when
    // live filtering is turned on, the pane re-marked only when the marking changed.
    bool mLiveFilterApplied = false;
    Marking mMarkingApplied;
};
