// The threaded tile loader: the main thread writes requests into a fixed ring and a worker reads
// the tiles into the caches' blocks, marking each tag loaded once its bytes are in place.
#pragma once

#include "EngineGrafico/GECargadorDinamico.h"
#include "EngineGrafico/GEHilo.h"

#include <atomic>
#include <memory>
#include <mutex>

class GECargadorDinamicoHilo : public GECargadorDinamico {
public:
    GECargadorDinamicoHilo() : trabajador(this) {}
    ~GECargadorDinamicoHilo() override { Libera(); }

    // Release, then a ring of n requests and a running worker. Returns the initialised flag.
    bool CreaCola(uint32_t n);
    bool Libera() override;
    bool TieneTrabajador() const override { return true; }
    bool AddFichero(int clave, const char* ruta, const GETransformacionColor* transformacion) override;
    bool Cancela(GECacheTiles* cache) override;

    uint32_t GetPendientes() const { return pendientes.load(std::memory_order_acquire); }
    uint32_t GetTamanoCola() const { return tamanoCola; }

protected:
    struct PeticionTile {
        EstadoTile* tag = nullptr;
        uint8_t copia[4] = {};
        uint8_t* destino = nullptr;
        uint32_t offset = 0;
    };

    class Trabajador : public GEHilo {
    public:
        explicit Trabajador(GECargadorDinamicoHilo* d) : dueno(d) {}
        ~Trabajador() override { Para(); }

    protected:
        int Ejecuta() override { return dueno->Trabaja(); }

    private:
        GECargadorDinamicoHilo* dueno;
    };

    bool PidePeticion(GECacheTiles* cache, int lista) override;
    // The worker's loop: one request at a time until asked to stop.
    int Trabaja();
    static bool Vigente(const PeticionTile& p);

    uint32_t tamanoCola = 0;
    std::atomic<uint32_t> pendientes{0};
    uint32_t posEscritura = 0;
    uint32_t posLectura = 0; // the worker's
    std::unique_ptr<PeticionTile[]> cola;
    std::mutex mutexPeticiones;
    Trabajador trabajador;
};
