// The listener of the program's data reads.
#include "utils/RegistroLecturas.h"

#include <string>

namespace {
// Passes reported data reads on to a single listener held in a global pointer, and drops them
// while it is null.
RegistroLecturas* g_registro = nullptr;
}

RegistroLecturas* SetRegistroLecturas(RegistroLecturas* r) {
    RegistroLecturas* anterior = g_registro;
    g_registro = r;
    return anterior;
}

void AnotaLectura(TipoLectura tipo, const char* nombre, bool hallada) {
    if (g_registro) g_registro->Lectura(tipo, nombre ? nombre : "", hallada);
}

bool HayRegistroLecturas() { return g_registro != nullptr; }

void AnotaLecturaId(TipoLectura tipo, const char* prefijo, uint32_t id, bool hallada) {
    if (!g_registro) return;
    std::string nombre = prefijo ? prefijo : "";
    // Bytes are taken from high to low and zero bytes are left out, so 0x41420000 adds just "AB".
    for (int i = 0; i < 4; i++)
        if (const char c = char(id >> (24 - 8 * i))) nombre += c;
    g_registro->Lectura(tipo, nombre.c_str(), hallada);
}
