// Unique entity names and their saved counters.
#include "Juego/ObjetosMundo/GeneradorNombres.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

// Looks the cut prefix up by linear search, adds a counter starting at 0 if there is none, then
// joins both. The first two calls with "farol" give "farol00000" and "farol00001".
void GeneradorNombres::Genera(char* salida, size_t tamano, const char* prefijo) {
    if (!prefijo) prefijo = "";
    // Prefixes longer than the limit count with their first kMaxPrefijo characters.
    char clave[kLongNombre];
    std::snprintf(clave, sizeof clave, "%.*s", int(kMaxPrefijo), prefijo);
    Contador* c = nullptr;
    for (Contador& k : contadores)
        if (std::strcmp(k.prefijo, clave) == 0) c = &k;
    if (!c) {
        contadores.emplace_back();
        c = &contadores.back();
        std::memcpy(c->prefijo, clave, sizeof clave);
    }
    char digitos[16];
    const int nd = std::snprintf(digitos, sizeof digitos, "%05d", int(c->contador));
    // Stops at the largest int32_t instead of overflowing.
    if (c->contador < 2147483647) c->contador++;
    // Room left for the prefix: 31 - 5 = 26 characters, or 25 once the counter reaches 100000 and
    // takes six digits.
    const int cabe = kLongNombre - 1 - nd;
    char nombre[kLongNombre];
    std::snprintf(nombre, sizeof nombre, "%.*s%s", cabe, c->prefijo, digitos);
    if (salida && tamano > 0) std::snprintf(salida, tamano, "%s", nombre);
}

int GeneradorNombres::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    auto Falla = [this] {
        contadores.clear();
        listo = 0;
        return 1;
    };
    // Emptied before reading, so a save whose set-up byte is 0 leaves no old counters behind.
    if (!grabar) contadores.clear();
    s->SerializaUint8(grabar, listo);
    if (s->HayError()) return Falla();
    if (!listo) return 0;
    int32_t n = int32_t(contadores.size());
    // Each counter takes at least its text's length word and its number.
    if (!SerializaCuenta(grabar, s, n, 8, kMaxContadores)) {
        if (!grabar && !s->HayError()) s->MarcaError("saved name counter count out of range");
        return Falla();
    }
    if (!grabar) contadores.assign(size_t(n), Contador{});
    for (Contador& c : contadores) {
        if (SerializaCadena(grabar, c.prefijo, kLongNombre, s)) return Falla();
        s->SerializaInt32(grabar, c.contador);
        if (s->HayError()) return Falla();
        // A negative number would put a minus sign into the names, as in "-0001", so the load is
        // refused.
        if (!grabar && c.contador < 0) {
            s->MarcaError("saved name counter out of range");
            return Falla();
        }
    }
    return 0;
}

// The fallback keeps counters of its own, separate from those of a world.
GeneradorNombres& GetGeneradorNombres() {
    if (g_Mundo) return g_Mundo->generadorNombres;
    static GeneradorNombres generador;
    return generador;
}
