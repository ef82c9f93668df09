// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

// Makes the program's own painted controls known to screen readers as what they are: a splitter
// handle as a splitter with its position, the link label as a link, the colour swatch as a button
// and the busy indicator as an animation. Safe to call more than once.
void InstallAccessibleControls();
