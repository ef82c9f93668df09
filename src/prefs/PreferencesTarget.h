// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QStringList>

class ListBox;
class QPushButton;
class QTextEdit;

// The window that the Preferences window applies its settings to: the browser window. It lives in
// a higher layer, so the Preferences window sees it only through this interface.
//
// The accessors carry a Get prefix so that the browser window can keep its controls and
// properties under their own names (boxContents, InitTextSize, ProcessingIsSuspended ...) while it
// implements them. UpdateLayout, UpdateInputItemnames and UpdateFilter are the browser window's
// own operations of those names.
class PreferencesTarget
{
public:
    virtual ~PreferencesTarget() = default;

    // The notes list. Its column count and headings give the Preferences window one column check
    // box per column; the Preferences window sets its text size, default row height, column widths
    // and which columns the user can resize.
    virtual ListBox* GetBoxContents() = 0;
    // The selected-notes pane; the Preferences window sets its text size and shows or hides it.
    virtual QTextEdit* GetTxtSelected() = 0;
    // The filter's OK button; the Preferences window shows it exactly while live filtering is off.
    virtual QPushButton* GetBtnOk() = 0;

    // The notes list's column widths and text size as laid out, captured when the window opened.
    virtual QStringList GetInitColumnWidths() const = 0;
    virtual int GetInitTextSize() const = 0;

    // While set, the window neither rebuilds its table nor reloads its notes list.
    virtual bool GetProcessingIsSuspended() const = 0;
    virtual void SetProcessingIsSuspended(bool suspended) = 0;

    // Lays the window out again: after the pane or the OK button was shown or hidden.
    virtual void UpdateLayout() = 0;
    // Refreshes the line of input file names and its count label.
    virtual void UpdateInputItemnames() = 0;
    // Reacts to a change of the filter text or of the live-filter setting.
    virtual void UpdateFilter() = 0;
    // Fills the selected-notes pane again from the selected notes, with the found words marked as
    // the store says now; the notes list and its selection stay as they are.
    virtual void UpdateSelectedContent() = 0;
    // Redraws the whole window.
    virtual void Refresh() = 0;
};
