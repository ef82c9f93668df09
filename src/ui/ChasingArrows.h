// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QTimer>
#include <QWidget>

// A small busy indicator: two arrows chasing each other round a circle. It turns while it is
// visible and enabled, and stands still otherwise.
class ChasingArrows final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ChasingArrows)

public:
    explicit ChasingArrows(QWidget* parent = nullptr);

    bool isSpinning() const { return mTimer.isActive(); }
    int frame() const { return mFrame; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateTimer();

    static constexpr int Frames = 12;
    QTimer mTimer;
    int mFrame = 0;
};
