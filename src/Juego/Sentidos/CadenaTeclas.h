// A code recognised as it is typed, one character at a time.
#pragma once

#include <cstdint>

class CadenaTeclas {
public:
    static constexpr int32_t kMaxLargo = 51;

    // Keeps at most 51 characters of the code (none for null) and starts matching anew.
    void Init(const char* codigo);
    // True when this character completes the code. A wrong character restarts the match, counting
    // as the first character of a new attempt when it is the code's first.
    bool Avanza(char c);
    int32_t GetPosicion() const { return posicion; }

private:
    char codigo[kMaxLargo + 1] = {};
    int32_t posicion = 0;
};
