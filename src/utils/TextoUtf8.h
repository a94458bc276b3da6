// Latin-1 text (the game's single-byte code page, its upper half taken as Latin-1) as UTF-8.
#pragma once

#include <string>
#include <string_view>

inline std::string Latin1AUtf8(std::string_view latin1) {
    std::string r;
    r.reserve(latin1.size());
    for (const char c : latin1) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            r += c;
        } else {
            r += char(0xC0 | (b >> 6));
            r += char(0x80 | (b & 0x3F));
        }
    }
    return r;
}
