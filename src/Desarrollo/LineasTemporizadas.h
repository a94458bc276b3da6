// The timed lines of a developer run's input files: each line starts with the world tick it is
// due at, then the words its switch reads; ticks never go back. A switch may also name words that
// start a line of their own with no tick (untimed lines: the caller says when they are due); the
// lines stay in file order, and a timed line is not taken before the untimed ones above it.
// Blank lines and lines starting with '#' are skipped, save the marks a switch names ("#NAME
// TICK": a tick of the run worth stopping at, from 1 up); a bad line (or one longer than 255
// characters, never cut) names the file and the line.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct LineaTemporizada {
    int32_t tick = 0; // kSinTick for an untimed line
    static constexpr int32_t kSinTick = -1;
    bool IsSinTick() const { return tick == kSinTick; }
    int32_t numero = 0; // line number in the file, from 1
    std::vector<std::string> palabras;
};

// A "#NAME TICK" line the switch reads as a mark.
struct MarcaLinea {
    std::string nombre; // without the '#'
    int32_t tick = 0;
    int32_t numero = 0;
};

class LineasTemporizadas {
public:
    // The mark names (without '#') read from the next file; any other '#' line stays a comment.
    void SetNombresMarca(std::vector<std::string> nombres) { nombresMarca_ = std::move(nombres); }
    // The first words of the untimed lines read from the next file; the validator sees the whole
    // line then, that word included.
    void SetPalabrasSinTick(std::vector<std::string> palabras) { palabrasSinTick_ = std::move(palabras); }

    // Checks the words after the tick of one line; false with the reason when the switch cannot
    // use them.
    using Validador = std::function<bool(const std::vector<std::string>& palabras, std::string& motivo)>;

    // Reads the file (or the text, named "nombre" in messages). False with "error" set to
    // "FILE:LINE: reason" at the first bad line; nothing is kept then.
    bool Lee(const std::string& ruta, const Validador& valida, std::string& error);
    bool LeeTexto(const std::string& nombre, const std::string& texto, const Validador& valida, std::string& error);

    // Timed lines due before "tick" are dropped (a loaded game has played them), up to the next
    // untimed line.
    void SaltaAntesDe(int32_t tick);
    static constexpr size_t kMaxLinea = 255;

    // The timed lines due at or before "tick" not yet taken, in file order, up to the next untimed
    // line.
    std::vector<LineaTemporizada> Toma(int32_t tick);
    // The next line not yet taken, timed or not; null at the end.
    const LineaTemporizada* GetSiguiente() const { return IsVacia() ? nullptr : &lineas_[siguiente_]; }
    void Avanza() {
        if (!IsVacia()) ++siguiente_;
    }
    // Whether the file held any untimed line.
    bool HaySinTick() const;
    bool IsVacia() const { return siguiente_ >= lineas_.size(); }
    size_t GetNumLineas() const { return lineas_.size(); }
    // The marks read, in file order.
    const std::vector<MarcaLinea>& GetMarcas() const { return marcas_; }

private:
    std::vector<LineaTemporizada> lineas_;
    std::vector<MarcaLinea> marcas_;
    std::vector<std::string> nombresMarca_;
    std::vector<std::string> palabrasSinTick_;
    size_t siguiente_ = 0;
};

// A whole word as a number, read the same in every locale; a real must be finite.
template <class T> bool LeeNumeroLinea(const std::string& w, T& v) {
    const auto [fin, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || fin != w.data() + w.size()) return false;
    if constexpr (std::is_floating_point_v<T>) return std::isfinite(v);
    return true;
}
