// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quorlin developers
#pragma once

#include <QString>

#include <functional>

namespace ExceptionHelpers {

// Writes the message to the system log as an informational entry. The flag is not used.
void Log(const QString& message, bool flag);

// Tests see the log lines instead of the system log while a sink is set; an empty function
// restores the system log.
void SetLogSink(std::function<void(const QString&)> sink);

} // namespace ExceptionHelpers
