// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QLabel>

// A label of one line that never shows a part of a word without saying so: text wider than the
// label ends in "…", and the whole text shows in the tooltip. Line feeds and other control
// characters (a file may have one in its name) show as visible marks, so that the text stays on
// the one line the label has. The label's text() stays the whole text; only its drawing is cut.
class ElidedLabel : public QLabel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ElidedLabel)

public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // The text as it is drawn: on one line, and cut with "…" where the label is too narrow.
    QString ShownText() const;
    bool IsElided() const;
    // What the tooltip shows: the tooltip set on the label, else the whole text while it is cut.
    QString ToolTipText() const;

    // The text on one line: a line break (LF, CR, CR LF, a form feed, a line or paragraph
    // separator) shows as "⏎", a tab as a blank, any other control character as "�".
    static QString OneLine(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int textWidth() const;
};
