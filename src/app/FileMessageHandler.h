// SPDX-FileCopyrightText: 2026 Corvala developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// Writes every message as one line to the per-run log file, and to standard error when that is a
// terminal or there is no log file; warnings and worse go to standard error in any case, for the
// desktop's journal. Lines are gathered and written together; none written before
// a warning, a fatal message or the exit is lost.
void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
