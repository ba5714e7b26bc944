#include "CompositingProbe.h"

bool compositingManagerRunning()
{
    // The desktops of Windows and macOS always compose windows with their transparency.
    return true;
}
