// The timed lines of a developer run's input files.
#include "Desarrollo/LineasTemporizadas.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// Splits at whitespace, so no word is ever empty and a blank line gives an empty list. LeeTexto
// relies on both when it looks at p[0][0].
std::vector<std::string> Palabras(const std::string& linea) {
    std::vector<std::string> p;
    std::istringstream in(linea);
    for (std::string w; in >> w;) p.push_back(w);
    return p;
}

} // namespace

bool LineasTemporizadas::Lee(const std::string& ruta, const Validador& valida, std::string& error) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) {
        error = ruta + ": cannot be read";
        // LeeTexto, which otherwise does this clearing, is not reached on this path, so the lines
        // of an earlier file are dropped here.
        lineas_.clear();
        marcas_.clear();
        siguiente_ = 0;
        return false;
    }
    std::ostringstream texto;
    texto << f.rdbuf();
    return LeeTexto(ruta, texto.str(), valida, error);
}

bool LineasTemporizadas::LeeTexto(const std::string& nombre, const std::string& texto, const Validador& valida,
                                  std::string& error) {
    lineas_.clear();
    marcas_.clear();
    siguiente_ = 0;
    // Lines and marks gather in locals and reach the members only after the last line has passed,
    // so a failure halfway leaves the object empty.
    std::vector<LineaTemporizada> leidas;
    std::vector<MarcaLinea> marcas;
    std::istringstream in(texto);
    int32_t numero = 0;
    int32_t ultimoTick = 0;
    auto falla = [&](const std::string& motivo) {
        error = nombre + ":" + std::to_string(numero) + ": " + motivo;
        return false;
    };
    for (std::string linea; std::getline(in, linea);) {
        ++numero;
        // Done before the length check, so a 255-character line ending in CRLF still fits.
        if (!linea.empty() && linea.back() == '\r') linea.pop_back();
        if (linea.size() > kMaxLinea) return falla("a line longer than " + std::to_string(kMaxLinea) + " characters");
        std::vector<std::string> p = Palabras(linea);
        if (p.empty()) continue;
        if (p[0][0] == '#') {
            const std::string marca = p[0].substr(1);
            // The name must touch the '#': "# NAME" gives an empty first word after it and is
            // normally skipped as a comment.
            if (std::find(nombresMarca_.begin(), nombresMarca_.end(), marca) == nombresMarca_.end()) continue;
            int32_t tick = 0;
            if (p.size() != 2 || !LeeNumeroLinea(p[1], tick) || tick < 1)
                return falla("the mark " + p[0] + " wants one tick from 1 up");
            marcas.push_back(MarcaLinea{marca, tick, numero});
            continue;
        }
        // Tested before the tick is parsed, since these words are not numbers. ultimoTick stays as
        // it was, so tick order is still checked across untimed lines.
        if (std::find(palabrasSinTick_.begin(), palabrasSinTick_.end(), p[0]) != palabrasSinTick_.end()) {
            std::string motivo;
            if (valida && !valida(p, motivo)) return falla(motivo);
            leidas.push_back(LineaTemporizada{LineaTemporizada::kSinTick, numero, std::move(p)});
            continue;
        }
        int32_t tick = -1;
        const std::string& t = p[0];
        const auto [fin, ec] = std::from_chars(t.data(), t.data() + t.size(), tick);
        // The whole word has to be digits: "12x" stops short of the end and is refused.
        if (ec != std::errc() || fin != t.data() + t.size() || tick < 0)
            return falla("the line must start with a tick from 0 up, not \"" + t + "\"");
        // Equal ticks pass: 5, 5, 8 reads, while 8 then 5 fails.
        if (tick < ultimoTick) return falla("tick " + t + " goes back from " + std::to_string(ultimoTick));
        ultimoTick = tick;
        // t refers to p[0], so it must not be used after this erase.
        p.erase(p.begin());
        std::string motivo;
        if (valida && !valida(p, motivo)) return falla(motivo);
        leidas.push_back(LineaTemporizada{tick, numero, std::move(p)});
    }
    lineas_ = std::move(leidas);
    marcas_ = std::move(marcas);
    return true;
}

void LineasTemporizadas::SaltaAntesDe(int32_t tick) {
    // Strictly less: lines due at the tick itself stay for Toma.
    while (siguiente_ < lineas_.size() && !lineas_[siguiente_].IsSinTick() && lineas_[siguiente_].tick < tick)
        ++siguiente_;
}

std::vector<LineaTemporizada> LineasTemporizadas::Toma(int32_t tick) {
    std::vector<LineaTemporizada> r;
    // With lines at 3, 5, an untimed one and 5, Toma(5) returns the first two. The last 5 comes
    // only after Avanza has passed the untimed line.
    while (siguiente_ < lineas_.size() && !lineas_[siguiente_].IsSinTick() && lineas_[siguiente_].tick <= tick)
        r.push_back(lineas_[siguiente_++]);
    return r;
}

bool LineasTemporizadas::HaySinTick() const {
    return std::any_of(lineas_.begin(), lineas_.end(), [](const LineaTemporizada& l) { return l.IsSinTick(); });
}
