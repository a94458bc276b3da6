// Free-position search around an entity and near a point.
#include "Juego/Bichos/PosicionLibre.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Finds floor spots where a volume fits, by trying points on circles in a fixed order of angles
// and taking the first that passes, except on the shore, where candidates are ranked. A candidate
// must have a floor polygon and a clear straight segment to it; object places are then tested
// against the map and the world's obstacles. The searches around an entity walk out from its own
// position, while the general search first settles a place near a target and then an approach
// point beside it. Explicit volumes take precedence over the object's own in most of these tests,
// and heights are compared with those of the searching entity.
constexpr uint32_t kExcluidos = 0x800000 | 0x1000000;
// A full turn is 2^32 angle units, so this is 2^32 / 36 rounded down.
constexpr int64_t kDiezGrados = 119304647;
constexpr int32_t kCandidatos = 36;
constexpr float kMaxDesnivel = 25;

// Start, +10, -10, +20, -20 ... +180 degrees from the start angle.
class GiroAlterno {
public:
    // The start angle itself is the first candidate; callers read the angle before they call
    // Siguiente.
    explicit GiroAlterno(uint32_t inicio) : angulo(inicio) {}
    void Siguiente() {
        // The sum is made in 64 bits and cut to 32, which wraps it around the full turn. The step
        // needs the width too: it grows to 350 degrees, more than an int32_t holds.
        angulo = uint32_t(int64_t(angulo) + paso);
        // Each step flips sign and grows by ten degrees: steps +10, -20, +30, -40 give offsets
        // +10, -10, +20, -20 from the start. The 35th step lands on +180, so 36 candidates cover
        // the circle without a repeat.
        paso = paso > 0 ? -(paso + kDiezGrados) : -(paso - kDiezGrados);
    }
    uint32_t angulo;

private:
    int64_t paso = kDiezGrados;
};

// Angle 0 points along +x. The height is only copied from the centre, so callers replace it with
// the floor height once they know the polygon.
void PuntoEnDireccion(const float centro[3], float distancia, uint32_t angulo, float out[3]) {
    double a = double(angulo) * (6.283185307179586 / 4294967296.0);
    out[0] = centro[0] + float(distancia * std::cos(a));
    out[1] = centro[1] + float(distancia * std::sin(a));
    out[2] = centro[2];
}

// The explicit volume wins over the object's; null when there is neither.
VolColision* VolumenDe(Bicho* objeto, VolColision* volumen) {
    if (volumen) return volumen;
    return objeto ? objeto->volumen : nullptr;
}

// The motor's own collision test of an obstacle that has one. Stand-in: the obstacle's motor is
// not asked; the object's volume is intersected with the obstacle's.
bool ColisionConMotor(const Bicho* e, VolColision* v, const float p[3], uint32_t angulo) {
    return v && e->volumen && VolColision::Intersecta(v, p, angulo, e->volumen, e->pos, e->angulo);
}

float RadioDe(Bicho* b) { return b && b->volumen ? b->volumen->GetRadio() : 0.0f; }

// The floor walk from the entity to a candidate; the polygon at it, null when blocked.
PoligonoSuelo* CaminaHasta(Bicho* b, const float p[3], PoligonoSuelo** ultimo) {
    ResultadoSegmento r;
    // The entity's polygon is used unchecked here, so callers must have made sure that it is set.
    bool libre = b->poligono->sector->TestSegmento(b->pos, p, b->poligono, 10, 10, &r);
    // Handed out even when the walk is blocked, which lets FindPosicionLibre report how the last
    // try ended.
    if (ultimo) *ultimo = r.poligono;
    return libre ? r.poligono : nullptr;
}

// Ranks all candidates instead of taking the first. For example, a spot touching near shore and
// dry ground scores 2; a later one touching near shore and deep water but no dry ground scores 4,
// replaces it and ends the search. The point is written only when a candidate qualifies.
bool BuscaOrilla(Bicho* b, Bicho* objeto, float distancia, float punto[3], PoligonoSuelo** poligono, VolColision* vol,
                 VolColision* volumen, uint32_t inicio) {
    *poligono = nullptr;
    std::vector<PoligonoSuelo*> cubiertos;
    int32_t mejor = 0; // 1 any other, 2 shore with dry ground, 3 shore without
    GiroAlterno giro(inicio);
    for (int32_t n = 0; n < kCandidatos; n++, giro.Siguiente()) {
        float p[3];
        PuntoEnDireccion(b->pos, distancia, giro.angulo, p);
        PoligonoSuelo* q = CaminaHasta(b, p, nullptr);
        if (!q) continue;
        p[2] = q->GetAlturaEn(p[0], p[1]);
        // A floor more than 25 units above or below the entity is rejected, as are blocked
        // polygons.
        if ((q->flags & PoligonoSuelo::kBloqueado) || std::fabs(p[2] - b->pos[2]) > kMaxDesnivel) continue;
        // The vector lives outside the loop to reuse its storage, so the previous candidate's
        // polygons must be dropped first.
        cubiertos.clear();
        VolColision::RecogePoligonos(vol, p, q, giro.angulo, cubiertos);
        if (cubiertos.empty() || !TestColisionMundo(objeto, p, giro.angulo, q->sector, volumen)) continue;
        bool orilla = false, seco = false, profundo = false, valido = true;
        for (PoligonoSuelo* c : cubiertos) {
            // One polygon that cannot be walked on spoils the whole candidate, whatever the others
            // are.
            if (!c->IsTransitable()) {
                valido = false;
                break;
            }
            // Ground 3 counts as shore only on the entity's own polygon or a direct neighbour of
            // it; shore farther away leaves the candidate in class 1.
            if (c->tipoSuelo == 3 && (c == b->poligono || c->EsVecino(b->poligono))) orilla = true;
            if (c->tipoSuelo == 0 || c->tipoSuelo == 1) seco = true;
            if (c->IsAguaProfunda()) profundo = true;
        }
        if (!valido) continue;
        int32_t clase = orilla ? (seco ? 2 : 3) : 1;
        if (orilla && profundo && !seco) clase = 4;
        // The strict comparison keeps the earlier candidate on a tie, the one nearer the start
        // angle.
        if (clase > mejor) {
            std::copy(p, p + 3, punto);
            *poligono = q;
            mejor = clase;
        }
        // No class ranks higher, so the remaining angles need not be tried.
        if (clase == 4) break;
    }
    return *poligono != nullptr;
}

// Works in two stages: first a place g for the volume, at the target or on rings around it, then a
// point from which the entity can face that place. The approach point must be supplied; the other
// outputs may be null. Outputs are filled only when both stages succeed.
bool FindPosicionLibreGeneral(Bicho* b, Bicho* objeto, VolColision* vol, VolColision* volumen, uint32_t anguloVol,
                              const float destino[3], PoligonoSuelo* poligonoDestino, int32_t tipo,
                              float aproximacion[3], PoligonoSuelo** poligonoAproximacion, uint32_t* angulo,
                              float lugar[3], PoligonoSuelo** poligonoLugar, float distanciaExtra) {
    auto falla = [&]() {
        if (poligonoAproximacion) *poligonoAproximacion = nullptr;
        if (poligonoLugar) *poligonoLugar = nullptr;
        return false;
    };
    VolColision::FiltroSuelo filtro = GetFiltroBusqueda(tipo);
    // The target's own polygon must pass the filter too, so a target on the wrong ground fails
    // even if suitable ground lies beside it.
    if (!b || !poligonoDestino || !vol || !filtro || !filtro(poligonoDestino)) return falla();
    const Sector* sector = poligonoDestino->sector;
    float radio = vol->GetRadio();
    float g[3] = {destino[0], destino[1], destino[2]};
    PoligonoSuelo* polG = poligonoDestino;
    // The exact target is tried first; the rings are searched only when it is not free.
    if (!TestPosicionLibreRadio(b, objeto, g, polG, anguloVol, filtro, volumen, true)) {
        float paso = std::max(1.0f, std::trunc(0.2f * radio));
        // Rings start at 1 and go slightly past the radius. With radius 22 the step is 4 and the
        // limit 27, so the rings are 1, 5, 9, 13, 17, 21 and 25, each with 36 angles.
        float limite = std::trunc(radio) + paso + 1;
        bool hallado = false;
        for (float r = 1; r < limite && !hallado; r += paso) {
            GiroAlterno giro(0);
            for (int32_t n = 0; n < kCandidatos && !hallado; n++, giro.Siguiente()) {
                float c[3];
                PuntoEnDireccion(destino, r, giro.angulo, c);
                PoligonoSuelo* q = sector->FindPoligonoDesde(destino, c, poligonoDestino);
                if (!q) continue;
                c[2] = q->GetAlturaEn(c[0], c[1]);
                // The straight segment from the target must be clear, so that a place behind a
                // wall is not taken.
                if (!sector->TestSegmento(destino, c, poligonoDestino, 10, 10)) continue;
                // The volume keeps the same angle at every candidate; the turning angle only
                // chooses the point.
                if (!TestPosicionLibreRadio(b, objeto, c, q, anguloVol, filtro, volumen, true)) continue;
                std::copy(c, c + 3, g);
                polG = q;
                hallado = true;
            }
        }
        if (!hallado) return falla();
    }
    // The two radii together put the entity's edge against the edge of the placed volume, and the
    // extra distance widens the gap.
    float distancia = RadioDe(b) + radio + distanciaExtra;
    // Starts on the side of the place that faces the entity, then alternates outwards, so the
    // approach found is the one needing the least detour in angle.
    GiroAlterno giro(AnguloDeVector(b->pos[0] - g[0], b->pos[1] - g[1]));
    for (int32_t n = 0; n < kCandidatos; n++, giro.Siguiente()) {
        float a[3];
        PuntoEnDireccion(g, distancia, giro.angulo, a);
        PoligonoSuelo* q = polG->sector->FindPoligonoDesde(g, a, polG);
        if (!q) continue;
        a[2] = q->GetAlturaEn(a[0], a[1]);
        // The approach point needs floor and a clear segment from the place; the ground filter is
        // not applied to it.
        if (!polG->sector->TestSegmento(g, a, polG, 10, 10)) continue;
        std::copy(a, a + 3, aproximacion);
        if (poligonoAproximacion) *poligonoAproximacion = q;
        if (lugar) std::copy(g, g + 3, lugar);
        if (poligonoLugar) *poligonoLugar = polG;
        // The heading runs from the approach point to the place, so the entity faces what it is to
        // reach.
        if (angulo) *angulo = AnguloDeVector(g[0] - a[0], g[1] - a[1]);
        return true;
    }
    return falla();
}

} // namespace

// The null test comes first, so the filters built on this one can read the ground kind after it.
bool IsPoligonoValido(PoligonoSuelo* p) { return p && p->IsTransitable() && !(p->flags & kExcluidos); }

bool IsPoligonoAgua(PoligonoSuelo* p) {
    return IsPoligonoValido(p) && (p->tipoSuelo == 2 || p->tipoSuelo == 3 || p->tipoSuelo == 4);
}

bool IsPoligonoSeco(PoligonoSuelo* p) { return IsPoligonoValido(p) && (p->tipoSuelo == 0 || p->tipoSuelo == 1); }

bool IsPoligonoTerrestre(PoligonoSuelo* p) {
    return IsPoligonoValido(p) && (p->tipoSuelo == 0 || p->tipoSuelo == 1 || p->tipoSuelo == 3);
}

// A null result marks an unknown kind, and callers treat it as a failed search.
VolColision::FiltroSuelo GetFiltroBusqueda(int32_t tipo) {
    switch (tipo) {
        case BUSQUEDA_AGUA: return IsPoligonoAgua;
        case BUSQUEDA_SECO: return IsPoligonoSeco;
        case BUSQUEDA_VALIDO:
        case BUSQUEDA_ORILLA: return IsPoligonoValido;
        case BUSQUEDA_TERRESTRE:
        case BUSQUEDA_TERRESTRE_ORILLA: return IsPoligonoTerrestre;
        default: return nullptr;
    }
}

bool FindPosicionLibreCerca(Bicho* b, Bicho* objeto, float punto[3], PoligonoSuelo** poligono, int32_t tipo,
                            VolColision* volumen, bool usaOrientacion, uint32_t anguloInicio) {
    VolColision* v = VolumenDe(objeto, volumen);
    // With radii 10 and 5 the distance is 15.5: the half unit keeps the two from touching. Without
    // a volume the sum does not matter, as FindPosicionLibre then returns false.
    float distancia = RadioDe(b) + (v ? v->GetRadio() : 0.0f) + 0.5f;
    return FindPosicionLibre(b, objeto, distancia, punto, poligono, tipo, volumen, usaOrientacion, anguloInicio);
}

bool FindPosicionLibre(Bicho* b, Bicho* objeto, float distancia, float punto[3], PoligonoSuelo** poligono, int32_t tipo,
                       VolColision* volumen, bool usaOrientacion, uint32_t anguloInicio) {
    VolColision* vol = VolumenDe(objeto, volumen);
    // The polygon is required because every candidate is reached by a walk that starts on it.
    if (!vol || tipo < 0 || tipo > BUSQUEDA_ORILLA || !b || !b->poligono) return false;
    // With usaOrientacion the search starts in the direction the entity faces, and anguloInicio is
    // ignored.
    uint32_t inicio = usaOrientacion ? b->angulo : anguloInicio;
    if (tipo == BUSQUEDA_ORILLA) return BuscaOrilla(b, objeto, distancia, punto, poligono, vol, volumen, inicio);

    // Kind 3 is widened here to any valid floor, water included; GetFiltroBusqueda would limit it
    // to ground 0, 1 and 3.
    VolColision::FiltroSuelo filtro = tipo == BUSQUEDA_TERRESTRE ? IsPoligonoValido : GetFiltroBusqueda(tipo);
    // For these three kinds the outputs follow each try, so after a failure they hold x, y and
    // polygon of the last candidate, with the height untouched. Kinds 2 and 3 write them only on
    // success.
    bool sobreLaMarcha = tipo == BUSQUEDA_AGUA || tipo == BUSQUEDA_SECO || tipo == BUSQUEDA_TERRESTRE_ORILLA;
    GiroAlterno giro(inicio);
    for (int32_t n = 0; n < kCandidatos; n++, giro.Siguiente()) {
        float p[3];
        PuntoEnDireccion(b->pos, distancia, giro.angulo, p);
        PoligonoSuelo* ultimo = nullptr;
        PoligonoSuelo* q = CaminaHasta(b, p, &ultimo);
        if (sobreLaMarcha) {
            punto[0] = p[0], punto[1] = p[1];
            *poligono = ultimo;
        }
        if (!q) continue;
        p[2] = q->GetAlturaEn(p[0], p[1]);
        // The volume is turned to the candidate's angle, so the angle that finds the spot is also
        // the one it was tested at.
        if (!TestPosicionLibreRadio(b, objeto, p, q, giro.angulo, filtro, volumen, true)) continue;
        std::copy(p, p + 3, punto);
        *poligono = q;
        return true;
    }
    return false;
}

bool TestPosicionLibre(Bicho* b, Bicho* objeto, const float punto[3], PoligonoSuelo* poligono, uint32_t angulo,
                       int32_t tipo, VolColision* volumen, bool testAltura) {
    VolColision::FiltroSuelo filtro = GetFiltroBusqueda(tipo);
    if (!filtro) return false;
    return TestPosicionLibreRadio(b, objeto, punto, poligono, angulo, filtro, volumen, testAltura);
}

// Runs the cheap checks first, then the fit on the map, then the obstacles. The volume, the entity
// and the polygon are all required.
bool TestPosicionLibreRadio(Bicho* b, Bicho* objeto, const float punto[3], PoligonoSuelo* poligono, uint32_t angulo,
                            const VolColision::FiltroSuelo& filtro, VolColision* volumen, bool testAltura) {
    VolColision* vol = VolumenDe(objeto, volumen);
    if (!vol || !b || !poligono || (poligono->flags & PoligonoSuelo::kBloqueado)) return false;
    // The height is measured against the entity, not the target; a difference of exactly 25 still
    // passes.
    if (testAltura && std::fabs(punto[2] - b->pos[2]) > kMaxDesnivel) return false;
    if (!VolColision::TestMapa(vol, punto, poligono, angulo, filtro, 0.2f, 0)) return false;
    // Obstacles are looked up in the sector of the entity's polygon, not in that of the tested
    // polygon.
    return TestColisionMundo(objeto, punto, angulo, b->poligono ? b->poligono->sector : nullptr, volumen);
}

bool TestColisionMundo(Bicho* objeto, const float punto[3], uint32_t angulo, const Sector* sector,
                       VolColision* volumen) {
    // With no world there are no obstacles, so the spot counts as free.
    if (!g_Mundo) return true;
    VolColision* vol = VolumenDe(objeto, volumen);
    for (IteradorLista<Bicho*> it(g_Mundo->obstaculos); !it.IsFin(); it.Next()) {
        Bicho* e = it.Get();
        // The object may itself be listed as an obstacle and must not block its own move.
        if (!e || e == objeto) continue;
        // Obstacles with a motor are tested before the sector check, so they count from any
        // sector. Without an object they go through the ordinary checks below.
        if (e->motor && objeto) {
            if (ColisionConMotor(e, objeto->volumen ? objeto->volumen : vol, punto, angulo)) return false;
            continue;
        }
        if (!e->poligono || e->poligono->sector != sector || !e->volumen || e->tipoColision == 7) continue;
        // An object ignores obstacles of a higher collision type: type 2 passes over type 3 but is
        // stopped by types 2 and 1.
        if (objeto && objeto->tipoColision < e->tipoColision) continue;
        if (vol && VolColision::Intersecta(vol, punto, angulo, e->volumen, e->pos, e->angulo)) return false;
    }
    return true;
}

bool FindPosicionLibreVolumen(Bicho* b, Bicho* objeto, int32_t, const float destino[3], PoligonoSuelo* poligonoDestino,
                              int32_t tipo, float aproximacion[3], PoligonoSuelo** poligonoAproximacion,
                              uint32_t* angulo, float lugar[3], PoligonoSuelo** poligonoLugar, float distanciaExtra) {
    // This early exit leaves all outputs as they were, unlike a failure inside the general search.
    if (!objeto || !objeto->volumen) return false;
    // The null explicit volume makes the obstacle tests fall back to the object's own, at the
    // object's current angle.
    return FindPosicionLibreGeneral(b, objeto, objeto->volumen, nullptr, objeto->angulo, destino, poligonoDestino, tipo,
                                    aproximacion, poligonoAproximacion, angulo, lugar, poligonoLugar, distanciaExtra);
}

bool FindPosicionLibreRadio(Bicho* b, float radio, int32_t, const float destino[3], PoligonoSuelo* poligonoDestino,
                            int32_t tipo, float aproximacion[3], PoligonoSuelo** poligonoAproximacion, uint32_t* angulo,
                            float lugar[3], PoligonoSuelo** poligonoLugar, float distanciaExtra) {
    ColisionCilindro cilindro;
    cilindro.Set(20, radio);
    // The cylinder is passed twice, as the volume to fit and as the explicit one, because there is
    // no object to take a volume from. It lives on the stack for the length of the search.
    return FindPosicionLibreGeneral(b, nullptr, &cilindro, &cilindro, 0, destino, poligonoDestino, tipo, aproximacion,
                                    poligonoAproximacion, angulo, lugar, poligonoLugar, distanciaExtra);
}

// Samples the straight line to the target and remembers the last dry sample. When the first sample
// is already water, the result is the entity's own position.
bool BuscaPuntoLanzamientoAgua(Bicho* b, const float objetivo[3], PoligonoSuelo* poligonoObjetivo, float pie[3],
                               PoligonoSuelo** poligonoPie, uint32_t* angulo) {
    constexpr float kPaso = 4.0f;
    if (!b || !b->poligono || !poligonoObjetivo || poligonoObjetivo->tipoSuelo != 2 ||
        poligonoObjetivo->sector != b->poligono->sector || !IsPoligonoValido(b->poligono) ||
        !IsPoligonoSeco(b->poligono))
        return false;
    const float dx = objetivo[0] - b->pos[0], dy = objetivo[1] - b->pos[1];
    // Steps are at most 4 units long: a distance of 10 gives 3 steps of about 3.33. The minimum of
    // 1 avoids a division by zero when the target is at the entity's position.
    const int32_t pasos = std::max(1, int32_t(std::ceil(std::sqrt(dx * dx + dy * dy) / kPaso)));
    float ultimo[2] = {b->pos[0], b->pos[1]};
    PoligonoSuelo* seco = b->poligono;
    for (int32_t i = 1; i <= pasos; i++) {
        const float t = float(i) / float(pasos);
        const float q[3] = {b->pos[0] + dx * t, b->pos[1] + dy * t, b->pos[2]};
        PoligonoSuelo* pol = b->poligono->sector->FindPoligonoDesde(b->pos, q, b->poligono);
        if (!pol) return false;
        if (!IsPoligonoSeco(pol)) {
            // Ground 0 or 1 here means dry floor that is not walkable or is excluded, so the way
            // is cut; only ground 2, 3 or 4 counts as reaching the water.
            if (pol->tipoSuelo < 2 || pol->tipoSuelo > 4) return false;
            pie[0] = ultimo[0];
            pie[1] = ultimo[1];
            // The height comes from the last dry polygon, since the samples carry the entity's own
            // height.
            pie[2] = seco->GetAlturaEn(ultimo[0], ultimo[1]);
            *poligonoPie = seco;
            *angulo = AnguloDeVector(objetivo[0] - pie[0], objetivo[1] - pie[1]);
            return true;
        }
        if (!IsPoligonoValido(pol)) return false;
        ultimo[0] = q[0], ultimo[1] = q[1];
        seco = pol;
    }
    // Reached when no sample, the target's own point included, left dry ground.
    return false;
}
