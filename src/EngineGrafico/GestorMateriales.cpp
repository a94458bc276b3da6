// Materials manager, texture pages and the model's material block reader.
#include "EngineGrafico/GestorMateriales.h"

#include "EngineGrafico/LectorStream.h"
#include "LibreriaGrafica/GETransformacionColor.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {
// Clearing the lowest set bit must leave zero: 64 & 63 is 0 and passes, 96 & 95 is 64 and fails.
// Zero would pass that test too, so it is excluded first, and 256 is the side of a page.
bool PotenciaDeDos(uint32_t v) { return v != 0 && v <= 256 && (v & (v - 1)) == 0; }

// Row offset to band offset: eight rows form a band of 2048 bytes, stored column by column. Texel
// x = 3, y = 10 is at 2563 by rows and goes to 2 + 8 * 3 + 2048 * 1 = 2074.
uint32_t ABandas(uint32_t o) {
    uint32_t y = o >> 8, x = o & 255;
    return (y & 7) + 8 * x + 2048 * (y >> 3);
}

// Inverse of ABandas: 2074 gives x = 3 and y = 8 | 2 = 10, so 2563 again.
uint32_t AFilas(uint32_t o) {
    uint32_t x = (o >> 3) & 255, y = ((o >> 8) & 0xF8) | (o & 7);
    return 256 * y + x;
}

void CopiaNombre(char* destino, const char* origen, size_t n) {
    std::memset(destino, 0, n);
    if (origen) std::strncpy(destino, origen, n - 1);
}
} // namespace

// Guillotine packing: an unsplit node of exactly the requested size is taken whole, a larger one
// is split and its exact part taken. A 64 x 64 request on an empty page returns 0 and leaves 192 x
// 64 at offset 64 and 256 x 192 at offset 16384.
int32_t GENodoTextura::Reserva(uint32_t w, uint32_t h) {
    if (lleno) return -1;
    if (!dividido && ancho == w && alto == h) {
        lleno = true;
        return int32_t(origen);
    }
    if (ancho < w || alto < h) return -1;
    if (dividido) {
        int32_t r = -1;
        for (auto& hijo : hijos)
            if (hijo && r < 0) r = hijo->Reserva(w, h);
        // Children that were never created do not count here, so the node is full once the
        // existing ones are, and later searches stop at its first test.
        bool todos = true;
        for (auto& hijo : hijos)
            if (hijo && !hijo->lleno) todos = false;
        lleno = todos;
        return r;
    }
    auto Nodo = [](uint32_t o, uint32_t an, uint32_t al) {
        auto n = std::unique_ptr<GENodoTextura>(new (std::nothrow) GENodoTextura());
        if (n) {
            n->origen = o;
            n->ancho = an;
            n->alto = al;
        }
        return n;
    };
    hijos[EXACTO] = Nodo(origen, w, h);
    // Returning before dividido is set leaves the node whole, so a later request can still use it.
    if (!hijos[EXACTO]) return -1;
    if (w < ancho) hijos[DERECHA] = Nodo(origen + w, ancho - w, h);
    if (h < alto) hijos[ABAJO] = Nodo(origen + GEPaginaTextura::kLado * h, ancho, alto - h);
    dividido = true;
    return hijos[EXACTO]->Reserva(w, h);
}

int GEPaginaTextura::Crea() {
    bloque.reset(new (std::nothrow) uint8_t[kTamano]());
    if (!bloque) return 1;
    raiz = GENodoTextura{};
    raiz.ancho = raiz.alto = kLado;
    return 0;
}

// Any earlier contents go first, and pointers into them with it. The two tables never grow
// afterwards, so material and palette addresses hold until Libera or the next Init.
int GestorMateriales::Init(int32_t cap) {
    Libera();
    if (cap < 0) cap = 0;
    materiales.reset(new (std::nothrow) GEInfoMaterial[size_t(cap)]);
    paletas.reset(new (std::nothrow) GEPaleta[size_t(cap)]);
    if (!materiales || !paletas) {
        materiales.reset();
        paletas.reset();
        return 1;
    }
    capacidad = cap;
    cuenta = 0;
    bandas = false;
    iniciado = true;
    return 0;
}

void GestorMateriales::Libera() {
    paginas.clear();
    alias.clear();
    materiales.reset();
    paletas.reset();
    capacidad = cuenta = 0;
    bandas = false;
    iniciado = false;
}

// First fit over the pages in creation order. The result points at texel (0, 0) inside a page, so
// the next row of the texture is 256 bytes further on, not w.
uint8_t* GestorMateriales::ReservaTextura(uint32_t w, uint32_t h) {
    if (!PotenciaDeDos(w) || !PotenciaDeDos(h)) return nullptr;
    for (auto& p : paginas) {
        int32_t o = p->raiz.Reserva(w, h);
        if (o >= 0) return p->bloque.get() + o;
    }
    auto p = std::unique_ptr<GEPaginaTextura>(new (std::nothrow) GEPaginaTextura());
    if (!p || p->Crea() != 0) return nullptr;
    int32_t o = p->raiz.Reserva(w, h);
    if (o < 0) return nullptr;
    // Taken before the move below, which empties p. Growth of the vector moves only the owning
    // pointers, so texel addresses already handed out stay valid.
    uint8_t* t = p->bloque.get() + o;
    try {
        paginas.push_back(std::move(p));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return t;
}

int32_t GestorMateriales::CreaMaterial(uint32_t w, uint32_t h, bool conPaleta) {
    if (!iniciado || !PotenciaDeDos(w) || !PotenciaDeDos(h)) return -1;
    if (cuenta >= capacidad) {
        char aviso[160];
        std::snprintf(aviso, sizeof(aviso),
                      "ERR: Se ha sobrepasado el numero maximo de materiales para el GestorMateriales(%d)\nYo me "
                      "creo de que es necesario ampliar esta cantidad...",
                      capacidad);
        (void)aviso;
        return -1;
    }
    uint8_t* t = ReservaTextura(w, h);
    if (!t) return -1;
    GEPaleta* p = nullptr;
    if (conPaleta) {
        // The palette shares the index of its material; without conPaleta that slot is simply not
        // used.
        p = &paletas[size_t(cuenta)];
        if (p->Crea(256, 1) != 0) return -1;
    }
    materiales[size_t(cuenta)].Init(w, h, t, p);
    std::memset(materiales[size_t(cuenta)].nombre, 0, sizeof(GEInfoMaterial::nombre));
    // The count rises only here, so a failed creation leaves no half-made entry in the table.
    return cuenta++;
}

int32_t GestorMateriales::FindMaterial(const char* nombre) const {
    if (!iniciado || !nombre) return -1;
    for (int32_t i = 0; i < cuenta; i++)
        if (IgualTextoSinCaso(materiales[size_t(i)].nombre, nombre, sizeof(GEInfoMaterial::nombre))) return i;
    return -1;
}

// The cheap fields are compared first, the bytes only when those agree. Flags include the band
// mark, so a material switched to bands does not match one still in rows.
int32_t GestorMateriales::FindIgual(const GEInfoMaterial& m) const {
    if (!iniciado) return -1;
    for (int32_t i = 0; i < cuenta; i++) {
        const GEInfoMaterial& o = materiales[size_t(i)];
        if (o.flags != m.flags || o.suma != m.suma || o.ancho != m.ancho || o.alto != m.alto) continue;
        bool igual = o.texeles && m.texeles;
        // Both textures have a stride of 256, and only the first ancho bytes of each row belong to
        // the material; the rest may be a neighbour's texels.
        for (uint32_t y = 0; igual && y < m.alto; y++)
            igual = std::memcmp(o.texeles + size_t(y) * 256, m.texeles + size_t(y) * 256, m.ancho) == 0;
        const uint8_t* a = o.paleta ? o.paleta->rgb : nullptr;
        const uint8_t* b = m.paleta ? m.paleta->rgb : nullptr;
        // Two materials without palette colours match; if only one has them they differ. 768 bytes
        // are 256 colours of three bytes.
        if (igual && (a || b))
            igual = a && b && o.paleta->numColores >= 256 && m.paleta->numColores >= 256 && std::memcmp(a, b, 768) == 0;
        if (igual) return i;
    }
    return -1;
}

// Names are cut to 32 characters and duplicates are accepted. Without memory the alias is dropped
// silently.
void GestorMateriales::AddAlias(const char* nombre, int32_t indice) {
    AliasMaterial a;
    CopiaNombre(a.nombre, nombre, sizeof(a.nombre));
    a.indice = indice;
    try {
        alias.push_back(a);
    } catch (const std::bad_alloc&) {
    }
}

int32_t GestorMateriales::FindAlias(const char* nombre) const {
    if (!nombre) return -1;
    int32_t r = -1;
    // The scan runs to the end so that the newest alias wins. Case matters here, unlike in
    // FindMaterial, and the length test rejects a longer name that merely begins with a stored
    // one.
    for (const AliasMaterial& a : alias)
        if (std::strncmp(a.nombre, nombre, 32) == 0 && std::strlen(nombre) <= 32) r = a.indice;
    return r;
}

// True is also returned when the manager is not started or the copy cannot be allocated, and then
// nothing changes; IsBandas tells the actual layout.
bool GestorMateriales::ConmutaBandas() {
    if (!iniciado) return true;
    std::unique_ptr<uint8_t[]> copia(new (std::nothrow) uint8_t[GEPaginaTextura::kTamano]);
    if (!copia) return true;
    for (auto& p : paginas) {
        uint8_t* b = p->bloque.get();
        std::memcpy(copia.get(), b, GEPaginaTextura::kTamano);
        // The reordering reads from the copy because writing in place would overwrite texels not
        // yet moved. Both mappings are one to one over the page, so every byte gets written.
        for (uint32_t o = 0; o < GEPaginaTextura::kTamano; o++) b[bandas ? AFilas(o) : ABandas(o)] = copia[o];
        for (int32_t i = 0; i < cuenta; i++) {
            GEInfoMaterial& m = materiales[size_t(i)];
            // Only materials whose texels lie in this page are moved. Their pointers follow texel
            // (0, 0): one at offset 64 by rows points to offset 512 in bands.
            if (!m.texeles || m.texeles < b || m.texeles >= b + GEPaginaTextura::kTamano) continue;
            uint32_t o = uint32_t(m.texeles - b);
            if (bandas) {
                m.texeles = b + AFilas(o);
                m.flags &= ~uint32_t(GEInfoMaterial::FLAG_BANDAS);
            } else {
                m.texeles = b + ABandas(o);
                m.flags |= GEInfoMaterial::FLAG_BANDAS;
            }
        }
    }
    // Flipped after the last page, since the loop reads it to choose the direction.
    bandas = !bandas;
    return true;
}

// ---- the shared manager ----

namespace {
int32_t g_usoMateriales = 0;
} // namespace

GestorMateriales& GetGestorMaterialesGlobal() {
    static GestorMateriales g;
    return g;
}

void SubeUsoMateriales() { g_usoMateriales++; }

void BajaUsoMateriales() {
    if (g_usoMateriales <= 0) return;
    // The last user frees every page and table, so pointers and indices from the shared manager
    // must not be used after this. LeeMateriales starts it again when needed.
    if (--g_usoMateriales == 0) GetGestorMaterialesGlobal().Libera();
}

int32_t GetUsoMateriales() { return g_usoMateriales; }

// ---- the model's material block ----

int GELectorMalla::Init(Fichero* f, const GETransformacionColor* t1, const GETransformacionColor* t2,
                        const GETransformacionColor* t3) {
    if (!f) return ERR_STREAM;
    fichero = f;
    // Only the pointers are kept, so the transformations must outlive the reading.
    transformaciones[0] = t1;
    transformaciones[1] = t2;
    transformaciones[2] = t3;
    return OK;
}

int GELectorMalla::LeeMateriales(bool conNombres, std::vector<int32_t>& mapa) {
    mapa.clear();
    if (!fichero) return ERR_STREAM;
    // Counted before anything is read, so the caller owes a BajaUsoMateriales even after a count
    // or material error, but not after ERR_STREAM.
    SubeUsoMateriales();
    LectorStream r(fichero);
    uint32_t m = 0;
    if (!r.LeeUint32(m)) return ERR_CUENTA;
    // Each entry takes four bytes at least.
    if (m > r.Restante() / 4) return ERR_CUENTA;
    GestorMateriales& g = GetGestorMaterialesGlobal();
    // Init would empty a manager already in use by other models, hence the test.
    if (!g.IsIniciado() && g.Init(GestorMateriales::kCapacidadGlobal) != 0) return ERR_MATERIAL;
    mapa.assign(m, -1);
    std::vector<uint8_t> texeles(GEPaginaTextura::kTamano);
    for (uint32_t i = 0; i < m; i++) {
        uint32_t s = 0, w = 0, h = 0;
        if (!r.LeeUint32(s)) return ERR_MATERIAL;
        if (s) {
            // A nonzero s marks an entry without material data and gives its length in 32-bit
            // words: 3 skips 12 bytes. The 64-bit product keeps a huge s from wrapping past the
            // check.
            if (uint64_t(s) * 4 > r.Restante() || !r.VeA(r.Posicion() + s * 4)) return ERR_MATERIAL;
            continue;
        }
        char nombre[33] = {};
        if (!r.LeeUint32(w) || !r.LeeUint32(h)) return ERR_MATERIAL;
        if (!PotenciaDeDos(w) || !PotenciaDeDos(h)) return ERR_MATERIAL;
        if (conNombres && !r.Lee(nombre, 32)) return ERR_MATERIAL;
        GEPaleta temporal;
        if (temporal.Crea(256, 1) != 0 || !r.Lee(temporal.rgb, 768)) return ERR_MATERIAL;
        // The stream holds the rows packed, w bytes each; they are spread to the 256-byte stride
        // that FindIgual expects. For a 64 x 32 texture, row 1 is read from byte 64 of the texels
        // and stored at 256.
        for (uint32_t y = 0; y < h; y++)
            if (!r.Lee(texeles.data() + size_t(y) * 256, w)) return ERR_MATERIAL;
        GEInfoMaterial info;
        info.Init(w, h, texeles.data(), &temporal);
        info.CalculaSuma();
        int32_t idx = g.FindIgual(info);
        if (idx >= 0) {
            // The stored material keeps its first name; a different one for the same contents
            // becomes an alias.
            if (std::strncmp(nombre, g.GetMaterial(idx)->nombre, 32) != 0) g.AddAlias(nombre, idx);
        } else {
            idx = g.CreaMaterial(w, h, true);
            if (idx < 0) return ERR_MATERIAL;
            GEInfoMaterial* nuevo = g.GetMaterial(idx);
            // The last byte is left out and stays zero from CreaMaterial, so the name is
            // terminated.
            std::memcpy(nuevo->nombre, nombre, sizeof(nuevo->nombre) - 1);
            for (uint32_t y = 0; y < h; y++)
                std::memcpy(nuevo->texeles + size_t(y) * 256, texeles.data() + size_t(y) * 256, w);
            GEPaleta* p = nuevo->paleta;
            // Row 0 holds the plain colours and row k + 1 those of transformation k. Four rows are
            // made only when the second and third are both given; otherwise there are two, and the
            // loop below leaves out whatever has no row.
            bool cuatro = transformaciones[1] && transformaciones[2];
            if (p->SetNumFilas(cuatro ? 4 : 2) != 0) return ERR_MATERIAL;
            p->filtro = nullptr;
            std::memcpy(p->rgb, temporal.rgb, 768);
            p->CalculaFila(FormatoRGB565, 1.0f, 1.0f, 1.0f, 0);
            for (int32_t k = 0; k < 3; k++)
                if (transformaciones[k] && k + 1 < p->numFilas)
                    p->CalculaFilaTransformada(FormatoRGB565, 1.2f, *transformaciones[k], k + 1);
            // Needed for sharing: FindIgual compares this sum with those of later entries.
            nuevo->CalculaSuma();
        }
        mapa[i] = idx;
    }
    return OK;
}
