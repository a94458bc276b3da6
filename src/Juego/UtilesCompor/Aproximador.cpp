// The approach planner: the approach points, the request, the per-tick goal check and the saved
// part.
#include "Juego/UtilesCompor/Aproximador.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporEscala.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/ComporGancho.h"
#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/DatosAcceso.h"
#include "Juego/Geometria/GeometriaPlano.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorPuntos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/Poligono.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace aproxim {

// One degree in binary angle units; the general search stops past half a turn.
constexpr uint32_t kGrado = 11930464;
// Largest offset, in degrees, that the general search tries on either side of its first direction.
// 180 steps of kGrado come to 2147483520, 128 units short of half a turn.
constexpr int32_t kMaxGrados = 180;
// Adding it to an angle turns it round; the unsigned sum wraps, so 0xC0000000 becomes 0x40000000.
constexpr uint32_t kMedioGiro = 0x80000000u;
constexpr float kMargen = 0.01f;
// Height above the floor polygon beyond which a target counts as floating; exactly this height
// does not.
constexpr float kMaxFlotacion = 0.5f;
// How far a compartment place's point is pushed out of the target's body.
constexpr float kSalidaPlaza = 0.3f;
constexpr double kPi = 3.14159265358979323846;

// Gives the direction as a binary angle, where a full turn is 2^32; dy comes first, as in atan2.
// The result of atan2 may be negative, so a full turn is added and the remainder taken: for dy -1
// and dx 0, -2^30 becomes 0xC0000000. The value goes through int64_t because it can be larger than
// an int32_t holds.
uint32_t AnguloDe(double dy, double dx) {
    const double r = std::atan2(dy, dx) / (2.0 * kPi) * 4294967296.0;
    return uint32_t(int64_t(std::floor(std::fmod(r + 4294967296.0, 4294967296.0))));
}

// Kinds that refuse to recompute in check mode while the target has not moved.
bool RecalculaSoloSiMueve(int32_t tipo) { return tipo == 0 || tipo == 1 || tipo == 3 || tipo == 4 || tipo >= 7; }

} // namespace aproxim

// Clears everything, the path tool included, so the tool has to be set after this call; Pide
// refuses to work without one. Returns 1 and stays inactive when there is no owner.
int Aproximador::Init(Bicho* b) {
    Reset();
    dueno = b;
    activo = b ? 1 : 0;
    return b ? 0 : 1;
}

// QuitaReservas needs both the owner and the target, so a place still reserved has to be given
// back before this call.
void Aproximador::Release() {
    activo = 0;
    dueno = nullptr;
    RefSegura::Reset(&objetivo);
    RefSegura::Reset(&portador);
}

// The creature the approach really heads for: the carrier while its reference resolves, otherwise
// the target itself. Null once neither resolves, which callers must expect.
Bicho* Aproximador::Fuente() const {
    if (Bicho* p = GetObjetivo<Bicho>(portador)) return p;
    return GetObjetivo<Bicho>(objetivo);
}

// A missing description and one not marked valid both count as APROX_NINGUNO, so callers may
// switch on the result without testing the pointer.
uint32_t Aproximador::TipoDe(const Bicho* t) const {
    return t && t->aproximacion && t->aproximacion->valido ? t->aproximacion->tipo : APROX_NINGUNO;
}

bool Aproximador::Flota(const Bicho* t) const {
    const uint32_t tipo = TipoDe(t);
    // These two kinds have a goal height of their own, so being above the floor is normal for
    // them. A target without a polygon is not floating either, which is why callers test the
    // polygon themselves.
    if (tipo == APROX_SOLIDO_SIMPLE_CON_ALTURA || tipo == APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA || !t->poligono)
        return false;
    return t->pos[2] - t->poligono->GetAlturaEn(t->pos[0], t->pos[1]) > aproxim::kMaxFlotacion;
}

// A goal point is free when its polygon admits the requested movement type and nobody occupies the
// spot. The owner is not excepted, so the point he stands on can count as taken. A null polygon is
// not free.
bool Aproximador::Libre(PoligonoSuelo* p, const float x[3]) const {
    return p && PoligonoSuelo::AdmiteTipoMovimiento(tipoMovimiento, p, nullptr) &&
           !p->FindOcupanteEnPunto(x[0], x[1]).IsValido();
}

// Finds a standing point at or round the target without changing the planner. It tries the
// target's own position when that is possible, then the rim of its body, beginning on the owner's
// side. conTest decides whether the way from the target's centre to the point is tested for
// movement or only its polygon is looked up. The goal is written only on success.
bool Aproximador::BusquedaGeneral(Bicho* t, bool conTest, Meta& m) const {
    if (!t || !dueno || !t->poligono || Flota(t)) return false;
    // With both on the same spot there is no direction to search from, so the spot itself is the
    // goal. Libre is not asked here, as the owner himself may be what occupies it.
    if (dueno->pos[0] == t->pos[0] && dueno->pos[1] == t->pos[1] && dueno->pos[2] == t->pos[2]) {
        m.punto[0] = t->pos[0], m.punto[1] = t->pos[1], m.punto[2] = t->pos[2];
        m.poligono = t->poligono;
        m.angulo = t->angulo;
        return true;
    }
    VolColision* v = t->volumen;
    // A target without a body, or whose body does not cover its own position, can be stood on. If
    // that position is taken the search fails; there is no rim to go round.
    if (!v || !VolColision::ContienePunto(t->pos, v, t->pos, t->angulo)) {
        if (!Libre(t->poligono, t->pos)) return false;
        m.punto[0] = t->pos[0], m.punto[1] = t->pos[1], m.punto[2] = t->pos[2];
        m.poligono = t->poligono;
        m.angulo = t->angulo;
        return true;
    }
    Sector* sector = t->poligono->GetSector();
    if (!sector) return false;
    // The owner's position in the target's own frame gives the side of the body that faces him, so
    // the first free direction is the one closest to it.
    float local[3] = {};
    GetPuntoLocalDeBicho(dueno->pos, nullptr, t, local, nullptr);
    const uint32_t g = aproxim::AnguloDe(double(local[1]), double(local[0]));
    // g, g+1, g-1, g+2, g-2, ... up to half a turn either side.
    for (int32_t k = 0; k <= 2 * aproxim::kMaxGrados; k++) {
        // The step grows every second turn: k 0 gives 0 degrees, k 1 and 2 give 1, k 3 and 4 give
        // 2. Odd turns add it and even turns subtract it; the unsigned sums wrap past a full turn.
        const uint32_t paso = uint32_t((k + 1) / 2) * aproxim::kGrado;
        const uint32_t a = k % 2 ? g + paso : g - paso;
        float extremo[3] = {};
        uint32_t anguloLocal = 0;
        // The body's extreme point is found in the target's frame and must be carried to the world
        // before it is compared with the floor.
        VolColision::GetPuntoExtremoAngulo(v, a, extremo, &anguloLocal, aproxim::kMargen);
        float mundo[3] = {};
        uint32_t anguloMundo = 0;
        GetPuntoMundoDeBicho(extremo, &anguloLocal, t, mundo, &anguloMundo);
        PoligonoSuelo* p = nullptr;
        const float* punto = mundo;
        ResultadoSegmento r;
        if (conTest) {
            // A blocked segment does not rule the direction out: the point where it stopped
            // becomes the candidate, with the polygon the test ended on.
            const bool libre =
                sector->TestSegmentoMovimiento(t->pos, mundo, t->poligono, tipoMovimiento, nullptr, t, &r);
            p = r.poligono;
            if (!libre) punto = r.punto;
        } else {
            // Looks up the polygon only; the movement type is first asked of the end point, in
            // Libre.
            p = sector->FindPoligonoDesde(t->pos, mundo, t->poligono);
        }
        if (!Libre(p, punto)) continue;
        m.punto[0] = punto[0], m.punto[1] = punto[1], m.punto[2] = punto[2];
        m.poligono = p;
        m.angulo = anguloMundo;
        return true;
    }
    return false;
}

// Takes the first point of the target's description as the goal. With conAngulo the owner ends at
// the target's angle plus the described one, otherwise facing the target's centre. The point is
// written before the polygon is known, so the goal means nothing when this returns false.
bool Aproximador::PuntoFijo(Bicho* t, bool conAngulo, Meta& m) const {
    const TipoAproximacion* d = t ? t->aproximacion : nullptr;
    // A description without points has no fixed point: the general search stands in.
    if (!d || d->puntos.empty()) return BusquedaGeneral(t, true, m);
    if (!t->poligono || !t->poligono->GetSector()) return false;
    const uint32_t cero = 0;
    uint32_t angulo = 0;
    GetPuntoMundoDeBicho(d->puntos[0].pos, &cero, t, m.punto, &angulo);
    m.poligono = t->poligono->GetSector()->FindPoligonoDesde(t->pos, m.punto, t->poligono);
    if (!m.poligono) return false;
    m.angulo = conAngulo ? t->angulo + d->angulo
                         : aproxim::AnguloDe(double(t->pos[1] - m.punto[1]), double(t->pos[0] - m.punto[0]));
    return true;
}

// Chooses the goal by two keys: the kind of approach requested, then the kind of description the
// target carries. The helpers fill the goal; the end of the method sets its height and records
// what it was computed from. With revision, false can mean either that there is no goal or that
// nothing has changed since the last one, and the caller has to tell these apart.
bool Aproximador::CalculaMeta(Bicho* t, bool revision, Meta& m) {
    if (!t) return false;
    const uint32_t tipo = TipoDe(t);
    const bool conPlazas = tipo == APROX_ZODIAC || tipo == APROX_PRECONFIGURADO_HABITACULO;
    // For targets with places the goal can go stale while the target stands still, because someone
    // else took a place, so the compartment's change counter has to match as well.
    const bool selloIgual = !conPlazas || !t->habitaculo || t->habitaculo->contadorCambios == sello;
    // The comparison is exact: any change in position or angle since the last successful goal
    // leads to a new computation.
    if (revision && aproxim::RecalculaSoloSiMueve(tipoAproximacion) && fotoObjetivo[0] == t->pos[0] &&
        fotoObjetivo[1] == t->pos[1] && fotoObjetivo[2] == t->pos[2] && fotoAngulo == t->angulo && selloIgual)
        return false;
    bool hecho = false;
    switch (tipoAproximacion) {
        case 0:
            switch (tipo) {
                case APROX_NINGUNO:
                    m.punto[0] = t->pos[0], m.punto[1] = t->pos[1], m.punto[2] = t->pos[2];
                    m.poligono = t->poligono;
                    m.angulo = t->angulo;
                    // The goal is the target's own position, so it holds only if the target has a
                    // floor polygon.
                    hecho = m.poligono != nullptr;
                    break;
                case APROX_SOLIDO_SIMPLE: hecho = PuntoContorno(t, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA: hecho = PuntoFijo(t, false, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: hecho = PuntoFijo(t, true, m); break;
                case APROX_A_PELO: hecho = BusquedaGeneral(t, false, m); break;
                case APROX_APROXIMACION: hecho = BusquedaGeneral(t, true, m); break;
                case APROX_ZODIAC:
                case APROX_PRECONFIGURADO_HABITACULO: hecho = EligePlaza(t, m); break;
                case APROX_PRECONFIGURADO: hecho = PuntoDescripcion(t, m); break;
                case APROX_ASCENSOR: hecho = PuntoAscensor(t, m); break;
                default: break;
            }
            break;
        case 1:
            // This request has a goal only on a compartment; other descriptions leave hecho false.
            if (tipo == APROX_PRECONFIGURADO_HABITACULO) hecho = EligePlaza(t, m);
            break;
        case 3:
            if (t->tipo == TPB_PUERTA) hecho = PuntoPuerta(t, m);
            break;
        case 4:
            if (tipo == APROX_PRECONFIGURADO) hecho = PuntoDescripcion(t, m);
            break;
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            if (tipo == APROX_VENTANA) hecho = PuntoVentana(t, tipoAproximacion, m);
            break;
        case 13:
            if (tipo == APROX_VENTANA) hecho = PuntoPaso(t, m);
            break;
        case 14: {
            auto* v = dynamic_cast<ComporVentana*>(t->GetComportamiento());
            // Uses the crossing point only when the target's behaviour is a window that has a
            // clone.
            if (v && v->HasClon()) hecho = PuntoPaso(t, m);
            break;
        }
        case 2:
            switch (tipo) {
                case APROX_SOLIDO_SIMPLE:
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA:
                case APROX_VENTANA: hecho = PuntoFijo(t, false, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: hecho = PuntoFijo(t, true, m); break;
                case APROX_SOLIDO_SIMPLE_CON_ALTURA: {
                    hecho = BusquedaGeneral(t, true, m);
                    if (!hecho) break;
                    // The goal is raised by the described height above the free floor point, and
                    // is accepted only if the search from the floor to that height ends on the
                    // same polygon.
                    const float alto[3] = {m.punto[0], m.punto[1], m.punto[2] + t->aproximacion->altura};
                    Sector* s = m.poligono->GetSector();
                    hecho = s && s->FindPoligonoDesde(m.punto, alto, m.poligono) == m.poligono;
                    m.punto[2] = alto[2];
                    break;
                }
                case APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA:
                    hecho = BusquedaGeneral(t, false, m);
                    // Takes the target's own height in place of the floor's; the correction at the
                    // end leaves this kind alone.
                    m.punto[2] = t->pos[2];
                    break;
                case APROX_A_PELO:
                case APROX_ESCONDITE: hecho = BusquedaGeneral(t, false, m); break;
                case APROX_ESCALA_AUTOMATICA: {
                    // The access point the ladder keeps, once set.
                    const auto* d = dynamic_cast<const DatosAcceso*>(t->datosTipo);
                    // Without a stored access point there is no goal, and no search stands in for
                    // it.
                    if (!d || !d->HasAcceso() || !d->poligonoAcceso) break;
                    m.punto[0] = d->puntoAcceso[0], m.punto[1] = d->puntoAcceso[1], m.punto[2] = d->puntoAcceso[2];
                    m.poligono = d->poligonoAcceso;
                    m.angulo = t->angulo;
                    hecho = true;
                    break;
                }
                default: hecho = BusquedaGeneral(t, true, m); break;
            }
            // A goal of this kind counts as checked already, so Revisa accepts the first touch
            // without computing it again.
            if (hecho) revisado = 1;
            break;
        case 5:
        case 7:
            switch (tipo) {
                case APROX_NINGUNO: hecho = BusquedaGeneral(t, true, m); break;
                case APROX_SOLIDO_SIMPLE:
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA: hecho = PuntoFijo(t, false, m); break;
                case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: hecho = PuntoFijo(t, true, m); break;
                default:
                    // Request 5 knows only the kinds above; request 7 shares them and goes on to
                    // the ones below.
                    if (tipoAproximacion == 5) break;
                    if (tipo == APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA) {
                        hecho = BusquedaGeneral(t, false, m);
                        m.punto[2] = t->pos[2];
                    } else if (tipo == APROX_A_PELO) {
                        hecho = BusquedaGeneral(t, false, m);
                    } else if (tipo == APROX_ESCALA_DESENROLLABLE) {
                        // The description alone is not enough: the creature's own type must also
                        // be one of the two ladders.
                        if (t->tipo == TPB_ESCALA_ENROLLABLE || t->tipo == TPB_ESCALA_SABANA) hecho = PuntoEscala(t, m);
                    } else if (tipo == APROX_GANCHO) {
                        if (t->tipo == TPB_GANCHO) hecho = PuntoGancho(t, m);
                    } else if (tipo == APROX_ZODIAC || tipo == APROX_APROXIMACION || tipo == APROX_PRECONFIGURADO ||
                               tipo == APROX_PRECONFIGURADO_HABITACULO || tipo == APROX_ASCENSOR) {
                        hecho = BusquedaGeneral(t, true, m);
                    }
                    break;
            }
            break;
        default: break;
    }
    if (!hecho || !m.poligono) return false;
    // Puts the goal on the floor, so for the other kinds the height a helper gave served only to
    // find the polygon. The two kinds left out keep the height set above.
    if (tipo != APROX_SOLIDO_SIMPLE_CON_ALTURA && tipo != APROX_SOLIDO_SIMPLE_FLOTANTE_AGUA)
        m.punto[2] = m.poligono->GetAlturaEn(m.punto[0], m.punto[1]);
    anguloCalculado = m.angulo;
    // Taken only on success, so after a failure the next check still compares with the last goal
    // that worked.
    Foto(t);
    // Read after EligePlaza has placed its reservation, so a change this planner made itself does
    // not look like someone else's at the next check.
    if (t->habitaculo) sello = t->habitaculo->contadorCambios;
    return true;
}

// Goal on the target's outline nearest the owner, moved out by the owner's radius so that the two
// bodies meet at their edges. A polygon body is measured edge by edge; any other body, or none, is
// taken as a circle. Occupants are not looked at here.
bool Aproximador::PuntoContorno(Bicho* t, Meta& m) const {
    if (!t->poligono || !t->poligono->GetSector() || !dueno) return false;
    VolColision* v = t->volumen;
    const float radioDueno = dueno->volumen ? dueno->volumen->GetRadio() : 0.0f;
    const double dx = double(dueno->pos[0] - t->pos[0]), dy = double(dueno->pos[1] - t->pos[1]);
    if (auto* pol = dynamic_cast<Poligono*>(v)) {
        Poligono2D mundo;
        pol->TransformaPuntos(mundo, t->pos, t->angulo);
        const int32_t n = mundo.GetNumVertices();
        const Vertice2D* q = mundo.GetVertices();
        if (n < 2) return false;
        // The nearest point of each edge to the owner; the nearest of them.
        double mejor = -1, bx = 0, by = 0;
        for (int32_t i = 0; i < n; i++) {
            const Vertice2D& a = q[i];
            const Vertice2D& b = q[(i + 1) % n];
            const double ex = double(b.x - a.x), ey = double(b.y - a.y);
            const double l2 = ex * ex + ey * ey;
            // Position along the edge of the owner's perpendicular, 0 at a and 1 at b. For a
            // (0,0), b (4,0) and the owner at (3,2) it is 12 / 16 = 0.75, the point (3,0). An edge
            // of no length uses its start, and the clamp keeps the point from leaving the edge.
            double u = l2 > 0 ? ((double(dueno->pos[0]) - a.x) * ex + (double(dueno->pos[1]) - a.y) * ey) / l2 : 0;
            u = std::clamp(u, 0.0, 1.0);
            const double px = a.x + u * ex, py = a.y + u * ey;
            const double d2 = (px - dueno->pos[0]) * (px - dueno->pos[0]) + (py - dueno->pos[1]) * (py - dueno->pos[1]);
            // A negative value means that no edge has been measured yet; on a tie the earlier edge
            // stays.
            if (mejor < 0 || d2 < mejor) mejor = d2, bx = px, by = py;
        }
        const double d = std::sqrt(mejor);
        // An owner exactly on the outline gives no direction to move in, and the division would be
        // by zero. In the example above d is 2, so a radius of 0.5 moves (3,0) to (3,0.5).
        if (d > 0) {
            // Back toward the owner by its radius.
            bx += (double(dueno->pos[0]) - bx) / d * radioDueno;
            by += (double(dueno->pos[1]) - by) / d * radioDueno;
        }
        m.punto[0] = float(bx), m.punto[1] = float(by);
    } else {
        const float radio = v ? v->GetRadio() : 0.0f;
        float out[2] = {};
        // The direction runs from the target to the owner, so the goal lies on the owner's side of
        // the circle.
        PuntoEnDireccion(t->pos, radio, aproxim::AnguloDe(dy, dx), radioDueno, out);
        m.punto[0] = out[0], m.punto[1] = out[1];
    }
    m.punto[2] = t->pos[2];
    m.poligono = t->poligono->GetSector()->FindPoligonoDesde(t->pos, m.punto, t->poligono);
    m.angulo = aproxim::AnguloDe(double(t->pos[1] - m.punto[1]), double(t->pos[0] - m.punto[0]));
    return m.poligono != nullptr;
}

// Takes the described point nearest the owner, then tests the way to it from the target's
// position. If that way is blocked the goal is where it stopped, not the next nearest point.
bool Aproximador::PuntoDescripcion(Bicho* t, Meta& m) const {
    const TipoAproximacion* d = t->aproximacion;
    if (!d || d->puntos.empty() || !dueno || !t->poligono || !t->poligono->GetSector()) return false;
    float local[3] = {};
    // Measuring in the target's frame moves one point, the owner's, instead of carrying every
    // described point to the world.
    GetPuntoLocalDeBicho(dueno->pos, nullptr, t, local, nullptr);
    size_t mejor = 0;
    float mejorD2 = -1;
    for (size_t i = 0; i < d->puntos.size(); i++) {
        const float* p = d->puntos[i].pos;
        const float d2 = (p[0] - local[0]) * (p[0] - local[0]) + (p[1] - local[1]) * (p[1] - local[1]) +
                         (p[2] - local[2]) * (p[2] - local[2]);
        // Distances are squared and include the height; on a tie the earlier point stays.
        if (mejorD2 < 0 || d2 < mejorD2) mejorD2 = d2, mejor = i;
    }
    float mundo[3] = {};
    GetPuntoMundoDeBicho(d->puntos[mejor].pos, nullptr, t, mundo, nullptr);
    ResultadoSegmento r;
    const bool libre =
        t->poligono->GetSector()->TestSegmentoMovimiento(t->pos, mundo, t->poligono, tipoMovimiento, nullptr, t, &r);
    const float* punto = libre ? mundo : r.punto;
    m.punto[0] = punto[0], m.punto[1] = punto[1], m.punto[2] = punto[2];
    m.poligono = r.poligono;
    m.angulo = aproxim::AnguloDe(double(t->pos[1] - m.punto[1]), double(t->pos[0] - m.punto[0]));
    return m.poligono != nullptr;
}

// Turns a place's local point into a goal beside the target, facing its centre. It reserves
// nothing, so it serves both the choice of a place and a plain query.
bool Aproximador::PuntoPlaza(Bicho* t, const float local[3], Meta& m) const {
    if (!t->poligono || !t->poligono->GetSector()) return false;
    float p[3] = {local[0], local[1], local[2]};
    VolColision* v = t->volumen;
    // A point inside the body goes out along its contact normal, unless it is the centre.
    if (v && (p[0] != 0 || p[1] != 0)) {
        float mundo[3] = {};
        GetPuntoMundoDeBicho(p, nullptr, t, mundo, nullptr);
        if (VolColision::ContienePunto(mundo, v, t->pos, t->angulo)) {
            uint32_t normal = 0;
            // The normal is taken from the untouched local point and the result goes to the
            // working copy, which is what the next step carries to the world.
            VolColision::GetNormalContacto(v, local, p, &normal, aproxim::kSalidaPlaza);
        }
    }
    GetPuntoMundoDeBicho(p, nullptr, t, m.punto, nullptr);
    if (v) m.punto[2] = t->pos[2] + v->altura;
    m.poligono = t->poligono->GetSector()->FindPoligonoDesde(t->pos, m.punto, t->poligono);
    m.angulo = aproxim::AnguloDe(double(t->pos[1] - m.punto[1]), double(t->pos[0] - m.punto[0]));
    return m.poligono != nullptr;
}

namespace {

// The place's allowed entry for a physical state, or null.
const EntradaEstadoHab* EntradaAnimablePlaza(const Habitaculo& h, int32_t plaza, int32_t estado) {
    // The declared number of places and the vector's real size are both checked, along with the
    // state's range, before either index is used.
    if (plaza < 0 || uint32_t(plaza) >= h.numPlazas || size_t(plaza) >= h.plazas.size() || estado < 0 ||
        estado >= kHabNumEstados)
        return nullptr;
    const EntradaEstadoHab& e = h.plazas[size_t(plaza)].entradas[estado];
    return e.permitido ? &e : nullptr;
}

} // namespace

// Returns -1 when the place does not allow an entry in that state or the owner lacks the
// animation; callers then fall back to PuntoPlaza. Any other result proves that the owner and his
// animator exist.
int32_t Aproximador::AnimacionEntrada(const Bicho* t, int32_t plaza, int32_t estadoFisico) const {
    const EntradaEstadoHab* e = t->habitaculo ? EntradaAnimablePlaza(*t->habitaculo, plaza, estadoFisico) : nullptr;
    return e && dueno && dueno->animador && dueno->HasAnimacion(e->animacion) ? e->animacion : -1;
}

// Uses the owner and his animator without testing them, so it may be called only with an animation
// that AnimacionEntrada returned.
bool Aproximador::PuntoEntradaAnimada(Bicho* t, int32_t animacion, Meta& m) const {
    if (!t->poligono || !t->poligono->GetSector()) return false;
    // The animation's general move and angle, from the target's place and heading.
    uint32_t rel = 0;
    float distancia = 0.0f, alto = 0.0f;
    // The move comes as a direction relative to the target's heading, a distance and a height.
    dueno->animador->GetPosRelGeneral(animacion, &rel, &distancia, &alto);
    // The unsigned sum wraps past a full turn, and pi / 2^31 turns it into radians: heading 0 with
    // a relative angle of 0x40000000 is a quarter turn, so a distance of 2 adds 2 to y.
    const double r = double(uint32_t(t->angulo + rel)) * (aproxim::kPi / 2147483648.0);
    m.punto[0] = t->pos[0] + float(std::cos(r) * distancia);
    m.punto[1] = t->pos[1] + float(std::sin(r) * distancia);
    m.punto[2] = t->pos[2] + alto;
    m.angulo = t->angulo + dueno->animador->GetDuracionAnimacion(animacion);
    m.poligono = t->poligono->GetSector()->FindPoligonoDesde(t->pos, m.punto, t->poligono);
    return m.poligono != nullptr;
}

// Picks a place in the target's compartment, computes the point from which to enter it and moves
// the owner's reservation there. This is the one helper that changes something outside the goal,
// which is why it is not const.
bool Aproximador::EligePlaza(Bicho* t, Meta& m) {
    Habitaculo* h = t->habitaculo;
    const TipoAproximacion* d = t->aproximacion;
    if (!h || !h->cargado || !d || d->puntos.empty() || !dueno) return false;
    float local[3] = {};
    GetPuntoLocalDeBicho(dueno->pos, nullptr, t, local, nullptr);
    // Found before the choice, because the place the owner already holds must count as free for
    // him.
    const ReservaHabitaculo* propia = h->FindReserva(dueno);
    auto libre = [&](int32_t plaza) {
        if (plaza < 0 || uint32_t(plaza) >= h->numPlazas || h->plazas[size_t(plaza)].ocupada) return false;
        // An occupied place is out for everyone; a reserved one is out for all but the creature
        // that reserved it.
        return !h->IsPlazaReservada(uint32_t(plaza)) || (propia && propia->numPlaza == uint32_t(plaza));
    };
    // ZODIAC: when the owner's motor can act at only some of the free places' points, only those.
    std::vector<uint8_t> actua(d->puntos.size(), 1);
    // Starts with every point allowed, so the filter has an effect only for this description and
    // request.
    if (d->tipo == APROX_ZODIAC && tipoAproximacion == 0 && dueno->motor && t->poligono && t->poligono->GetSector()) {
        size_t libres = 0, pueden = 0;
        for (size_t i = 0; i < d->puntos.size(); i++) {
            if (!libre(d->puntos[i].asiento)) continue;
            float mundo[3] = {};
            GetPuntoMundoDeBicho(d->puntos[i].pos, nullptr, t, mundo, nullptr);
            // The motor's question takes its arguments as integers: the owner's motor type, the
            // address of the point and the polygon. The point is a local array, so it is valid
            // only during the call.
            ArgsMotor a;
            a.v[0] = intptr_t(dueno->tipoMotor);
            a.v[1] = reinterpret_cast<intptr_t>(mundo);
            a.v[2] =
                reinterpret_cast<intptr_t>(t->poligono->GetSector()->FindPoligonoDesde(t->pos, mundo, t->poligono));
            actua[i] = dueno->motor->PuedeAccion(a) ? 1 : 0;
            libres++;
            pueden += actua[i];
        }
        // The filter counts only when it separates the free places. With four free, two that the
        // motor accepts leave those two; none or all four leave the choice to distance alone.
        if (pueden == 0 || pueden == libres) actua.assign(d->puntos.size(), 1);
    }
    // Returns the index of the nearest usable point, or -1. With soloPropia it looks only at the
    // place the owner has reserved.
    auto busca = [&](bool soloPropia) {
        int32_t mejor = -1;
        float mejorD2 = 0;
        for (size_t i = 0; i < d->puntos.size(); i++) {
            const PuntoAproximacion& p = d->puntos[i];
            if (!libre(p.asiento) || !actua[i] || (soloPropia && (!propia || propia->numPlaza != uint32_t(p.asiento))))
                continue;
            // Compares in the plane of the target's frame; height plays no part.
            const float d2 =
                (p.pos[0] - local[0]) * (p.pos[0] - local[0]) + (p.pos[1] - local[1]) * (p.pos[1] - local[1]);
            if (mejor < 0 || d2 < mejorD2) mejor = int32_t(i), mejorD2 = d2;
        }
        return mejor;
    };
    // The reserved place is tried first, so a new computation does not send the owner to another
    // place that has become nearer on the way.
    int32_t i = busca(true);
    if (i < 0) i = busca(false);
    if (i < 0) return false;
    const PuntoAproximacion& p = d->puntos[size_t(i)];
    // An animated entry when the place has one for the owner's physical state and the owner has its
    // animation: the animation says where it starts.
    const int32_t animacion = AnimacionEntrada(t, p.asiento, int32_t(dueno->tipoMotor));
    // A failure here comes before the reservation is touched, so the owner keeps the place he had.
    if (!(animacion >= 0 ? PuntoEntradaAnimada(t, animacion, m) : PuntoPlaza(t, p.pos, m))) return false;
    // The old reservation goes before the new one is made, which leaves the owner with a single
    // place. The entry found earlier in propia must not be used after this.
    h->RemoveReserva(dueno);
    h->AddReserva(dueno, uint32_t(p.asiento), animacion >= 0 ? 1 : 0);
    // The chosen point may lie on ground that the movement type does not admit. The goal then
    // comes from the general search, while the place stays reserved.
    if (!PoligonoSuelo::AdmiteTipoMovimiento(tipoMovimiento, m.poligono, nullptr)) return BusquedaGeneral(t, true, m);
    return true;
}

// Goal at the target's crossing point, with the owner turned half a turn from the target's own
// angle.
bool Aproximador::PuntoPaso(Bicho* t, Meta& m) const {
    Bicho::PosPaso r;
    if (!Bicho::GetDatosPaso(t, r) || !r.punto.poligono) return false;
    m.punto[0] = r.punto.pos[0], m.punto[1] = r.punto.pos[1], m.punto[2] = r.punto.pos[2];
    m.poligono = r.punto.poligono;
    m.angulo = t->angulo + aproxim::kMedioGiro;
    return true;
}

bool Aproximador::PuntoPuerta(Bicho* t, Meta& m) const {
    // Where a character stands in front of the leaf; the far-side point is the crossing's.
    const auto* d = dynamic_cast<const DatosPuerta*>(t->datosTipo);
    if (!d || !d->frente.poligono) return false;
    m.punto[0] = d->frente.x, m.punto[1] = d->frente.y, m.punto[2] = d->frente.z;
    m.poligono = d->frente.poligono;
    m.angulo = t->angulo + aproxim::kMedioGiro;
    return true;
}

bool Aproximador::PuntoAscensor(Bicho* t, Meta& m) const {
    Motor* motor = t->motor;
    // The type is checked first because the cast below does no check of its own.
    if (!motor || motor->tipoMotor != MotorPuntos::kTipoMotor || !t->poligono || !t->poligono->GetSector())
        return false;
    auto* lista = static_cast<MotorPuntos*>(motor);
    const int32_t n = lista->GetNumPuntos();
    if (n <= 0) return false;
    // Rounds the place on the route to the nearest stop: 2.6 gives 3 and 2.4 gives 2. The clamp
    // keeps the index inside the list at both ends.
    const int32_t i = std::clamp(int32_t(std::floor(lista->GetPosicionEnRuta() + 0.5f)), 0, n - 1);
    const PuntoMotorPuntos* p = lista->GetPunto(i);
    // A passing point is no stop.
    if (!p || p->esDePaso) return false;
    m.punto[0] = p->acceso[0], m.punto[1] = p->acceso[1], m.punto[2] = p->acceso[2];
    m.angulo = p->anguloAcceso;
    m.poligono = t->poligono->GetSector()->FindPoligonoDesde(t->pos, m.punto, t->poligono);
    return m.poligono != nullptr;
}

// CalculaMeta sends request kinds 8 to 12 here. Kinds 8, 11 and 12 read a position straight into
// the goal and succeed if it has a polygon; kinds 9 and 10 can be refused by the window and go
// through p first.
bool Aproximador::PuntoVentana(Bicho* t, int32_t tipo, Meta& m) const {
    auto* v = dynamic_cast<ComporVentana*>(t->GetComportamiento());
    if (!v) return false;
    PosMundo p;
    uint32_t a = 0;
    switch (tipo) {
        case 8: v->GetPosicionB(m.punto, &m.poligono, &m.angulo); return m.poligono != nullptr;
        case 11: v->GetPosicion(m.punto, &m.poligono, &m.angulo); return m.poligono != nullptr;
        case 12: v->GetPosicionC(m.punto, &m.poligono, &m.angulo); return m.poligono != nullptr;
        case 9:
            // The only kind here whose point depends on the owner.
            if (!v->GetPuntoDelante(dueno, p, a)) return false;
            break;
        default:
            if (!v->GetPuntoSalto(p, a)) return false;
            break;
    }
    m.punto[0] = p.x, m.punto[1] = p.y, m.punto[2] = p.z;
    m.poligono = p.poligono;
    m.angulo = a;
    return m.poligono != nullptr;
}

namespace {

// Goal for something that hangs from a window: the same position that request kind 11 asks of the
// window itself.
bool PosicionVentana(Bicho* ventana, Aproximador::Meta& m) {
    auto* v = ventana ? dynamic_cast<ComporVentana*>(ventana->GetComportamiento()) : nullptr;
    if (!v) return false;
    v->GetPosicion(m.punto, &m.poligono, &m.angulo);
    return m.poligono != nullptr;
}

} // namespace

// Tries the ladder's situations in order: hanging from a window, then with an access point, then
// the general search. Once one of the first two applies its result is final, so a failure there
// does not fall through to the search.
bool Aproximador::PuntoEscala(Bicho* t, Meta& m) const {
    const auto* r = dynamic_cast<const RegistroEscala*>(t->datosTipo);
    if (r && r->colgadaDeVentana) return PosicionVentana(r->bichoVentana, m);
    // The world's function reports success with 0, hence the comparison; without a world there is
    // no goal.
    if (r && r->HasAcceso()) return g_Mundo && g_Mundo->GetPuntoAccesoGuardado(t, m.punto, &m.poligono, &m.angulo) == 0;
    return BusquedaGeneral(t, true, m);
}

// Follows the same order as PuntoEscala: the window it hangs from, then the access point of a hung
// hook, then the general search for one that is neither.
bool Aproximador::PuntoGancho(Bicho* t, Meta& m) const {
    const auto* g = dynamic_cast<const ComporGancho*>(t->GetComportamiento());
    if (g && g->registro.enVentana) return PosicionVentana(g->registro.ventana, m);
    if (g && g->registro.colgado) return g_Mundo && g_Mundo->GetAccesoGancho(t, m.punto, &m.poligono, &m.angulo) == 0;
    return BusquedaGeneral(t, true, m);
}

// Answers where a creature would stand to enter a place, for any physical state, without reserving
// it. Only the first point with that seat is tried. The height is the helper's own, since the
// floor correction of CalculaMeta is not applied here. Each output may be null.
bool Aproximador::GetPuntoEntradaHabitaculo(Bicho* t, int32_t plaza, int32_t estadoFisico, float punto[3],
                                            PoligonoSuelo** poligono, uint32_t* angulo) const {
    if (!t || !t->habitaculo || !t->habitaculo->cargado || !t->aproximacion) return false;
    for (const PuntoAproximacion& p : t->aproximacion->puntos) {
        if (p.asiento != plaza) continue;
        Meta m;
        const int32_t animacion = AnimacionEntrada(t, plaza, estadoFisico);
        if (!(animacion >= 0 ? PuntoEntradaAnimada(t, animacion, m) : PuntoPlaza(t, p.pos, m))) return false;
        if (punto) punto[0] = m.punto[0], punto[1] = m.punto[1], punto[2] = m.punto[2];
        if (poligono) *poligono = m.poligono;
        if (angulo) *angulo = m.angulo;
        return true;
    }
    return false;
}

// Works through Fuente, so it has to run while the target or its carrier still resolves;
// afterwards the compartment can no longer be reached from here.
void Aproximador::QuitaReservas() {
    Bicho* t = Fuente();
    if (t && t->habitaculo && dueno) t->habitaculo->RemoveReserva(dueno);
}

// Records where the target was when the goal was computed. CalculaMeta and Revisa compare with it
// exactly to see whether the target has moved.
void Aproximador::Foto(const Bicho* t) {
    fotoObjetivo[0] = t->pos[0], fotoObjetivo[1] = t->pos[1], fotoObjetivo[2] = t->pos[2];
    fotoAngulo = t->angulo;
}

// Decides arrival by the target's description: reach for a target with neither description nor
// volume, body contact for simple ones, and the end of the path for the rest. For that last group
// it therefore depends on a path having been requested.
bool Aproximador::Llegado() const {
    Bicho* t = Fuente();
    if (!t) return false;
    const uint32_t tipo = TipoDe(t);
    // A target without a volume (an item lying on the floor) is touched as a point: within the
    // owner's body and handling reach, on its scenario.
    if (tipo == APROX_NINGUNO && !t->volumen) {
        if (!dueno || !dueno->volumen || dueno->escenario != t->escenario) return false;
        const float dx = t->pos[0] - dueno->pos[0], dy = t->pos[1] - dueno->pos[1];
        // The reach is the owner's radius plus his handling radius. With 0.4 and 0.6 it is 1.0,
        // and an item 0.5 away on both axes gives 0.5 against 1.0, so it is touched. Squares are
        // compared to avoid the root, and the height may differ by up to the owner's own height.
        const float alcance = dueno->volumen->GetRadio() + dueno->radioManejo;
        return dx * dx + dy * dy <= alcance * alcance && std::fabs(t->pos[2] - dueno->pos[2]) <= dueno->volumen->altura;
    }
    if (tipo == APROX_NINGUNO || tipo == APROX_SOLIDO_SIMPLE) return dueno && dueno->TestContacto(t);
    return pathTool && pathTool->GetEstado() == PathTool::LLEGADO;
}

// Sends the goal to the path tool with the settings stored by Pide and returns the tool's result,
// 0 on success. Callers must have a goal with a polygon.
int Aproximador::PideCamino(const Meta& m, bool extendida) {
    if (!pathTool) return 1;
    // Kept for IniciaGiro, so the final turn uses the angle of the latest goal requested.
    anguloLlegada = m.angulo;
    if (extendida)
        return pathTool->PideCaminoEx(m.poligono, m.punto, velocidad, tipoMovimientoPedido, corriendo,
                                      uint32_t(flagsMovimiento), float(opcionesRuta), opcionCamino, 0, 0);
    return pathTool->PideCamino(m.poligono, m.punto, velocidad, tipoMovimientoPedido, corriendo,
                                uint32_t(flagsMovimiento), float(opcionesRuta), opcionCamino);
}

// Starts the turn that follows arrival. The state goes back to TRABAJANDO with girando set, and
// Update then waits for the motor instead of checking the path. Without a motor nothing changes,
// so the caller's LLEGADO stands.
void Aproximador::IniciaGiro() {
    Motor* motor = dueno ? dueno->motor : nullptr;
    if (!motor) return;
    motor->GirarA(anguloLlegada);
    estado = TRABAJANDO;
    girando = 1;
    // The motor may finish or refuse at once, for instance when there is nothing to turn; reading
    // it here saves waiting for the next Update.
    switch (motor->GetEstado()) {
        case Motor::ESTADO_HECHO:
            estado = LLEGADO;
            girando = 0;
            break;
        case Motor::ESTADO_FALLIDO:
            estado = FALLIDO;
            girando = 0;
            break;
        default: break;
    }
}

// Starts a new approach: stores the request, computes the goal and asks for the path. Returns 0
// when the approach has begun, which includes having arrived already, so the caller must read
// estado to know which.
int Aproximador::Pide(Bicho* t, int32_t tipo, float vel, int32_t tipoMov, uint8_t corre, int32_t opciones,
                      uint8_t opcion, int32_t flags, int32_t girar) {
    // Set first so that each early return below leaves the approach failed.
    estado = FALLIDO;
    if (!t || !pathTool || !dueno) return 1;
    RefSegura::Set(&objetivo, t);
    // A carrier left from an earlier request would make Fuente aim at the wrong creature.
    RefSegura::Reset(&portador);
    // Remembers that there was a target. Update tests this pointer for null but does not follow
    // it; the reference is what tells whether the creature still exists.
    objetivoPedido = t;
    tienePuntoManejo = TipoDe(t) != APROX_NINGUNO ? 1 : 0;
    revisado = 0;
    tipoAproximacion = tipo;
    tipoMovimiento = tipoMov;
    tipoMovimientoPedido = tipoMov;
    velocidad = vel;
    corriendo = corre;
    opcionesRuta = opciones;
    opcionCamino = opcion;
    flagsMovimiento = flags;
    girarAlLlegar = girar ? 1 : 0;
    frenando = 0;
    girando = 0;
    Meta m;
    // Computes without the revision check, since the snapshot still belongs to the previous
    // request.
    if (!CalculaMeta(t, false, m)) return 1;
    recalculo = 0;
    if (PideCamino(m, false)) return 1;
    poligonoObjetivo = t->poligono;
    poligonoDueno = dueno->poligono;
    // Asked after the path request, because some kinds arrive by the path tool's state. An owner
    // already in contact stops before walking.
    if (Llegado()) {
        pathTool->Para();
        estado = LLEGADO;
        if (girarAlLlegar) IniciaGiro();
    } else {
        estado = TRABAJANDO;
    }
    return 0;
}

// Ends the approach as arrived, not failed, wherever the owner is, and gives back his place in the
// compartment.
void Aproximador::Para() {
    estado = LLEGADO;
    frenando = 0;
    if (pathTool) pathTool->Para();
    QuitaReservas();
}

// Stays in TRABAJANDO while the path tool winds down. Revisa ignores contact with the target from
// here on and reports arrival once the path does.
void Aproximador::Frena() {
    estado = TRABAJANDO;
    frenando = 1;
    if (pathTool) pathTool->Reinicia();
    QuitaReservas();
}

// Runs one step of the approach. The loss of the target is handled first, whatever the state; then
// only a working approach goes on, either waiting for the final turn or having its goal checked.
void Aproximador::Update() {
    if (!activo) return;
    if (objetivoPedido && !GetObjetivo<Bicho>(objetivo)) {
        // The target went away.
        objetivoPedido = nullptr;
        // An approach that had already arrived keeps that result when its target disappears later.
        if (estado != LLEGADO) {
            if (pathTool) pathTool->Para();
            frenando = 0;
            estado = FALLIDO;
        }
        return;
    }
    if (estado != TRABAJANDO) return;
    if (girando) {
        // An owner who lost his motor during the turn counts as a failed turn, so the approach
        // does not wait for ever.
        const int32_t e = dueno && dueno->motor ? dueno->motor->GetEstado() : Motor::ESTADO_FALLIDO;
        if (e == Motor::ESTADO_EN_CURSO) return;
        girando = 0;
        estado = e == Motor::ESTADO_HECHO ? LLEGADO : FALLIDO;
        return;
    }
    if (!Revisa()) estado = FALLIDO;
}

// Compares the target, the owner and the path with what the last goal was based on, and asks for a
// new path where needed. A false result makes Update mark the approach failed; on true, estado
// already holds TRABAJANDO, LLEGADO or the outcome of the turn.
bool Aproximador::Revisa() {
    Bicho* t = Fuente();
    if (!t || !pathTool || !dueno) return false;
    // While braking, touching the target is no arrival; only the path's end is.
    const bool llegado = !frenando && Llegado();
    const int32_t pe = pathTool->GetEstado();
    const bool caminoLlegado = pe == PathTool::LLEGADO;
    const bool caminoFallido = pe == PathTool::FALLIDO;
    const bool replanifica = pe == PathTool::REPLANIFICAR;
    const bool cambioPoligono = t->poligono != poligonoObjetivo;
    const bool movidoPlano = t->pos[0] != fotoObjetivo[0] || t->pos[1] != fotoObjetivo[1] || t->angulo != fotoAngulo;
    const bool movidoAlto = t->pos[2] != fotoObjetivo[2];
    const bool duenoCambio = dueno->poligono != poligonoDueno;
    const bool flota = Flota(t);
    if (!t->poligono) return false;
    const bool nota = llegado || caminoLlegado || caminoFallido || replanifica || cambioPoligono || movidoPlano ||
                      movidoAlto || duenoCambio || flota;
    // With nothing new, or while the path tool's refiner is busy, the approach is left as it is. A
    // failed path still ends it.
    if (!nota || pathTool->GetEstadoRefinador()) return !caminoFallido;
    // A target on other ground, or off it, may need another goal, so the next touch has to be
    // confirmed again.
    if (cambioPoligono || flota) revisado = 0;
    poligonoDueno = dueno->poligono;
    // Takes the result of a path request, where anything but 0 is a failure. On success it notes
    // the target's polygon, so that this change is not reported again, and asks at once whether
    // the owner is already there.
    auto acepta = [&](int r) {
        if (r) return false;
        poligonoObjetivo = t->poligono;
        if (Llegado()) {
            pathTool->Para();
            estado = LLEGADO;
        } else {
            estado = TRABAJANDO;
        }
        return true;
    };
    bool sigue = true;
    if (llegado) {
        if (revisado) {
            // A touch may come before the path's end.
            pathTool->Para();
            estado = LLEGADO;
        } else {
            Meta m;
            // The first touch is confirmed against a fresh goal. If the owner still counts as
            // arrived, acepta ends the approach; otherwise he walks on to the new goal and the
            // next touch is accepted directly.
            if (!CalculaMeta(t, false, m) || !acepta(PideCamino(m, false))) {
                pathTool->Para();
                return false;
            }
            revisado = 1;
        }
    } else if (caminoLlegado && frenando) {
        estado = LLEGADO;
    } else {
        Meta m;
        // Uses the revision check, so false may only mean that the target has not moved; the test
        // below separates that from a goal that is really lost.
        if (!CalculaMeta(t, true, m)) {
            // A target that stands still keeps its goal; only a failed path ends the approach.
            if (aproxim::RecalculaSoloSiMueve(tipoAproximacion) && !movidoPlano && !movidoAlto && !flota &&
                !caminoFallido)
                return true;
            pathTool->Para();
            // At the end of the path, within reach of a body standing on the floor (a helm), whose
            // own body bars the touch's segment: the goal is lost only because the owner himself
            // stands on every point round it. He has arrived.
            if (!caminoLlegado || !dueno->AlAlcanceDeManejo(t)) return false;
            estado = LLEGADO;
            if (girarAlLlegar) IniciaGiro();
            return true;
        }
        recalculo = 1;
        const PoligonoSuelo* fin = pathTool->GetPoligonoDestino();
        const float* puntoFin = pathTool->GetPuntoDestino();
        // Someone stands on the end of the current path, so that path is no longer worth
        // extending.
        const bool finOcupado = fin && puntoFin && fin->FindOcupanteEnPunto(puntoFin[0], puntoFin[1]).IsValido();
        // The order matters. A moved target with a taken path end gets a wholly new path; one that
        // moved in the plane first gets the extended request; one that changed only in height gets
        // a new path.
        if ((movidoPlano || movidoAlto) && finOcupado) {
            sigue = acepta(PideCamino(m, false));
        } else if (movidoPlano && acepta(PideCamino(m, true))) {
            sigue = true;
        } else if (!movidoPlano && movidoAlto) {
            sigue = acepta(PideCamino(m, false));
        } else if (caminoLlegado || caminoFallido || replanifica || cambioPoligono || movidoPlano) {
            // Also reached when the extended request was refused, because movidoPlano is still
            // true, so a plain request follows. If only the owner's polygon changed or the target
            // floats, none of the branches applies and the current path stays.
            sigue = acepta(PideCamino(m, false));
        }
    }
    // The branches above only set LLEGADO; the turn starts here, after the path has been stopped,
    // and may put the state back to TRABAJANDO.
    if (sigue && estado == LLEGADO && girarAlLlegar) IniciaGiro();
    return sigue;
}

// Returns to the state before any request, with no owner, no path tool and FALLIDO as the result.
// It does not give back a reserved place.
void Aproximador::Reset() {
    RefSegura::Reset(&objetivo);
    RefSegura::Reset(&portador);
    dueno = objetivoPedido = nullptr;
    tienePuntoManejo = revisado = recalculo = 0;
    fotoObjetivo[0] = fotoObjetivo[1] = fotoObjetivo[2] = 0;
    fotoAngulo = 0;
    tipoMovimiento = sello = 0;
    anguloCalculado = 0;
    pathTool = nullptr;
    tipoAproximacion = 0;
    velocidad = 0;
    tipoMovimientoPedido = 0;
    corriendo = frenando = 0;
    flagsMovimiento = opcionesRuta = 0;
    opcionCamino = girarAlLlegar = girando = 0;
    anguloLlegada = 0;
    poligonoObjetivo = poligonoDueno = nullptr;
    byteReservado = 0;
    activo = 0;
    estado = FALLIDO;
}

// Passes the fields in one fixed order for both directions, so a change in the order or the
// padding breaks saved games. propio is the owner's path tool, needed on load to turn the saved
// index back into a pointer. Returns 1 on failure and leaves the planner inactive.
int Aproximador::Serializa(int grabar, StreamGrabacion* s, PathTool* propio) {
    if (!s) return 1;
    s->SerializaUint8(grabar, activo);
    if (s->HayError()) {
        activo = 0;
        return 1;
    }
    if (!grabar) activo = activo ? 1 : 0;
    // An inactive planner is this one byte; on load the remaining fields keep what they held.
    if (!activo) return 0;
    // Common way out on failure. The reason is put on the stream only when loading and only if the
    // stream has no error yet, so the first cause is kept. The planner becomes inactive so that
    // Update does not run on half-read fields.
    auto falla = [&](const char* motivo) {
        if (!grabar && motivo && !s->HayError()) s->MarcaError(motivo);
        activo = 0;
        return 1;
    };
    // The owner is kept as a plain pointer; its reference has the same form.
    if (SerializaRefBicho(grabar, dueno, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, objetivo, s)) return falla(nullptr);
    uint8_t relleno = 0;
    s->SerializaUint8(grabar, tienePuntoManejo);
    s->SerializaUint8(grabar, revisado);
    s->SerializaUint8(grabar, recalculo);
    // One byte after three flags completes four, before the floats.
    s->SerializaUint8(grabar, relleno);
    for (float& f : fotoObjetivo) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, fotoAngulo);
    s->SerializaInt32(grabar, tipoMovimiento);
    s->SerializaInt32(grabar, sello);
    s->SerializaUint32(grabar, anguloCalculado);
    s->SerializaInt32(grabar, estado);
    if (s->HayError()) return falla(nullptr);
    // Checks the loaded number against the first and last states, which relies on the order of the
    // enumerators.
    if (!grabar && (estado < TRABAJANDO || estado > LLEGADO)) return falla("saved approach planner state out of range");
    // The planner works with its owner's tool alone: on load the index must be that tool's.
    int32_t indice = grabar && pathTool ? pathTool->GetIndiceGrabado() : -1;
    s->SerializaInt32(grabar, indice);
    if (s->HayError()) return falla(nullptr);
    if (!grabar) {
        // An index of -1 stands for no tool, and is accepted even when the owner has one.
        if (indice != -1 && (!propio || indice != propio->GetIndiceGrabado()))
            return falla("saved approach planner path tool is not its owner's");
        pathTool = indice == -1 ? nullptr : propio;
    }
    uint8_t relleno2[2] = {};
    s->SerializaInt32(grabar, tipoAproximacion);
    s->SerializaFloat(grabar, velocidad);
    s->SerializaInt32(grabar, tipoMovimientoPedido);
    s->SerializaUint8(grabar, corriendo);
    s->SerializaUint8(grabar, frenando);
    s->Serializa(grabar, relleno2, 2);
    s->SerializaInt32(grabar, flagsMovimiento);
    s->SerializaInt32(grabar, opcionesRuta);
    s->SerializaUint8(grabar, opcionCamino);
    s->SerializaUint8(grabar, girarAlLlegar);
    // A load has put the stream's bytes in this buffer, so it is cleared before it is used again.
    relleno2[0] = relleno2[1] = 0;
    s->Serializa(grabar, relleno2, 2);
    s->SerializaUint32(grabar, anguloLlegada);
    s->SerializaUint8(grabar, girando);
    if (s->HayError()) return falla(nullptr);
    if (SerializaRefSector(grabar, poligonoObjetivo, s)) return falla(nullptr);
    if (SerializaRefSector(grabar, poligonoDueno, s)) return falla(nullptr);
    if (SerializaRefSeguraBicho(grabar, portador, s)) return falla(nullptr);
    s->SerializaUint8(grabar, byteReservado);
    if (s->HayError()) return falla(nullptr);
    return 0;
}

// The plain pointer is not saved, so it is taken from the reference after a load, once that can be
// resolved. Left null, Update would not notice that the target had gone.
void Aproximador::PostLoad(int grabar) {
    if (grabar) return;
    objetivoPedido = GetObjetivo<Bicho>(objetivo);
}
