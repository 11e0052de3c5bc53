#pragma once

#include <string>

namespace Device
{
// The system clipboard; headless, it is one text in memory, empty at start.
class Clipboard
{
public:
    static std::string GetText();
    static void SetText(std::string text);
};
}  // namespace Device
