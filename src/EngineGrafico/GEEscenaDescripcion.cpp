// The scene's block description: reading its "FDES" section.
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/LectorStream.h"
#include "utils/TextoSinCaso.h"

#include <cstring>

namespace {

// A list: a count, then that many 32-bit values. The count is checked against the bytes left.
bool LeeLista(LectorStream& r, CArrayDin<int32_t>& l, int32_t paso) {
    uint32_t c = 0;
    if (!r.LeeUint32(c) || c > r.Restante() / 4) return false;
    if (!l.Init(int32_t(c), paso) || (c && l.AddElementos(int32_t(c)) < 0)) return false;
    for (uint32_t k = 0; k < c; k++)
        if (!r.LeeInt32(l[int32_t(k)])) return false;
    return true;
}

} // namespace

void GEGestorBloques::Libera() {
    escena = nullptr;
    items.Free();
    listasPuntoVista.Free();
    estadoPuntoVista.Free();
    comun.Free();
}

int32_t GEGestorBloques::FindItem(const char* nombre) const {
    if (!nombre) return -1;
    char buscado[33] = {};
    std::strncpy(buscado, nombre, 32);
    for (int32_t i = 0; i < items.GetNumElementos(); i++)
        if (IgualTextoSinCaso(items[i].nombre, buscado)) return i;
    return -1;
}

int GEEscena::LeeDescripcion(LectorDescripcion& lector, GEEscena* escena) {
    // No stream, a short head, a wrong tag or an unknown version: all a bad head.
    if (!lector.fichero || !lector.bloques) return 6;
    GEGestorBloques& b = *lector.bloques;
    LectorStream r(lector.fichero);
    uint8_t cab[8];
    if (!r.Lee(cab, 8) || std::memcmp(cab, "FDES", 4) != 0 || std::memcmp(cab + 4, "0100", 4) != 0) return 6;
    uint32_t w[8];
    for (uint32_t& v : w)
        if (!r.LeeUint32(v)) return 4;
    uint64_t resto = r.Restante();
    uint32_t numPuntosVista = w[5], numItems = w[7];
    // Counts bounded by the bytes after the head, before anything is allocated: every viewpoint
    // list takes at least its count, every item its name and four counts per viewpoint.
    if (numPuntosVista > resto / 4) return 12;
    if (numItems > resto / (32 + 16 * uint64_t(numPuntosVista))) return 8;

    if (!b.items.Init(int32_t(numItems), 1) || (numItems && b.items.AddElementos(int32_t(numItems)) < 0) ||
        !b.listasPuntoVista.Init(int32_t(numPuntosVista), 1) ||
        (numPuntosVista && b.listasPuntoVista.AddElementos(int32_t(numPuntosVista)) < 0) ||
        !b.estadoPuntoVista.Init(int32_t(numPuntosVista), 1) ||
        (numPuntosVista && b.estadoPuntoVista.AddElementos(int32_t(numPuntosVista)) < 0))
        return 8;
    for (uint32_t v = 0; v < numPuntosVista; v++) b.estadoPuntoVista[int32_t(v)] = 0;

    if (!r.VeA(w[1])) return 7;
    for (uint32_t i = 0; i < numItems; i++) {
        GEItemBloques& it = b.items[int32_t(i)];
        if (!r.Lee(it.nombre, 32)) return 8;
        it.nombre[32] = 0;
        if (!it.puntosVista.Init(int32_t(numPuntosVista), 1) ||
            (numPuntosVista && it.puntosVista.AddElementos(int32_t(numPuntosVista)) < 0))
            return 9;
        for (uint32_t v = 0; v < numPuntosVista; v++)
            for (int l = 0; l < 4; l++)
                if (!LeeLista(r, it.puntosVista[int32_t(v)].listas[l], 1)) return l < 2 ? 9 : 10;
    }
    if (!r.VeA(w[3])) return 7;
    if (!LeeLista(r, b.comun, 5)) return 11;
    if (!r.VeA(w[4])) return 7;
    for (uint32_t v = 0; v < numPuntosVista; v++)
        if (!LeeLista(r, b.listasPuntoVista[int32_t(v)], 1)) return 12;
    b.escena = escena;
    return 0;
}
