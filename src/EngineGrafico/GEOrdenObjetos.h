// Back-to-front order of the visible objects of a list: overlapping footprints form groups, each
// group is ordered by predecessors (up to 24 members) or by scores, and the groups are joined.
#pragma once

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GEObjeto3D;
class GEParteObjeto;

class GEOrdenObjetos {
public:
    static constexpr int32_t kMaxPredecesores = 24;

    // The objects (their slot footprints already projected) farthest first into salida. The record
    // pool grows with the list and is kept for the next call.
    void Ordena(GEObjeto3D* const* objetos, int32_t n, int slot, std::vector<GEObjeto3D*>& salida);
    size_t Capacidad() const { return registros_.capacity(); }

private:
    struct Registro {
        GEObjeto3D* objeto = nullptr;
        GEParteObjeto* parte = nullptr;
        GERectangulo rect; // the footprint's, kept here for the grouping's quick test
        uint8_t marcaE = 0;
        int32_t puntos = 0;
        int32_t indice = 0;
        uint32_t predecesores = 0;
        int32_t numPredecesores = 0;
        int32_t siguiente = -1;      // next record of the group
        int32_t ultimo = -1;         // the group's last record (on its first)
        int32_t siguienteGrupo = -1; // next group (on its first record)
        // On a group's first record: the bounds of its members' rectangles, ends excluded.
        int64_t x0 = INT64_MAX, y0 = INT64_MAX, x1 = INT64_MIN, y1 = INT64_MIN;
    };
    bool Solapan(int32_t a, int32_t b, int slot) const;
    void OrdenaGrupo(int32_t primero, int slot, std::vector<GEObjeto3D*>& salida);

    // What the scores of a large group read of a footprint, side by side.
    struct Huella {
        float x = 0.0f, y = 0.0f, z = 0.0f, tope = 0.0f; // base and flat top
        uint32_t flags = 0;
        int32_t n = 0;
        bool punto = false; // a flat point footprint, scored here
        GEParteObjeto* parte = nullptr;
    };
    static int Puntua(const Huella& p, const Huella& q);
    // Whether every member is a flat point without direction marks: then the scores come from
    // the columns below in one loop without branches.
    bool PuntosSimples(size_t n);

    std::vector<float> ejeY_, base_, tope_; // the simple points' y, base z and top
    std::vector<int32_t> signo_;            // -1 with FLAG_R, else 1

    std::vector<Registro> registros_;
    std::vector<int32_t> miembros_;
    std::vector<Huella> huellas_;
    std::vector<int32_t> puntos_;
};
