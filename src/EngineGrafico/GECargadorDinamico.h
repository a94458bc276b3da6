// The streaming service of the pre-drawn pictures: it opens the packed tile files of the
// scenarios, answers which detail levels a viewpoint has, and serves the tile requests that the
// views' tile caches make every frame, on a worker thread or, without one, at once.
#pragma once

#include "EngineGrafico/GEColoresYCbCr.h"
#include "EngineGrafico/GETablaTiles.h"
#include "Plataforma/LecturaPosicional.h"
#include "utils/ListaEnlazada.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class GECacheTiles;
class GETransformacionColor;
struct RegistroTile;

// A tile's tag, one per cache block: written by the main thread, compared and its state set by
// the loader. State byte: bits 0-4 the state, bits 5-7 the file's key.
struct EstadoTile {
    std::atomic<uint8_t> columna{0};
    std::atomic<uint8_t> fila{0};
    std::atomic<uint8_t> estado{0};
    std::atomic<uint8_t> fuente{0}; // viewpoint << 4 | level

    uint8_t GetEstado() const { return estado.load(std::memory_order_acquire) & 0x1F; }
    uint8_t GetClave() const { return estado.load(std::memory_order_relaxed) >> 5; }
    // A new state, the key bits kept. Release: the tile's bytes are written before state 2.
    void SetEstado(uint8_t e) {
        uint8_t v = estado.load(std::memory_order_relaxed);
        const uint8_t nuevo = uint8_t((v & 0xE0) | (e & 0x1F));
        if (nuevo == v) return;
        estado.store(nuevo, std::memory_order_release);
        Cambios().fetch_add(1, std::memory_order_release);
    }
    // Every state change of any tag, on any thread, counted after the change: a drawing that read
    // the count before it sees a tile that arrives later as a change.
    static std::atomic<uint64_t>& Cambios() {
        static std::atomic<uint64_t> cuenta{0};
        return cuenta;
    }
};

// An open packed tile file.
struct GEFicheroTiles {
    uint8_t descriptor[36] = {};
    std::unique_ptr<GETablaTiles> tabla;
    std::unique_ptr<GEColoresYCbCr> colores;
    LecturaPosicional fichero;
    int clave = 0;
    uint32_t version = 0;
};

class GECargadorDinamico {
public:
    static constexpr int kMaxClaves = 8;
    static constexpr uint32_t kTamanoColaPartida = 300;
    static constexpr uint32_t kMaxTileCeldas = 256; // tags keep column and row in a byte

    GECargadorDinamico() = default;
    virtual ~GECargadorDinamico();
    GECargadorDinamico(const GECargadorDinamico&) = delete;
    GECargadorDinamico& operator=(const GECargadorDinamico&) = delete;

    // The loader a mission uses: with a worker and a ring of 300 while "CARGADINAMICA" is on and
    // no synchronous loading is asked for, else without a thread. Null when it cannot be set up.
    static GECargadorDinamico* Crea();
    // A run that must draw the same at any speed loads its tiles in the caller's thread, so that
    // the frame a tile arrives on never depends on the machine's load.
    static void SetCargaSincrona(bool sincrona);
    static bool IsCargaSincrona();

    // Release: clears the initialised flag and returns its old value; closes the files.
    virtual bool Libera();
    virtual bool TieneTrabajador() const = 0;
    // Opens a packed tile file under a key (0 to 7). True when added.
    virtual bool AddFichero(int clave, const char* ruta, const GETransformacionColor* transformacion);
    // The same for a data file by its name, found as every data file is: loose, then in the
    // archives.
    bool AddFicheroDatos(int clave, const char* nombre, const GETransformacionColor* transformacion);
    // Registers a tile cache for this frame's update.
    virtual bool AddClave(GECacheTiles* cache);
    // Drops every queued request of the cache; no read into its blocks is in progress afterwards.
    virtual bool Cancela(GECacheTiles* cache) = 0;
    // Serves the registered caches' request lists: visible, then margin, then prefetch tiles.
    virtual bool Update(int noUsado);
    virtual GETablaTiles* GetTablaTiles(int clave);
    virtual GEColoresYCbCr* GetColores(int clave);
    virtual GEFicheroTiles* GetFichero(int clave);
    virtual void AplicaSustitucion(int clave, uint32_t evento);

    bool Init();
    void Reset() { iniciado = 0; }
    bool IsListo() const { return iniciado != 0; }

    // Scale of a table entry from its level id; -1.0 when there is none.
    float GetEscalaBloque(int clave, int puntoVista, int entrada);
    // The entry with the largest scale not above the limit; 0 when none.
    int GetMejorNivel(int clave, int puntoVista, float limite);
    bool TieneNivel(int clave, int puntoVista, uint32_t nivel);
    // Readies a level (its id) of a source for a cache: when the cache shows that level, its
    // tiles still to come are asked for and the cache is served at the next update, drawn or not.
    // False when not initialised or the source has no such level.
    bool PreparaNivel(GECacheTiles* cache, int clave, int puntoVista, uint32_t nivel);

    // Reads a packed tile file: header, colour tables, tile table and every entry. Every count,
    // size and tile number is checked against the file; false leaves nothing in the record.
    bool AbreFichero(int clave, const char* ruta, const GETransformacionColor* transformacion, GEFicheroTiles& f);
    // The same for the bytes from "inicio" of a real file ("tamano" of them, UINT64_MAX: to its end).
    bool AbreFicheroEn(int clave, const std::string& rutaReal, uint64_t inicio, uint64_t tamano,
                       const GETransformacionColor* transformacion, GEFicheroTiles& f);

    static float EscalaNivel(uint32_t nivel);

protected:
    bool AnadeFichero(int clave, const std::string& rutaReal, uint64_t inicio, uint64_t tamano,
                      const GETransformacionColor* transformacion);
    // Queues or serves a cache's request list from its start; false when the ring filled up.
    virtual bool PidePeticion(GECacheTiles* cache, int lista) = 0;
    void LiberaFicheros();
    // The file of a key under the file lock (the worker's lookup).
    GEFicheroTiles* GetFicheroBloqueado(int clave) {
        return clave >= 0 && clave < kMaxClaves ? porClave[clave] : nullptr;
    }
    // The file offset of a cell's tile for a cache's current level; false when the cell has none.
    static bool OffsetTile(GECacheTiles* cache, int bloque, uint32_t& offset);
    // The tile a queued block is read into, with its state and file offset; null, with the block
    // given back, when it has none.
    static RegistroTile* DestinoBloque(GECacheTiles* cache, uint16_t bloque, EstadoTile*& tag, uint32_t& offset);

    ListaEnlazada<GEFicheroTiles*> ficheros;
    ListaEnlazada<GECacheTiles*> claves;
    GEFicheroTiles* porClave[kMaxClaves] = {};
    // Guards the files' handles and reads, and porClave.
    std::mutex mutexFicheros;
    uint8_t iniciado = 0;
};

// The loader without a thread: each requested tile is read at once.
class GECargadorDinamicoDirecto : public GECargadorDinamico {
public:
    ~GECargadorDinamicoDirecto() override { Libera(); }
    bool TieneTrabajador() const override { return false; }
    bool Cancela(GECacheTiles*) override { return true; }

protected:
    bool PidePeticion(GECacheTiles* cache, int lista) override;
};
