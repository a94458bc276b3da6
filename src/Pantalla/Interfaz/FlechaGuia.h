// The guide arrow: where the selected character's path toward the objective leaves its scenario,
// and the animation that stands there.
#pragma once

#include "Juego/ObjetosMundo/AnimSimple.h"
#include "Pantalla/Interfaz/ElementoSupra.h"

#include <cstdint>
#include <vector>

class Bicho;
class PoligonoSuelo;
class ResultadoCamino;
class StreamGrabacion;

// A leg of a path as the arrow reads it.
struct PasoFlecha {
    // Kinds of leg.
    static constexpr int32_t kNinguno = 0, kTramo = 1, kPaso = 2, kAutoTransfer = 3, kObjeto = 4;

    int32_t tipo = kNinguno;
    // The scenario (sector index) the leg lies in.
    int32_t sector = -1;
    // Where the leg ends, and its floor polygon.
    float punto[3] = {};
    const void* poligono = nullptr;
    // A door or window, an automatic transfer or an entity: its position, floor polygon and angle.
    float posObjeto[3] = {};
    const void* poligonoObjeto = nullptr;
    uint32_t anguloObjeto = 0;
    // A walked leg: the angle of the automatic transfer leaving its polygon, 0 when none.
    uint32_t anguloTransfer = 0;
};

// The place the arrow stands on; no polygon when none was found.
struct LugarFlecha {
    float pos[3] = {};
    const void* poligono = nullptr;
    uint32_t angulo = 0;
};

// Where the legs leave the first leg's scenario: an excursion that comes back is skipped; a walked
// leg gives the previous leg's end turned along the path (the first leg's end with its automatic
// transfer's angle for the second leg), a door, transfer or entity a point in front of it facing
// back. The free point is searched through the lookup, its context being the polygon searched from.
LugarFlecha PuntoSalidaCamino(const std::vector<PasoFlecha>& pasos, BuscaPoligonoPunto busca);
// The direction from one point to another as a binary angle.
uint32_t AnguloFlecha(const float desde[3], const float hasta[3]);
// The legs of a search result: runs of floor polygons are one walked leg each; doors, windows,
// automatic transfers, ladders and fences between them are legs of their own.
void PasosDeCamino(const ResultadoCamino& r, std::vector<PasoFlecha>& pasos);
// A floor polygon of the polygon's sector at the point (the context is the polygon); null for none.
const void* BuscaSueloFlecha(const void* poligono, float x, float y, float z);

// The arrow's animation at its place.
class FlechaGuia {
public:
    // Plays "FLECHA.ABI" there; the arrow keeps its place even when the animation cannot be made.
    void Lanza(int32_t sector, const float pos[3], uint32_t angulo);
    void Para() { anim.Para(); }
    void Update() { anim.Update(); }
    // The animator's block and the place; on load the place is checked against the world's sectors
    // and the animation started again. 0, or 1 with the reason in the stream.
    int Serializa(int grabar, StreamGrabacion* s);

    int32_t sector = -1;
    float pos[3] = {};
    uint32_t angulo = 0;
    ANIM_SIMPLE anim;
};
