// The report of a developer run.
#include "Desarrollo/InformeDesarrollo.h"

#include "utils/TextoUtf8.h"

#include <charconv>

// Closes whatever was open first, so the same object can be opened again. Standard output leaves
// propio_ false, which is how Cierra knows to drop the pointer without closing the stream.
bool InformeDesarrollo::Abre(const std::string& ruta) {
    Cierra();
    if (ruta.empty() || ruta == "-") {
        f_ = stdout;
        return true;
    }
    f_ = std::fopen(ruta.c_str(), "wb");
    propio_ = f_ != nullptr;
    return f_ != nullptr;
}

// Append mode keeps what the file already holds, and an empty path or "-" has no special meaning
// here.
bool InformeDesarrollo::AbreAlFinal(const std::string& ruta) {
    Cierra();
    f_ = std::fopen(ruta.c_str(), "ab");
    propio_ = f_ != nullptr;
    return f_ != nullptr;
}

void InformeDesarrollo::Cierra() {
    if (f_ && propio_) std::fclose(f_);
    f_ = nullptr;
    propio_ = false;
}

std::string InformeDesarrollo::Utf8(const std::string& latin1) { return Latin1AUtf8(latin1); }

void InformeDesarrollo::Linea(const std::string& texto) {
    if (!f_) return;
    const std::string linea = Utf8(texto) + '\n';
    std::fwrite(linea.data(), 1, linea.size(), f_);
    std::fflush(f_);
}

std::string InformeDesarrollo::Real(double v) {
    char b[64];
    // to_chars ignores the locale, so 1.5 gives "1.500" everywhere. It adds no terminator, hence
    // the string is built up to fin.
    const auto [fin, ec] = std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, 3);
    if (ec != std::errc()) return "nan";
    return std::string(b, fin);
}
