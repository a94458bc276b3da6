// The threaded tile loader: the ring of requests and its worker.
#include "EngineGrafico/GECargadorDinamicoHilo.h"

#include "EngineGrafico/GECacheTiles.h"

#include <new>

namespace {

// Four separate relaxed loads, so the copy is not one atomic snapshot. The order columna, fila,
// estado, fuente matters: Vigente compares the bytes by index.
void CopiaTag(const EstadoTile& t, uint8_t copia[4]) {
    copia[0] = t.columna.load(std::memory_order_relaxed);
    copia[1] = t.fila.load(std::memory_order_relaxed);
    copia[2] = t.estado.load(std::memory_order_relaxed);
    copia[3] = t.fuente.load(std::memory_order_relaxed);
}

} // namespace

bool GECargadorDinamicoHilo::CreaCola(uint32_t n) {
    Libera();
    if (n == 0) return false;
    // Set before anything can fail, so that the Libera below takes its full path instead of going
    // straight to the base class.
    iniciado = 1;
    tamanoCola = n;
    pendientes.store(0);
    posEscritura = posLectura = 0;
    cola.reset(new (std::nothrow) PeticionTile[n]);
    // The ring is in place before the worker starts, since Trabaja indexes it without checking it.
    if (!cola || !trabajador.Crea()) {
        Libera();
        return false;
    }
    return true;
}

bool GECargadorDinamicoHilo::Libera() {
    if (!iniciado) return GECargadorDinamico::Libera();
    // The worker stops between requests: no lock is held and no read is in flight after this.
    trabajador.Para();
    cola.reset();
    tamanoCola = 0;
    pendientes.store(0);
    posEscritura = posLectura = 0;
    return GECargadorDinamico::Libera();
}

bool GECargadorDinamicoHilo::AddFichero(int clave, const char* ruta, const GETransformacionColor* transformacion) {
    return GECargadorDinamico::AddFichero(clave, ruta, transformacion);
}

bool GECargadorDinamicoHilo::Cancela(GECacheTiles* cache) {
    if (!iniciado) return false;
    if (!cache) return true;
    // The worker holds this lock through a whole read, so taking it waits for a read in progress.
    // Both methods lock files first and requests second; the opposite order in one of them could
    // deadlock.
    std::lock_guard<std::mutex> lf(mutexFicheros);
    std::lock_guard<std::mutex> lp(mutexPeticiones);
    for (uint32_t i = 0; i < tamanoCola; i++) {
        PeticionTile& p = cola[i];
        if (p.destino && cache->EsBufferBloque(p.destino)) {
            // Only the slot's contents are cleared. It keeps its place in the ring and in
            // pendientes, and the worker drops it when Vigente finds no destination.
            p.destino = nullptr;
            p.tag = nullptr;
        }
    }
    return true;
}

// Moves blocks from the front of the list into the ring until either runs out. With 3 of 8 slots
// pending and 10 blocks queued, 5 go in, 5 stay and the result is false, if the worker finishes
// none meanwhile.
bool GECargadorDinamicoHilo::PidePeticion(GECacheTiles* cache, int lista) {
    std::vector<uint16_t>& l = cache->listas[lista];
    size_t hechos = 0;
    bool despertar = false;
    for (; hechos < l.size() && pendientes.load(std::memory_order_acquire) < tamanoCola; hechos++) {
        uint16_t b = l[hechos];
        EstadoTile* tag = nullptr;
        uint32_t offset = 0;
        RegistroTile* reg = DestinoBloque(cache, b, tag, offset);
        // A block without a destination still counts as done, so it leaves the list with the
        // others.
        if (!reg) continue;
        std::lock_guard<std::mutex> lp(mutexPeticiones);
        PeticionTile& p = cola[posEscritura];
        p.tag = tag;
        CopiaTag(*tag, p.copia);
        p.destino = reg->datos;
        p.offset = offset;
        posEscritura = (posEscritura + 1) % tamanoCola;
        // Raised only after the slot is filled, as the worker takes a positive count to mean a
        // complete request.
        pendientes.fetch_add(1, std::memory_order_release);
        despertar = true;
    }
    l.erase(l.begin(), l.begin() + std::ptrdiff_t(hechos));
    if (despertar) trabajador.Despierta();
    return l.empty();
}

bool GECargadorDinamicoHilo::Vigente(const PeticionTile& p) {
    if (!p.destino || !p.tag) return false;
    uint8_t t[4];
    CopiaTag(*p.tag, t);
    // Only the top three bits of estado must match, so a change in its low five keeps the request
    // valid: 0x41 and 0x5F agree, 0x61 does not.
    return t[0] == p.copia[0] && t[1] == p.copia[1] && t[3] == p.copia[3] && (t[2] >> 5) == (p.copia[2] >> 5);
}

int GECargadorDinamicoHilo::Trabaja() {
    for (;;) {
        if (!trabajador.Espera([this] { return pendientes.load(std::memory_order_acquire) > 0; })) return 0;
        // The file lock first, as Cancela takes it: a cancelled block is never read into.
        std::lock_guard<std::mutex> lf(mutexFicheros);
        uint8_t* destino = nullptr;
        uint32_t offset = 0;
        int clave = 0;
        uint32_t r = 0;
        {
            std::lock_guard<std::mutex> lp(mutexPeticiones);
            r = posLectura;
            // The read position moves on now, but pendientes drops only after the read, so
            // PidePeticion cannot reuse slot r in between.
            posLectura = (posLectura + 1) % tamanoCola;
            PeticionTile& p = cola[r];
            if (!Vigente(p) || p.tag->GetEstado() == GECacheTiles::ESTADO_CARGADO) {
                pendientes.fetch_sub(1, std::memory_order_release);
                if (p.tag && p.tag->GetEstado() != GECacheTiles::ESTADO_CARGADO)
                    p.tag->SetEstado(GECacheTiles::ESTADO_ERROR);
                p.tag = nullptr;
                p.destino = nullptr;
                continue;
            }
            // Copied out so that the read runs without the request lock and new requests can still
            // be queued.
            destino = p.destino;
            offset = p.offset;
            clave = p.tag->GetClave();
        }
        GEFicheroTiles* f = GetFicheroBloqueado(clave);
        bool bien = f && f->fichero.LeeEn(offset, destino, kTamanoTile) == int64_t(kTamanoTile);
        std::lock_guard<std::mutex> lp(mutexPeticiones);
        pendientes.fetch_sub(1, std::memory_order_release);
        PeticionTile& p = cola[r];
        // Checked again because the tag may have changed during the read. A missing file or a
        // short read ends as an error too.
        if (p.tag) p.tag->SetEstado(bien && Vigente(p) ? GECacheTiles::ESTADO_CARGADO : GECacheTiles::ESTADO_ERROR);
        p.tag = nullptr;
        p.destino = nullptr;
    }
}
