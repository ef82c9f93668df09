// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include "ListBox.h"
#include "PreferencesTarget.h"

#include <QPushButton>
#include <QStringList>
#include <QTextEdit>
#include <QWidget>

// A stand-in for the browser window: the notes list, the selected-notes pane and the OK button as
// the browser window lays them out, its captured design values, and a record of every operation
// that the Preferences window asks of it.
class BrowserWindowDouble final : public QWidget, public PreferencesTarget
{
public:
    static QStringList sixHeadings()
    {
        return {QStringLiteral("Version"), QStringLiteral("Type"), QStringLiteral("Misc"), QStringLiteral("Feedback"),
            QStringLiteral("Case/Topic"), QStringLiteral("Note")};
    }

    // One call of an operation, with the state of the window at that moment.
    struct Call
    {
        QString name;
        bool suspended = false;
        bool paneHidden = false;
        bool okHidden = false;
    };

    explicit BrowserWindowDouble(const QStringList& headings = sixHeadings(),
        const QString& widths = QStringLiteral("60,40,40,65,80,*"), int textSize = 10)
    {
        resize(806, 404);
        boxContents = new ListBox(this);
        boxContents->setGeometry(17, 174, 533, 212);
        boxContents->SetColumnCount(int(headings.size()));
        for (int i = 0; i < headings.size(); ++i)
            boxContents->SetHeading(i, headings[i]);
        boxContents->SetColumnWidths(widths);
        boxContents->SetTextSize(textSize);
        txtSelected = new QTextEdit(this);
        txtSelected->setGeometry(564, 190, 225, 162);
        btnOk = new QPushButton(QStringLiteral("OK"), this);
        btnOk->setGeometry(588, 155, 34, 18);
        btnOk->hide();
        // Captured as the browser window captures them when it opens.
        InitColumnWidths = boxContents->ColumnWidths().split(u',');
        InitTextSize = boxContents->TextSize();
    }

    ListBox* boxContents = nullptr;
    QTextEdit* txtSelected = nullptr;
    QPushButton* btnOk = nullptr;
    QStringList InitColumnWidths;
    int InitTextSize = 0;
    bool ProcessingIsSuspended = false;

    QList<Call> calls;

    QStringList callNames() const
    {
        QStringList names;
        for (const Call& call : calls)
            names.append(call.name);
        return names;
    }
    qsizetype count(const QString& name) const { return callNames().count(name); }
    // The pane's text size in points.
    int paneTextSize() const { return txtSelected->font().pointSize(); }

    ListBox* GetBoxContents() override { return boxContents; }
    QTextEdit* GetTxtSelected() override { return txtSelected; }
    QPushButton* GetBtnOk() override { return btnOk; }
    QStringList GetInitColumnWidths() const override { return InitColumnWidths; }
    int GetInitTextSize() const override { return InitTextSize; }
    bool GetProcessingIsSuspended() const override { return ProcessingIsSuspended; }
    void SetProcessingIsSuspended(bool suspended) override { ProcessingIsSuspended = suspended; }
    void UpdateLayout() override { record(QStringLiteral("UpdateLayout")); }
    void UpdateInputItemnames() override { record(QStringLiteral("UpdateInputItemnames")); }
    void UpdateFilter() override { record(QStringLiteral("UpdateFilter")); }
    void UpdateSelectedContent() override { record(QStringLiteral("UpdateSelectedContent")); }
    void Refresh() override { record(QStringLiteral("Refresh")); }

private:
    void record(const QString& name)
    {
        calls.append({name, ProcessingIsSuspended, txtSelected->isHidden(), btnOk->isHidden()});
    }
};
