#pragma once

#include <QtGlobal>

class QMessageLogContext;
class QString;

// Writes every message as one line to the per-run log file and to standard error.
void fileMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message);
