// A 3D model in memory: the "LDMB" model file reader, the animation table, the mesh object and the
// compacted animation keys of every bone's track in every animation.
#pragma once

#include "EngineGrafico/Animacion/GETablaAnimaciones.h"
#include "EngineGrafico/Animacion/Quaternion.h"

#include <cstdint>
#include <memory>
#include <vector>

class Fichero;
class LectorStream;
class GEObjetoMalla;
class GETransformacionColor;
class GEDatosAnimacion3d;

struct ClavePosicion {
    int16_t x = 0, y = 0, z = 0; // 8.8 fixed point
};
struct ClaveRotacion {
    int16_t x = 0, y = 0, z = 0, w = 0; // times 32767
};

// The key arrays of one model; tracks name their keys by position in them.
struct AlmacenClaves {
    std::vector<uint8_t> tiemposPos;
    std::vector<uint8_t> tiemposRot;
    std::vector<ClavePosicion> clavesPos;
    std::vector<ClaveRotacion> clavesRot;

    void Crea(uint32_t capacidad);
    // Trims every array to what it holds.
    void Ajusta();
};

// One bone's track in one animation: key counts and the first key of each kind in the store.
struct PistaNodo {
    uint16_t numPos = 0, numRot = 0;
    uint32_t tiemposPos = 0, tiemposRot = 0;
    uint32_t clavesPos = 0, clavesRot = 0;
};

// One animation's bone-to-track table: the track index of each bone, -1 for its rest pose.
struct PistasAnimacion {
    const GEDatosAnimacion3d* modelo = nullptr;
    std::vector<int32_t> pistas;

    uint32_t GetNumHuesos() const { return uint32_t(pistas.size()); }
    // The bone's track, or null.
    const PistaNodo* GetPista(uint32_t hueso) const;
};

// A full key of the older files, only while they are read and reduced.
struct ClaveAnimacion {
    float tiempo = 0.0f;
    uint32_t flags = 0;
    float px = 0.0f, py = 0.0f, pz = 0.0f;
    Quaternion q;

    // One key from the file; flags 0 read as 2, extra points (flag 4) are skipped. False when the
    // stream ends inside it.
    bool Lee(LectorStream& r);
};

class GEDatosAnimacion3d {
public:
    enum : int {
        OK = 0,
        ERR_CABECERA = 1,
        ERR_CUENTA_MATERIALES = 4,
        ERR_CUENTA = 5,
        ERR_GEOMETRIA = 6,
        ERR_MATERIAL = 7,
        ERR_CLAVES = 8,
    };
    static constexpr uint32_t kCapacidadClaves = 7000;

    GEDatosAnimacion3d();
    ~GEDatosAnimacion3d();
    GEDatosAnimacion3d(const GEDatosAnimacion3d&) = delete;
    GEDatosAnimacion3d& operator=(const GEDatosAnimacion3d&) = delete;

    // Loads a model file by its data name; entorno asks for normals (environment mapping).
    int Carga(const char* nombre, uint8_t entorno);
    // The same from an open stream (the caller closes it).
    int Lee(Fichero* f, uint8_t entorno);
    int Libera();

    GETablaAnimaciones* GetAnimaciones() { return &tabla; }
    const GETablaAnimaciones* GetAnimaciones() const { return &tabla; }
    // Null when i is not below the animation count.
    const PistasAnimacion* GetPistas(uint32_t i) const;
    GEObjetoMalla* GetMalla() const { return malla.get(); }
    bool IsCargado() const { return cargado != 0; }

    const std::vector<PistaNodo>& GetNodos() const { return nodos; }
    const AlmacenClaves* GetAlmacen() const { return almacen.get(); }
    uint32_t GetNumAnimaciones() const { return numAnimaciones; }

    // The world's three scenario colour transformations for the materials of models loaded while
    // it exists (each optional); the world sets them and clears them when it goes.
    static void SetTransformacionesMundo(const GETransformacionColor* t1, const GETransformacionColor* t2,
                                         const GETransformacionColor* t3);

private:
    int LeeCuerpo(Fichero* f, uint8_t entorno);
    int LeePistaNodo(LectorStream& r, PistaNodo& p, bool empaquetada, bool reduce);

    uint8_t cargado = 0;
    GETablaAnimaciones tabla;
    std::unique_ptr<GEObjetoMalla> malla;
    std::vector<PistasAnimacion> conjuntos;
    std::vector<PistaNodo> nodos;
    std::unique_ptr<AlmacenClaves> almacen;
    uint32_t numAnimaciones = 0;
};

// Full keys reduced to those interpolation cannot reproduce (all of them when reduce is off), and
// appended to the store; the track records where they start and how many there are.
void ReduceClavesPosicion(const ClaveAnimacion* claves, uint32_t k, float tolerancia, bool reduce,
                          AlmacenClaves& almacen, PistaNodo& pista);
void ReduceClavesRotacion(const ClaveAnimacion* claves, uint32_t k, float tolerancia, bool reduce,
                          AlmacenClaves& almacen, PistaNodo& pista);
