#include "ClipboardReader.h"

struct ClipboardReader::Private
{
};

ClipboardReader::ClipboardReader() = default;

ClipboardReader::~ClipboardReader() = default;

std::optional<ClipboardReader::Content> ClipboardReader::read(int)
{
    return std::nullopt;
}

void ClipboardReader::setTimeout(int) { }
