// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QToolButton>

// A triangle that shows or hides something: pointing down when open, right when closed. A click
// flips it. Action follows every change of Value, also one made by code.
class DisclosureTriangle final : public QToolButton
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisclosureTriangle)

public:
    explicit DisclosureTriangle(QWidget* parent = nullptr);

    bool Value() const { return isChecked(); }
    void SetValue(bool open) { setChecked(open); }

Q_SIGNALS:
    void Action();

protected:
    // Only the arrow: a triangle has no button face, open or closed.
    void paintEvent(QPaintEvent* event) override;
};
