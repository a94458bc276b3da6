// The tile loader's shared part: files, level queries and the per-frame walk of the caches.
#include "EngineGrafico/GECargadorDinamico.h"

#include "EngineGrafico/GECacheTiles.h"
#include "EngineGrafico/GECargadorDinamicoHilo.h"
#include "Plataforma/Rutas.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/Opciones.h"

#include <cstring>
#include <new>

namespace {

// Opens packed tile files, answers level queries from their tables, and each frame passes the tile
// caches' requests on to be read. AddFichero and AddFicheroDatos lead through AnadeFichero to
// AbreFicheroEn, which checks the file and builds its table and colours. The record then goes into
// ficheros, which owns it, and into porClave, which the tile reads consult under mutexFicheros.
// Caches register for one frame, and Update hands their lists to PidePeticion, whose subclass
// decides how they are read. Init has to come before files or caches are added, since both are
// refused while iniciado is 0.
constexpr float kEscalas[6] = {1.0f, 0.7f, 0.5f, 0.35f, 0.25f, 0.17f};
constexpr uint32_t kVersion1 = 0x10000, kVersion2 = 0x20000;
// The header is a 4-byte tag, the version and a count; the last word of the descriptor, at byte
// 32, holds the offset of the tile table.
constexpr uint32_t kCabecera = 12, kDescriptor = 36;
// Shared by all loaders but read only when Crea picks one: changing it later does not alter a
// loader that exists.
bool g_cargaSincrona = false;

// Reads n bytes at an offset, all or nothing.
bool LeeBloque(const LecturaPosicional& f, uint64_t offset, uint64_t n, std::vector<uint8_t>& v) {
    // The offset is tested first so that the subtraction cannot wrap. In a file of 100 bytes,
    // offset 90 with n = 20 fails because only 10 are left. Reading 0 bytes succeeds without
    // touching the file.
    if (offset > f.GetTamano() || n > f.GetTamano() - offset || n > 0x7FFFFFFFu) return false;
    v.resize(size_t(n));
    return n == 0 || f.LeeEn(offset, v.data(), uint32_t(n)) == int64_t(n);
}

} // namespace

// The file records are owned and deleted here; the caches in claves are not, so that list is just
// emptied.
GECargadorDinamico::~GECargadorDinamico() {
    LiberaFicheros();
    claves.Vacia();
}

void GECargadorDinamico::SetCargaSincrona(bool sincrona) { g_cargaSincrona = sincrona; }

bool GECargadorDinamico::IsCargaSincrona() { return g_cargaSincrona; }

GECargadorDinamico* GECargadorDinamico::Crea() {
    // Without an options object the threaded loader is chosen. If it cannot be set up the result
    // is null; there is no fall back to the direct one.
    if (!g_cargaSincrona && (!g_Opciones || g_Opciones->cargaDinamica)) {
        auto* c = new (std::nothrow) GECargadorDinamicoHilo();
        if (c && c->CreaCola(kTamanoColaPartida)) return c;
        delete c;
        return nullptr;
    }
    auto* c = new (std::nothrow) GECargadorDinamicoDirecto();
    if (c && c->Init()) return c;
    delete c;
    return nullptr;
}

// Level 2 gives 0.5; from level 6 on there is no scale and the answer is -1.
float GECargadorDinamico::EscalaNivel(uint32_t nivel) { return nivel < 6 ? kEscalas[nivel] : -1.0f; }

bool GECargadorDinamico::Libera() {
    bool antes = iniciado != 0;
    LiberaFicheros();
    iniciado = 0;
    return antes;
}

void GECargadorDinamico::LiberaFicheros() {
    {
        std::lock_guard<std::mutex> l(mutexFicheros);
        // The keys are cleared under the lock before any record is deleted, so a read that takes
        // the lock later finds null instead of a freed file, and one already holding it finishes
        // first.
        for (GEFicheroTiles*& f : porClave) f = nullptr;
    }
    GEFicheroTiles* f = nullptr;
    while (ficheros.PopPrimero(&f)) delete f;
}

bool GECargadorDinamico::Init() {
    // Initialising again closes the files already open, so they have to be added after this call.
    Libera();
    iniciado = 1;
    return true;
}

bool GECargadorDinamico::AddFichero(int clave, const char* ruta, const GETransformacionColor* transformacion) {
    if (!ruta || !*ruta) return false;
    return AnadeFichero(clave, PlataformaRutaReal(ruta), 0, UINT64_MAX, transformacion);
}

bool GECargadorDinamico::AddFicheroDatos(int clave, const char* nombre, const GETransformacionColor* transformacion) {
    std::string real;
    uint64_t inicio = 0, tamano = 0;
    // The data file may lie inside an archive: Localiza gives the real file and the range of bytes
    // to read in place.
    if (!g_GestorFicheros || !nombre || !g_GestorFicheros->Localiza(nombre, real, inicio, tamano)) return false;
    return AnadeFichero(clave, real, inicio, tamano, transformacion);
}

bool GECargadorDinamico::AnadeFichero(int clave, const std::string& rutaReal, uint64_t inicio, uint64_t tamano,
                                      const GETransformacionColor* transformacion) {
    // Refused while ficheros reports locks, because the list is about to change.
    if (!iniciado || ficheros.GetBloqueos() > 0) return false;
    auto* f = new (std::nothrow) GEFicheroTiles();
    if (!f) return false;
    if (!AbreFicheroEn(clave, rutaReal, inicio, tamano, transformacion, *f) || !ficheros.Add(f)) {
        delete f;
        return false;
    }
    std::lock_guard<std::mutex> l(mutexFicheros);
    // The key is a valid index here, since AbreFicheroEn refuses those outside 0 to 7. A second
    // file under the same key joins ficheros but leaves this slot with the first.
    if (!porClave[clave]) porClave[clave] = f;
    return true;
}

bool GECargadorDinamico::AddClave(GECacheTiles* cache) {
    if (!cache || !iniciado || claves.GetBloqueos() > 0) return false;
    return claves.Add(cache);
}

bool GECargadorDinamico::Update(int) {
    if (!iniciado) return false;
    bool lleno = false;
    // Lists are the outer loop, so urgency goes before cache order: with caches A and B the order
    // is A0, B0, A1, B1, A2, B2, and no margin tile is asked for ahead of another cache's visible
    // one.
    for (int lista = 0; lista < GECacheTiles::NUM_LISTAS; lista++)
        for (IteradorLista<GECacheTiles*> it(claves); !it.IsFin(); it.Next()) {
            GECacheTiles* c = it.Get();
            // Once a request does not fit nothing more is sent this frame, but the walk goes on so
            // that the blocks still listed are given back.
            if (!lleno) lleno = !PidePeticion(c, lista);
            // What did not fit is asked for again in a later frame.
            for (uint16_t b : c->listas[lista]) c->DevuelveBloque(b);
            c->listas[lista].clear();
        }
    // A registration lasts for one update; a cache that wants service again must register again.
    claves.Vacia();
    return true;
}

// The file record keeps ownership of the table, so the pointer must not be used after Libera or
// Init.
GETablaTiles* GECargadorDinamico::GetTablaTiles(int clave) {
    GEFicheroTiles* f = GetFichero(clave);
    return f ? f->tabla.get() : nullptr;
}

GEColoresYCbCr* GECargadorDinamico::GetColores(int clave) {
    GEFicheroTiles* f = GetFichero(clave);
    return f ? f->colores.get() : nullptr;
}

// Walks ficheros without taking the lock; code that already holds mutexFicheros uses
// GetFicheroBloqueado instead.
GEFicheroTiles* GECargadorDinamico::GetFichero(int clave) {
    for (IteradorLista<GEFicheroTiles*> it(ficheros); !it.IsFin(); it.Next())
        if (it.Get()->clave == clave) return it.Get();
    return nullptr;
}

void GECargadorDinamico::AplicaSustitucion(int clave, uint32_t evento) {
    if (GETablaTiles* t = GetTablaTiles(clave)) t->AplicaSustitucion(clave, evento);
}

float GECargadorDinamico::GetEscalaBloque(int clave, int puntoVista, int entrada) {
    if (!iniciado) return -1.0f;
    GETablaTiles* t = GetTablaTiles(clave);
    EntradaTablaTiles* e = t ? t->GetEntrada(puntoVista, entrada) : nullptr;
    return e ? EscalaNivel(e->nivel) : -1.0f;
}

int GECargadorDinamico::GetMejorNivel(int clave, int puntoVista, float limite) {
    GETablaTiles* t = GetTablaTiles(clave);
    if (!t) return 0;
    int mejor = 0;
    float escalaMejor = -1.0f;
    bool hay = false;
    for (uint32_t k = 0; k < t->numEntradas; k++) {
        float s = GetEscalaBloque(clave, puntoVista, int(k));
        // With levels 0, 2 and 4 the scales are 1.0, 0.5 and 0.25, so a limit of 0.6 picks entry
        // 1. On equal scales the earlier entry stays.
        if (s > limite) continue;
        if (!hay || s > escalaMejor) {
            mejor = int(k);
            escalaMejor = s;
            hay = true;
        }
    }
    // Entries without a scale report -1 and can pass the limit, so a best that is not positive
    // counts as none. The result 0 can therefore mean entry 0 or no match.
    return hay && escalaMejor > 0.0f ? mejor : 0;
}

// Compares level ids, not positions in the table: an entry's index need not equal its level.
bool GECargadorDinamico::TieneNivel(int clave, int puntoVista, uint32_t nivel) {
    GETablaTiles* t = GetTablaTiles(clave);
    if (!t) return false;
    for (uint32_t k = 0; k < t->numEntradas; k++) {
        EntradaTablaTiles* e = t->GetEntrada(puntoVista, int(k));
        if (e && e->nivel == nivel) return true;
    }
    return false;
}

bool GECargadorDinamico::PreparaNivel(GECacheTiles* cache, int clave, int puntoVista, uint32_t nivel) {
    if (!iniciado || !cache || !TieneNivel(clave, puntoVista, nivel)) return false;
    // Another level of the source has nowhere to go yet: its grid is in memory and its tiles are
    // read into the cache's blocks once the cache shows it.
    if (!cache->IsFuente(clave, puntoVista, nivel)) return true;
    cache->PidePendientes();
    // The cache may have registered already this frame, and one registration is enough to have its
    // lists served.
    if (!claves.Contiene(cache)) AddClave(cache);
    return true;
}

RegistroTile* GECargadorDinamico::DestinoBloque(GECacheTiles* cache, uint16_t bloque, EstadoTile*& tag,
                                                uint32_t& offset) {
    tag = cache->GetEstado(bloque);
    RegistroTile* reg = tag ? cache->GetTile(tag->columna, tag->fila) : nullptr;
    // Without a cell, a tile record or a tile in the file there is nothing to read, and the block
    // goes back to the cache at once. The caller must then skip it and not return it a second
    // time.
    if (!reg || !OffsetTile(cache, bloque, offset)) {
        cache->DevuelveBloque(bloque);
        return nullptr;
    }
    return reg;
}

bool GECargadorDinamico::OffsetTile(GECacheTiles* cache, int bloque, uint32_t& offset) {
    const EntradaTablaTiles* e = cache->entradaNivel;
    EstadoTile* t = cache->GetEstado(bloque);
    if (!e || !t) return false;
    uint16_t n = e->mapa.GetTile(t->columna.load(std::memory_order_relaxed), t->fila.load(std::memory_order_relaxed));
    if (n == kSinTile) return false;
    // Summed in 64 bits so that a result too large for the 32-bit offset is caught rather than
    // wrapped. It counts from the start of the opened range: tile 3 with inicioDatos 5000 lies at
    // 5000 + 3 * kTamanoTile.
    uint64_t o = uint64_t(e->inicioDatos) + uint64_t(n) * kTamanoTile;
    if (o > 0xFFFFFFFFu) return false;
    offset = uint32_t(o);
    return true;
}

bool GECargadorDinamico::AbreFichero(int clave, const char* ruta, const GETransformacionColor* transformacion,
                                     GEFicheroTiles& f) {
    if (!ruta || !*ruta) {
        f.tabla.reset();
        f.colores.reset();
        f.fichero.Cierra();
        return false;
    }
    return AbreFicheroEn(clave, PlataformaRutaReal(ruta), 0, UINT64_MAX, transformacion, f);
}

bool GECargadorDinamico::AbreFicheroEn(int clave, const std::string& rutaReal, uint64_t inicio, uint64_t largo,
                                       const GETransformacionColor* transformacion, GEFicheroTiles& f) {
    // The record may have been used before, so its old contents go before any check can fail.
    f.tabla.reset();
    f.colores.reset();
    f.fichero.Cierra();
    if (clave < 0 || clave >= kMaxClaves || rutaReal.empty()) return false;
    if (!f.fichero.Abre(rutaReal, inicio, largo)) return false;
    f.clave = clave;
    auto Falla = [&f] {
        f.tabla.reset();
        f.colores.reset();
        f.fichero.Cierra();
        return false;
    };
    std::vector<uint8_t> b;
    // One read covers the header, the descriptor and the colour codes, which lie one after the
    // other.
    if (!LeeBloque(f.fichero, 0, kCabecera + kDescriptor + GEColoresYCbCr::kTamanoCodigos, b)) return Falla();
    LectorBytes r(b);
    uint32_t version = 0, cuenta = 0;
    if (std::memcmp(b.data(), "FCDE", 4) != 0 || !r.Salta(4) || !r.LeeUint32(version) || !r.LeeUint32(cuenta) ||
        (version != kVersion1 && version != kVersion2) || cuenta != 1)
        return Falla();
    f.version = version;
    f.tabla.reset(new (std::nothrow) GETablaTiles());
    f.colores.reset(new (std::nothrow) GEColoresYCbCr());
    if (!f.tabla || !f.colores || !r.LeeBytes(f.descriptor, kDescriptor)) return Falla();
    // After 12 + 36 bytes the reader stands at byte 48, where the colour codes begin.
    if (!f.colores->Crea(r.Actual(), transformacion)) return Falla();
    LectorBytes d(f.descriptor, kDescriptor);
    uint32_t offsetTabla = 0;
    if (!d.Salta(32) || !d.LeeUint32(offsetTabla)) return Falla();

    // The table: A and B, then A rows of B entry offsets.
    uint32_t a = 0, bEntradas = 0;
    if (!LeeBloque(f.fichero, offsetTabla, 8, b)) return Falla();
    LectorBytes rt(b);
    // The block holds exactly 8 bytes once LeeBloque succeeds, so these two reads cannot run
    // short.
    rt.LeeUint32(a);
    rt.LeeUint32(bEntradas);
    if (a == 0 || bEntradas == 0 || a > GETablaTiles::kMaxPuntosVista || bEntradas > GETablaTiles::kMaxEntradas ||
        !f.tabla->Crea(a, bEntradas))
        return Falla();
    if (!LeeBloque(f.fichero, uint64_t(offsetTabla) + 8, uint64_t(a) * bEntradas * 4, b)) return Falla();
    std::vector<uint32_t> offsets(size_t(a) * bEntradas);
    LectorBytes ro(b);
    for (uint32_t fila = 0; fila < a; fila++) {
        // Five viewpoints: the file's first row belongs to the last one.
        uint32_t pv = a == 5 ? (fila == 0 ? 4 : fila - 1) : fila;
        // With five rows, file rows 0 to 4 go to viewpoints 4, 0, 1, 2 and 3. Given 3 entries per
        // row, row 2 entry 1 lands at 1 * 3 + 1 = 4.
        for (uint32_t k = 0; k < bEntradas; k++) ro.LeeUint32(offsets[size_t(pv) * bEntradas + k]);
    }

    const uint64_t tamano = f.fichero.GetTamano();
    // Version 2 entries have a fifth word, the number of substitutions; in version 1 that number
    // stays 0 and none are read.
    const uint32_t cabeceraEntrada = version == kVersion2 ? 20 : 16;
    for (uint32_t pv = 0; pv < a; pv++)
        for (uint32_t k = 0; k < bEntradas; k++) {
            EntradaTablaTiles* e = f.tabla->GetEntrada(int(pv), int(k));
            uint64_t pos = offsets[size_t(pv) * bEntradas + k];
            if (!LeeBloque(f.fichero, pos, cabeceraEntrada, b)) return Falla();
            LectorBytes re(b);
            uint32_t nivel = 0, ancho = 0, alto = 0, valor = 0, n = 0;
            re.LeeUint32(nivel);
            re.LeeUint32(ancho);
            re.LeeUint32(alto);
            re.LeeUint32(valor);
            if (version == kVersion2) re.LeeUint32(n);
            // The header was read in full, so pos is not beyond tamano and the subtractions below
            // cannot wrap.
            pos += cabeceraEntrada;
            // Rounded up to whole tiles of 64 pixels: 130 by 100 gives 193 / 64 = 3 columns and
            // 163 / 64 = 2 rows. The 64-bit sum keeps a huge size from wrapping to a small grid.
            uint64_t columnas = (uint64_t(ancho) + 63) / 64, filas = (uint64_t(alto) + 63) / 64;
            // Two bytes per cell, so 3 by 2 cells take 12.
            uint64_t bytesRejilla = columnas * filas * 2;
            // Tags keep a tile's column and row in a byte; the grid and substitutions lie in the file.
            if (columnas > kMaxTileCeldas || filas > kMaxTileCeldas || bytesRejilla > tamano - pos ||
                uint64_t(n) > (tamano - pos - bytesRejilla) / 16)
                return Falla();
            if (!e->mapa.Crea(ancho, alto, n)) return Falla();
            e->nivel = nivel;
            e->valor = valor;
            if (!LeeBloque(f.fichero, pos, bytesRejilla, b)) return Falla();
            pos += bytesRejilla;
            std::vector<uint8_t> s;
            if (!LeeBloque(f.fichero, pos, uint64_t(n) * 16, s)) return Falla();
            pos += uint64_t(n) * 16;
            if (pos > 0xFFFFFFFFu) return Falla();
            // Tile data starts right after the substitutions. A version 2 entry at 1000 with a
            // 12-byte grid and two substitutions has it at 1000 + 20 + 12 + 32 = 1064.
            e->inicioDatos = uint32_t(pos);
            // Tiles that lie wholly within the file.
            const uint64_t numTiles = (tamano - pos) / kTamanoTile;
            LectorBytes rg(b);
            for (uint32_t fy = 0; fy < e->mapa.filas; fy++)
                for (uint32_t cx = 0; cx < e->mapa.columnas; cx++) {
                    uint16_t t = kSinTile;
                    rg.LeeUint16(t);
                    // kSinTile marks a cell without a tile; other numbers must name a whole tile
                    // in the file, which OffsetTile relies on when it computes where to read.
                    if (t != kSinTile && t >= numTiles) return Falla();
                    e->mapa.SetTile(cx, fy, t);
                }
            LectorBytes rs(s);
            for (uint32_t i = 0; i < n; i++) {
                SustitucionTile st;
                rs.LeeUint32(st.evento);
                rs.LeeUint32(st.columna);
                rs.LeeUint32(st.fila);
                rs.LeeUint32(st.tile);
                // A substitution gets the same checks as the grid, as its tile may later take a
                // cell's place; kSinTile is accepted.
                if (st.columna >= e->mapa.columnas || st.fila >= e->mapa.filas ||
                    (st.tile != kSinTile && st.tile >= numTiles))
                    return Falla();
                e->mapa.AddSustitucion(st);
            }
        }
    return true;
}

bool GECargadorDinamicoDirecto::PidePeticion(GECacheTiles* cache, int lista) {
    std::vector<uint16_t>& l = cache->listas[lista];
    for (uint16_t b : l) {
        EstadoTile* tag = nullptr;
        uint32_t offset = 0;
        RegistroTile* reg = DestinoBloque(cache, b, tag, offset);
        if (!reg) continue;
        // Held over both the look-up and the read, so the file cannot be released between them,
        // and taken anew for each tile.
        std::lock_guard<std::mutex> lf(mutexFicheros);
        GEFicheroTiles* f = GetFicheroBloqueado(tag->GetClave());
        bool bien = f && f->fichero.LeeEn(offset, reg->datos, kTamanoTile) == int64_t(kTamanoTile);
        // Set only after the read, because the loaded state tells others that the bytes are there.
        // A missing file or a short read gives the error state, and the block counts as served
        // either way.
        tag->SetEstado(bien ? GECacheTiles::ESTADO_CARGADO : GECacheTiles::ESTADO_ERROR);
        cache->MarcaServido(b);
    }
    // Update gives back whatever remains in the list, so blocks already served must be gone from
    // it.
    l.clear();
    return true;
}
