// The mission's map zones: named regions of the whole map made of pieces of sector zones, read from
// "ZONAS"; and the escape zones, map zones marked with a kind.
#pragma once

#include "utils/ListaEnlazada.h"

#include <cstdint>
#include <memory>

class Bicho;
class NodoMsb;
class StreamGrabacion;
class PoligonoSuelo;
class Referenciable;
struct ZonaSector;

struct ZonaMapa {
    char nombre[32] = {};
    uint32_t numPartes = 0;
    std::unique_ptr<int32_t[]> zonas;    // zone index within its sector, per part
    std::unique_ptr<int32_t[]> sectores; // scenario (= sector) index, per part
    std::unique_ptr<ZonaSector*[]> zonasSector;
    // Characters and entes (patrols) registered in the zone; not owned.
    ListaEnlazada<Referenciable*> registrados;

    bool ContienePoligono(const PoligonoSuelo* p) const;
    // Rebuilds the sector-zone pointers from the indices after a restore; nothing when saving. 0.
    int ResuelveZonas(int grabar);
};

class ListaZonasMapa {
public:
    ListaZonasMapa() = default;
    ~ListaZonasMapa() { Libera(); }
    ListaZonasMapa(const ListaZonasMapa&) = delete;
    ListaZonasMapa& operator=(const ListaZonasMapa&) = delete;

    // 0, or the result of the first zone that failed (the list then stays not loaded).
    int Load(const NodoMsb* zonas);
    int LoadZona(const NodoMsb* nodo, uint32_t i);
    void Libera();

    int32_t FindZona(const char* nombre) const;
    uint32_t GetNumZonas() const { return cargada ? numZonas : 0; }
    uint32_t GetNumPartes(uint32_t i) const;
    const char* GetNombreZona(uint32_t i) const;
    int32_t GetSectorParte(uint32_t i, uint32_t k) const;
    int32_t GetZonaParte(uint32_t i, uint32_t k) const;
    bool ContieneBicho(const Bicho* b, uint32_t i) const;
    bool ContienePoligono(const PoligonoSuelo* p, uint32_t i) const;
    // The n-th zone (from 1, in list order) holding the polygon; -1 when there are fewer.
    int32_t FindZonaPoligono(const PoligonoSuelo* p, int32_t n) const;
    bool TieneMarcaA(uint32_t i) const { return TieneMarca(i, 1u); }
    bool TieneMarcaB(uint32_t i) const { return TieneMarca(i, 2u); }
    void AddBichoZona(uint32_t i, Referenciable* b);
    void QuitaBichoZona(uint32_t i, Referenciable* b);
    ListaEnlazada<Referenciable*>* GetListaZona(uint32_t i);
    bool IsCargada() const { return cargada != 0; }
    // Loaded byte and count, then each zone's name and parts; a load rebinds the sector zones.
    int Serializa(int grabar, StreamGrabacion* s);

private:
    bool TieneMarca(uint32_t i, uint32_t bit) const;
    const ZonaMapa* Zona(uint32_t i) const { return cargada && i < numZonas ? &zonas[i] : nullptr; }

    uint8_t cargada = 0;
    uint32_t numZonas = 0;
    std::unique_ptr<ZonaMapa[]> zonas;
};

// The kind of a marked zone by name: 0 for "HUIDA"; -1 otherwise, which also sets *noEncontrado.
int32_t GetTipoListaZona(const char* nombre, bool* noEncontrado = nullptr);
const char* GetNombreTipoListaZona(int32_t tipo);

class ListaZonasHuida {
public:
    struct Par {
        int32_t zona;
        int32_t tipo;
    };

    int Activa() {
        activa = 1;
        return 0;
    }
    // Refused while the pairs are walked.
    void AddPar(int32_t zona, int32_t tipo) { pares.Add(Par{zona, tipo}); }
    void QuitaPar(int32_t zona);
    // A pair of that kind whose map zone holds the polygon.
    bool TestTipo(const ListaZonasMapa& mapa, const PoligonoSuelo* p, int32_t tipo) const;
    // The active byte, the pair count and the pairs.
    int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activa = 0;
    ListaEnlazada<Par> pares;
};
