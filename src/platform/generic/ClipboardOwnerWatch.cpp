#include "ClipboardOwnerWatch.h"

struct ClipboardOwnerWatch::Private
{
};

ClipboardOwnerWatch::ClipboardOwnerWatch() = default;

ClipboardOwnerWatch::~ClipboardOwnerWatch() = default;

void ClipboardOwnerWatch::mark() { }

bool ClipboardOwnerWatch::changedSinceMark()
{
    return true;
}
