// The timed lines of a developer run's input files: each line starts with the world tick it is
// due at, then the words its switch reads; ticks never go back. Blank lines and lines starting
// with '#' are skipped; a bad line (or one longer than 255 characters, never cut) names the file
// and the line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct LineaTemporizada {
    int32_t tick = 0;
    int32_t numero = 0; // line number in the file, from 1
    std::vector<std::string> palabras;
};

class LineasTemporizadas {
public:
    // Checks the words after the tick of one line; false with the reason when the switch cannot
    // use them.
    using Validador = std::function<bool(const std::vector<std::string>& palabras, std::string& motivo)>;

    // Reads the file (or the text, named "nombre" in messages). False with "error" set to
    // "FILE:LINE: reason" at the first bad line; nothing is kept then.
    bool Lee(const std::string& ruta, const Validador& valida, std::string& error);
    bool LeeTexto(const std::string& nombre, const std::string& texto, const Validador& valida, std::string& error);

    // Lines due before "tick" are dropped: a loaded game has played them.
    void SaltaAntesDe(int32_t tick);
    static constexpr size_t kMaxLinea = 255;

    // The lines due at or before "tick" not yet taken, in file order.
    std::vector<LineaTemporizada> Toma(int32_t tick);
    bool IsVacia() const { return siguiente_ >= lineas_.size(); }
    size_t GetNumLineas() const { return lineas_.size(); }

private:
    std::vector<LineaTemporizada> lineas_;
    size_t siguiente_ = 0;
};
