// The overlay layer of a scene: reading its "FDES" section.
#include "EngineGrafico/GECapaSuperposicion.h"

#include "EngineGrafico/GEGestorBloques.h"
#include "EngineGrafico/LectorStream.h"
#include "utils/LectorBytes.h"

#include <cstring>
#include <vector>

namespace {
// Reads an overlay section into items with their pictures, and keeps for each viewpoint the list
// of items it shows. Lee takes the head, the picture library, the item records and then the lists,
// in that order: items borrow bitmaps from the library and list entries point into the item
// arrays. AddItem, QuitaItem and QuitaMarcados edit those lists afterwards, and they refuse to
// work unless valida is set. Libera empties the layer but keeps the stream bound, so Lee can run
// again.
constexpr uint32_t kTamanoItem = 32;
} // namespace

// Releases first, so a call without an image leaves no earlier picture behind: the position and
// values are stored, but creado stays 0 and the result is false.
bool GEMascaraPlana::Crea(float px, float py, int32_t v, float a, float b, GEBitmap* img) {
    Libera();
    x = px;
    y = py;
    valor = v;
    f0 = a;
    f1 = b;
    if (!img) return false;
    imagen = img;
    creado = 1;
    return true;
}

int GECapaSuperposicion::Init(Fichero* f) {
    if (!f) return 2;
    fichero = f;
    return 0;
}

// The two arrays share one numbering. With 3 elements in items, n = 4 becomes 1 and gives
// items2[1].
GEMascaraPlana* GECapaSuperposicion::GetItem(int32_t n) {
    if (n < 0) return nullptr;
    if (n < items.GetNumElementos()) return &items[n];
    n -= items.GetNumElementos();
    return n < items2.GetNumElementos() ? &items2[n] : nullptr;
}

namespace {

// Keeps the entries for which guarda answers true, in order.
template <class F> bool Filtra(CArrayDin<EntradaCapa>& l, F guarda) {
    // The survivors are copied out before the list is set up anew with the same capacity and step,
    // then written back in order. When nothing was dropped the list is left untouched.
    std::vector<EntradaCapa> quedan;
    for (int32_t i = 0; i < l.GetNumElementos(); i++)
        if (guarda(l[i])) quedan.push_back(l[i]);
    if (int32_t(quedan.size()) == l.GetNumElementos()) return true;
    int32_t paso = l.GetPaso();
    if (!l.Init(l.GetCapacidad(), paso)) return false;
    if (!quedan.empty() && l.AddElementos(int32_t(quedan.size())) < 0) return false;
    for (size_t i = 0; i < quedan.size(); i++) l[int32_t(i)] = quedan[i];
    return true;
}

} // namespace

bool GECapaSuperposicion::AddItem(GEMascaraPlana* item, int32_t pv, bool marcado) {
    if (!valida || !item || pv < 0 || pv >= listas.GetNumElementos()) return false;
    CArrayDin<EntradaCapa>& l = listas[pv];
    // An item already listed keeps its entry and its mark, so one that came from the section stays
    // unmarked even if it is added again with marcado true, and QuitaMarcados will not remove it.
    for (int32_t i = 0; i < l.GetNumElementos(); i++)
        if (l[i].item == item) return true;
    int32_t e = l.AddElementos(1);
    if (e < 0) return false;
    l[e].item = item;
    l[e].marcado = marcado ? 1 : 0;
    return true;
}

bool GECapaSuperposicion::AddItemIndice(int32_t item, int32_t pv, bool marcado) {
    return AddItem(GetItem(item), pv, marcado);
}

bool GECapaSuperposicion::QuitaItem(const GEMascaraPlana* item, int32_t pv) {
    if (!valida || pv < 0 || pv >= listas.GetNumElementos()) return false;
    return Filtra(listas[pv], [item](const EntradaCapa& e) { return e.item != item; });
}

bool GECapaSuperposicion::QuitaItemIndice(int32_t item, int32_t pv) {
    GEMascaraPlana* m = GetItem(item);
    // An item that does not exist cannot be listed, so the answer depends only on the layer and
    // the viewpoint, as it does for an unlisted item.
    if (!m) return valida && pv >= 0 && pv < listas.GetNumElementos();
    return QuitaItem(m, pv);
}

bool GECapaSuperposicion::QuitaMarcados(int32_t pv) {
    if (!valida || pv < 0 || pv >= listas.GetNumElementos()) return false;
    return Filtra(listas[pv], [](const EntradaCapa& e) { return e.marcado == 0; });
}

void GECapaSuperposicion::Libera() {
    valida = false;
    // Items only borrow their bitmaps: their Libera clears the pointer without touching the
    // picture, so the library can go before them.
    libreria.Libera();
    listas.Free();
    for (int32_t i = 0; i < items.GetNumElementos(); i++) items[i].Libera();
    for (int32_t i = 0; i < items2.GetNumElementos(); i++) items2[i].Libera();
    items.Free();
    items2.Free();
}

int GECapaSuperposicion::Lee() {
    if (!fichero) return 1;
    LectorStream r(fichero);
    uint8_t cab[8];
    if (!r.Lee(cab, 8) || std::memcmp(cab, "FDES", 4) != 0 || std::memcmp(cab + 4, "0100", 4) != 0) {
        valida = false;
        return 6;
    }
    // Set before the rest is read; each failing path below clears it again.
    valida = true;
    uint32_t w[8];
    for (uint32_t& v : w)
        if (!r.LeeUint32(v)) {
            valida = false;
            return 4;
        }
    // Measured right after the 40 bytes of the head, before the library moves the stream; it
    // bounds both counts below. With 100 bytes left, at most 100 / 32 = 3 items are accepted.
    uint64_t resto = r.Restante();
    if (libreria.CargaDeStream(fichero) != 0) {
        valida = false;
        return 7;
    }
    // The library read from the same stream directly, so the reader has to take up the new
    // position before it seeks.
    r.Sincroniza();
    uint32_t numPuntosVista = w[5], numItems = w[6];
    if (!r.VeA(w[0])) {
        valida = false;
        return 8;
    }
    // Counts bounded by the bytes after the head before anything is made.
    if (numItems > resto / kTamanoItem) {
        valida = false;
        return 9;
    }
    // Each viewpoint's list has at least its own 4-byte count.
    if (numPuntosVista > resto / 4) {
        valida = false;
        return 10;
    }
    listas.Free();
    if (!listas.Init(int32_t(numPuntosVista), 1) ||
        (numPuntosVista && listas.AddElementos(int32_t(numPuntosVista)) < 0) || !items.Init(int32_t(numItems), 1) ||
        (numItems && items.AddElementos(int32_t(numItems)) < 0)) {
        Libera();
        return 9;
    }
    for (uint32_t i = 0; i < numItems; i++) {
        uint8_t b[kTamanoItem];
        if (!r.Lee(b, kTamanoItem)) {
            valida = false;
            return 9;
        }
        LectorBytes lb(b, kTamanoItem);
        uint32_t indice = 0;
        float x = 0, y = 0;
        int32_t valor = 0, e0 = 0, e1 = 0;
        // Six fields of 4 bytes use 24 of the record's 32; the remaining 8 are read past and
        // ignored.
        lb.LeeUint32(indice);
        lb.LeeFloat(x);
        lb.LeeFloat(y);
        lb.LeeInt32(valor);
        lb.LeeInt32(e0);
        lb.LeeInt32(e1);
        GEBitmap* img =
            indice < uint32_t(libreria.GetNumImagenes()) ? libreria.GetBitmapIndice(int32_t(indice)) : nullptr;
        // A picture number outside the library gives a null image. The item keeps its slot all the
        // same, so the numbers used by the lists still match.
        items[int32_t(i)].Crea(x, y, valor, float(e0), float(e1), img);
    }
    if (!r.VeA(w[2])) {
        valida = false;
        return 8;
    }
    for (uint32_t v = 0; v < numPuntosVista; v++) {
        uint32_t c = 0;
        if (!r.LeeUint32(c) || c > r.Restante() / 4) {
            valida = false;
            return 10;
        }
        CArrayDin<EntradaCapa>& l = listas[int32_t(v)];
        // Room for c entries is requested once; unknown and repeated items are skipped below, so
        // the list may end up shorter than c.
        if (!l.Init(int32_t(c), 1)) {
            valida = false;
            return 10;
        }
        for (uint32_t k = 0; k < c; k++) {
            uint32_t n = 0;
            if (!r.LeeUint32(n)) {
                valida = false;
                return 10;
            }
            GEMascaraPlana* item = n <= uint32_t(INT32_MAX) ? GetItem(int32_t(n)) : nullptr;
            if (!item) continue; // names no item
            bool listado = false;
            for (int32_t j = 0; j < l.GetNumElementos(); j++) listado = listado || l[j].item == item;
            if (listado) continue;
            int32_t e = l.AddElementos(1);
            if (e < 0) {
                valida = false;
                return 10;
            }
            l[e].item = item;
            l[e].marcado = 0;
        }
    }
    return 0;
}
