#pragma once

#include <string>
#include <string_view>

#include "net/JSONNode.h"

// Reads a language file or a start-up text document: a JSON object of "id" + number keys.
// Downloaded files carry no checksum, so a file is taken only when it is UTF-8 text (a leading
// byte-order mark is dropped) that parses to an object.
class LanguageDocument
{
public:
    // The document, or null with the reason in `error`.
    static SimpleJson::JSONNodePtr Parse(std::string_view text, std::string& error);
};
