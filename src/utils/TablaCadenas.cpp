// The string table.
#include "utils/TablaCadenas.h"

#include "utils/AvisoFichero.h"
#include "utils/RegistroLecturas.h"
#include "utils/Memoria.h"
#include "utils/ParserMsb.h"
#include "utils/MarcaUtf8.h"

#include <cstring>

// Reads lines made of a four-byte key, one separator and a text into entradas_, and finds the
// texts again by the key packed into a uint32_t. Load passes the file's bytes to LoadTexto, which
// sets cargada_; GetCadena then searches in file order, so the first of two equal keys wins.
// FormatoTabla adds a check for texts that serve as printf formats and falls back to the built-in
// one.
TablaCadenas* g_TablaCadenas = nullptr;

namespace {
// The text every failed lookup returns, refreshed to " " each time.
char g_CadenaFalta[300] = " ";

bool FinLinea(char c) { return c == '\r' || c == '\n'; }
} // namespace

uint32_t IdCadena(const char* texto) {
    uint32_t id = 0;
    bool fin = !texto;
    for (int i = 0; i < 4; ++i) {
        uint8_t c = 0;
        if (!fin) {
            c = uint8_t(texto[i]);
            fin = c == 0;
        }
        // Once the terminator is met nothing more is read and zero bytes fill the rest: "AB" gives
        // 0x41420000.
        id = (id << 8) | c;
    }
    return id;
}

int TablaCadenas::Load(const char* carpeta, const char* nombre) {
    std::string ruta = std::string(carpeta ? carpeta : "") + (nombre ? nombre : "");
    return Load(ruta.c_str());
}

int TablaCadenas::Load(const char* ruta) {
    Clear();
    int32_t tamano = 0;
    char* datos = CargaFicheroEnMemoria(ruta, &tamano);
    if (!datos) return 1;
    LoadTexto(datos, size_t(tamano));
    FreeMemoria(datos);
    // The game goes on: a string the table lacks shows blank.
    if (tamano == 0) {
        AvisaFichero(ruta, "empty file; its strings show blank");
    } else {
        bool legible = false;
        // One entry whose four key bytes are all printable ASCII is enough to count the file as
        // readable. The entries are kept either way; only the notice depends on this.
        for (const Entrada& e : entradas_) {
            bool ascii = true;
            for (int k = 0; k < 32; k += 8)
                ascii = ascii && ((e.id >> k) & 0xFF) >= 0x20 && ((e.id >> k) & 0xFF) < 0x7F;
            legible = legible || ascii;
        }
        if (!legible) AvisaFichero(ruta, "no line starts with a four-character key; its strings show blank");
    }
    return 0;
}

void TablaCadenas::LoadTexto(const char* d, size_t n) {
    Clear();
    size_t i = LargoMarcaUtf8(d, n);
    while (i < n) {
        size_t inicio = i;
        while (i < n && i - inicio < 4 && !FinLinea(d[i])) ++i;
        if (i - inicio == 4) {
            uint32_t id = 0;
            // The cast to uint8_t keeps a byte above 0x7F from spreading its sign over the bytes
            // already packed.
            for (size_t k = 0; k < 4; ++k) id = (id << 8) | uint8_t(d[inicio + k]);
            // The separator is skipped whatever it is, even the CR of the line end.
            if (i < n) ++i;
            size_t t = i;
            while (i < n && !FinLinea(d[i])) ++i;
            size_t fin = i;
            while (fin > t && d[fin - 1] == ' ') --fin;
            // The text ends at the first '#'. Trailing spaces were trimmed before this cut, so
            // "DIFF Hard #x" gives "Hard " with its space.
            const void* almohadilla = std::memchr(d + t, '#', fin - t);
            if (almohadilla) fin = size_t(static_cast<const char*>(almohadilla) - d);
            // Texts longer than the table holds are cut.
            if (fin - t > kMaxTexto) fin = t + kMaxTexto;
            entradas_.push_back({id, std::string(d + t, fin - t)});
        } else {
            // A short line: skip what is left of it.
            while (i < n && !FinLinea(d[i])) ++i;
        }
        // CR, LF and CRLF each count as one line end. When CRLF directly follows the key, the CR
        // has already gone as the separator and only the LF is left.
        if (i < n && d[i] == '\r') ++i;
        if (i < n && d[i] == '\n') ++i;
    }
    cargada_ = true;
}

void TablaCadenas::Clear() {
    entradas_.clear();
    cargada_ = false;
}

const char* TablaCadenas::GetCadena(uint32_t id, uint32_t* falta) const {
    // An id of 0 comes from a null or empty name, so it fails without a search.
    if (cargada_ && id != 0) {
        for (const Entrada& e : entradas_) {
            if (e.id != id) continue;
            if (falta) *falta = 0;
            AnotaLecturaId(LECTURA_CADENA, "", id, true);
            return e.texto.c_str();
        }
    }
    AnotaLecturaId(LECTURA_CADENA, "", id, false);
    if (falta) *falta = 1;
    g_CadenaFalta[0] = ' ';
    g_CadenaFalta[1] = '\0';
    return g_CadenaFalta;
}

const char* TablaCadenas::GetCadenaNombre(const char* nombre, uint32_t* falta) const {
    return GetCadena(IdCadena(nombre), falta);
}

int32_t EmpaquetaIdTexto(const char* texto) { return int32_t(IdCadena(texto)); }

int CuentaTextosFormato(const char* formato) {
    if (!formato) return -1;
    int n = 0;
    for (const char* p = formato; *p; ++p) {
        if (*p != '%') continue;
        // When '%' ends the format, p now stands on the terminator and the function returns -1
        // before the loop could step past it.
        ++p;
        if (*p == 's')
            ++n;
        else if (*p != '%')
            return -1;
    }
    return n;
}

const char* FormatoTabla(const TablaCadenas* tabla, const char* clave, const char* porDefecto) {
    if (!tabla || !clave) return porDefecto;
    uint32_t falta = 0;
    const char* texto = tabla->GetCadenaNombre(clave, &falta);
    const int esperados = CuentaTextosFormato(porDefecto);
    // A built-in "%s: %s" accepts only table texts with exactly two "%s". A text with "%d" counts
    // as -1 and can never match, since esperados is not negative here.
    if (falta || !*texto || esperados < 0 || CuentaTextosFormato(texto) != esperados) return porDefecto;
    return texto;
}

const char* FormatoAviso(const char* clave, const char* porDefecto) {
    return FormatoTabla(g_TablaCadenas, clave, porDefecto);
}
