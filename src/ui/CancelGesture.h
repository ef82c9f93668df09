// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

// The user's way of cutting a long loop short: Escape, or Ctrl+period, pressed while the loop
// runs. A loop calls ResetUserCancelled when it starts and UserCancelled after each step (after
// YieldToEventLoop, which is when the key press arrives). The keys are watched from the first call
// of either function on; they still reach the focused control as usual.
bool UserCancelled();
void ResetUserCancelled();
