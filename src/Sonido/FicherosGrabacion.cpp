// Names and lines of recordings, state files and rolling scripts.
#include "Sonido/FicherosGrabacion.h"

#include "utils/Fichero.h"
#include "utils/GestorFicheros.h"
#include "utils/MensajePantalla.h"
#include "utils/TextoSinCaso.h"
#include "utils/TablaCadenas.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

// Checks and resolves the names of recording files, and reads lines from and copies such files.
// RutaGrabacion passes a name through NombreGrabacionSeguro and yields the program path, which
// RutaCompletaGrabacion expands through the file manager. A refused name is reported on stderr and
// on screen.
bool NombreGrabacionSeguro(const char* nombre, const char* para) {
    const char* motivo = nullptr;
    if (!nombre || !*nombre)
        motivo = "empty";
    else if (nombre[0] == '\\' || nombre[0] == '/' || (nombre[0] && nombre[1] == ':'))
        motivo = "absolute";
    else {
        // Any ".." component, between separators of either kind.
        const char* p = nombre;
        while (*p && !motivo) {
            // Compares whole components: "a\..\b" is refused, while "a..b" is one component of
            // length 4 and passes.
            size_t n = std::strcspn(p, "\\/");
            if (n == 2 && p[0] == '.' && p[1] == '.') motivo = "outside its folder";
            p += n;
            if (*p) ++p;
        }
    }
    if (!motivo) return true;
    std::fprintf(stderr, "kstv2: %s name \"%s\" refused (%s)\n", para ? para : "file", nombre ? nombre : "", motivo);
    MuestraAviso(FormatoAviso("NNOM", "Nombre rechazado: %s"), nombre ? nombre : "");
    return false;
}

bool RutaGrabacion(const char* nombre, const char* para, std::string& programa) {
    static const char kPrefijo[] = "\\KSTV2\\OUTPUT\\";
    // Cleared first, so a refused name leaves no old path behind.
    programa.clear();
    if (nombre && EmpiezaTextoSinCaso(nombre, kPrefijo)) {
        // The prefix itself starts with a separator and would be refused as absolute, so only the
        // rest is checked. The -1 leaves out the terminator that sizeof counts.
        const char* resto = nombre + sizeof kPrefijo - 1;
        if (!NombreGrabacionSeguro(resto, para)) return false;
        programa = std::string(kDirSalidaGrabacion) + resto;
        return true;
    }
    if (!NombreGrabacionSeguro(nombre, para)) return false;
    programa = nombre;
    return true;
}

std::string RutaCompletaGrabacion(const std::string& programa) {
    return g_GestorFicheros ? g_GestorFicheros->GetRutaCompleta(programa.c_str()) : programa;
}

// False means a bad buffer or nothing left to read; a blank line returns true with empty text.
bool LeeLineaAcotada(Fichero& f, char* buffer, int32_t tamano) {
    if (!buffer || tamano <= 0) return false;
    buffer[0] = 0;
    int32_t n = 0;
    bool algo = false;
    for (;;) {
        char c = 0;
        if (f.Read(&c, 1) != 1) break;
        algo = true;
        if (c == '\n') break;
        if (c == '\r') {
            char s = 0;
            // A lone carriage return also ends a line, so the byte read ahead is given back to the
            // next one.
            if (f.Read(&s, 1) == 1 && s != '\n') f.Seek(-1, Fichero::SEEK_ACTUAL);
            break;
        }
        // The excess of a long line is read and dropped, so the next call starts on a new line. A
        // size of 8 keeps 7 characters.
        if (n < tamano - 1) buffer[n++] = c;
    }
    buffer[n] = 0;
    return algo;
}

bool CopiaFicheroGrabacion(const std::string& origen, const std::string& destino) {
    if (origen == destino) return true;
    FicheroDisco* a = GestorFicheros::OpenDisco(origen.c_str(), 0);
    if (!a) return false;
    std::vector<char> datos;
    char bloque[4096];
    for (int32_t n; (n = a->Read(bloque, int32_t(sizeof bloque))) > 0;) {
        datos.insert(datos.end(), bloque, bloque + n);
        // Keeps the total within what the 32-bit length of Write can hold.
        if (datos.size() > size_t(INT32_MAX / 2)) break;
    }
    CloseFichero(a);
    if (datos.size() > size_t(INT32_MAX / 2)) return false;
    // Opened only once the source is fully read and closed, so a refused or oversized source
    // leaves the destination untouched.
    FicheroDisco* b = GestorFicheros::OpenDisco(destino.c_str(), 1);
    if (!b) return false;
    // An empty source gives an empty file without a Write call; a short write returns false.
    bool ok = datos.empty() || b->Write(datos.data(), int32_t(datos.size())) == int32_t(datos.size());
    CloseFichero(b);
    return ok;
}
