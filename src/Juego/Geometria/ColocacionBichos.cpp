// Character placement: which floor polygons can hold a character, and where to put a character
// whose position falls on one that cannot, or that leaves or enters water.
#include "Juego/Geometria/ColocacionBichos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/BuscaCaminoAndando.h"
#include "Juego/Caminos/RecorridoAnillos.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Volumenes/Poligono.h"
#include "utils/CruceSegmentos.h"

#include <cfloat>
#include <cmath>

namespace {

constexpr uint32_t kMotorEspecial = 0x20;
constexpr uint32_t kOpcionAgachado = 0x100;
constexpr float kPasoArista = 12.0f;
constexpr float kDistanciaSalidaAgua = 50.0f;
constexpr float kDentroOrilla = 1.01f;
constexpr float kSondaAgua = 30.2f;

bool Agua(const PoligonoSuelo* p) { return p->tipoSuelo == 2 || p->tipoSuelo == 4; }

bool Pisable(const PoligonoSuelo* p) {
    return p && p->IsTransitable() && !(p->flags & (PoligonoSuelo::kBloqueado | PoligonoSuelo::kSoloMotorEspecial));
}

bool Orilla(const PoligonoSuelo* p) {
    return p && p->IsTransitable() && !(p->flags & PoligonoSuelo::kBloqueado) && p->tipoSuelo == 3;
}

bool TierraFirme(const PoligonoSuelo* p) {
    return p->IsTransitable() && (p->tipoSuelo == 0 || p->tipoSuelo == 1 || p->tipoSuelo == 3);
}

// The unit normal (dy, -dx) of a-b, toward the neighbour of a polygon's edge; false for no length.
bool NormalExterior(const float a[2], const float b[2], float n[2]) {
    float dx = b[0] - a[0], dy = b[1] - a[1];
    float l = std::sqrt(dx * dx + dy * dy);
    if (!(l > 0)) return false;
    n[0] = dy / l, n[1] = -dx / l;
    return true;
}

float DistanciaSegmento(const float x[2], const float e0[2], const float e1[2]) {
    float dx = e1[0] - e0[0], dy = e1[1] - e0[1];
    float ux = x[0] - e0[0], uy = x[1] - e0[1];
    float u = ux * dx + uy * dy;
    float l = dx * dx + dy * dy;
    if (u < 0) return std::sqrt(ux * ux + uy * uy);
    if (u > l) return std::hypot(x[0] - e1[0], x[1] - e1[1]);
    return std::fabs(ux * dy - uy * dx) / std::sqrt(l);
}

// Steps 1 and 2 of the placement, shared by the character and the walkable variants: the start
// polygon when it passes, else just across the nearest edge toward a neighbour that passes.
PoligonoSuelo* AcercaAVecino(const float x[3], PoligonoSuelo* s, const PredicadoPoligono& pasa, float out[3]) {
    PoligonoSuelo* n = nullptr;
    float e0[2], e1[2], nrm[2], f[2];
    if (!BordeCercano(x, s, pasa, &n, e0, e1) || !NormalExterior(e0, e1, nrm)) return nullptr;
    ProyectaEnArista(x, e0, e1, f);
    float q[2] = {f[0] + kPasoArista * nrm[0], f[1] + kPasoArista * nrm[1]};
    PoligonoSuelo* salida = n;
    PoligonoSuelo* j = s->sector->FindPoligonoDesdeXY(x[0], x[1], q[0], q[1], s);
    if (j != n) {
        if (j && pasa(j)) {
            salida = j;
        } else {
            // The middle of the neighbour across the edge's line.
            const float otro[2] = {f[0] - kPasoArista * nrm[0], f[1] - kPasoArista * nrm[1]};
            PuntoMedioCruces(q, otro, n, q);
        }
    }
    out[0] = q[0], out[1] = q[1], out[2] = salida->GetAlturaEn(q[0], q[1]);
    return salida;
}

} // namespace

bool BordeCercano(const float x[2], const PoligonoSuelo* p, const PredicadoPoligono& predicado, PoligonoSuelo** vecino,
                  float e0[2], float e1[2]) {
    *vecino = nullptr;
    if (!p) return false;
    float mejor = FLT_MAX;
    for (int32_t k = 0; k < p->numAristas; k++) {
        const AristaPoligono& e = p->aristas[k];
        if (!e.vecino || !predicado(e.vecino)) continue;
        const float a[2] = {e.v0->x, e.v0->y}, b[2] = {e.v1->x, e.v1->y};
        if (a[0] == b[0] && a[1] == b[1]) continue;
        float d = DistanciaSegmento(x, a, b);
        if (d < mejor) {
            mejor = d;
            *vecino = e.vecino;
            e0[0] = a[0], e0[1] = a[1], e1[0] = b[0], e1[1] = b[1];
        }
    }
    return *vecino != nullptr;
}

bool BordeAdmisibleCercano(const float x[2], const PoligonoSuelo* p, const Bicho* b, PoligonoSuelo** vecino,
                           float e0[2], float e1[2], int32_t modo, uint32_t opciones) {
    return BordeCercano(
        x, p, [&](const PoligonoSuelo* q) { return PoligonoSuelo::AdmiteBicho(q, b, modo, opciones); }, vecino, e0, e1);
}

bool ProyectaEnArista(const float x[2], const float a[2], const float b[2], float f[2]) {
    float dx = b[0] - a[0], dy = b[1] - a[1];
    float l2 = dx * dx + dy * dy;
    float punto = (x[0] - a[0]) * dx + (x[1] - a[1]) * dy;
    float t = punto == 0 || !(l2 > 0) ? 0 : punto / l2;
    if (!std::isfinite(t)) t = 0;
    float l = std::sqrt(l2);
    if (t < 0 || t > 1) {
        // Two units inside the nearer end.
        const float* extremo = t < 0 ? a : b;
        float signo = t < 0 ? 1.0f : -1.0f;
        f[0] = extremo[0] + signo * 2 * dx / l;
        f[1] = extremo[1] + signo * 2 * dy / l;
        return false;
    }
    f[0] = a[0] + t * dx, f[1] = a[1] + t * dy;
    return true;
}

void PuntoMedioCruces(const float q0[2], const float q1[2], const PoligonoSuelo* p, float m[2]) {
    const Vertice2D a{q0[0], q0[1]}, b{q1[0], q1[1]};
    float cruces[2][2];
    int32_t n = 0;
    for (int32_t k = 0; k < p->numAristas && n < 2; k++) {
        float s = 0;
        if (!CruzaSegmentos(a, b, *p->aristas[k].v0, *p->aristas[k].v1, &s)) continue;
        cruces[n][0] = a.x + s * (b.x - a.x), cruces[n][1] = a.y + s * (b.y - a.y);
        n++;
    }
    if (n == 2) {
        m[0] = (cruces[0][0] + cruces[1][0]) / 2, m[1] = (cruces[0][1] + cruces[1][1]) / 2;
    } else if (n == 1) {
        m[0] = cruces[0][0], m[1] = cruces[0][1];
    } else {
        m[0] = q0[0], m[1] = q0[1];
    }
}

bool UltimoAdmisibleEnRayo(const float x[3], const float y[3], PoligonoSuelo* s, const Bicho* b, float out[3],
                           PoligonoSuelo** poligono) {
    *poligono = nullptr;
    IteradorRayo it;
    if (it.Inicia(x, y, s) != 0) return false;
    while (it.AvanzaConCaida()) {
    }
    if (!PoligonoSuelo::AdmiteBicho(it.actual, b, 0, 0)) return false;
    it.GetPunto(out);
    *poligono = it.actual;
    return true;
}

bool BordeOrillaCercano(const float x[2], PoligonoSuelo* agua, PoligonoSuelo** vecino, float e0[2], float e1[2],
                        PoligonoSuelo** aguaOut) {
    *aguaOut = nullptr;
    if (BordeCercano(x, agua, Orilla, vecino, e0, e1)) {
        *aguaOut = agua;
        return true;
    }
    RecorridoAnillos anillos(agua);
    std::vector<PoligonoSuelo*> anillo;
    while (anillos.Siguiente(anillo))
        for (PoligonoSuelo* w : anillo)
            if (w != agua && Agua(w) && BordeCercano(x, w, Orilla, vecino, e0, e1)) {
                *aguaOut = w;
                return true;
            }
    return false;
}

bool PoligonoSuelo::AdmiteBicho(const PoligonoSuelo* p, const Bicho* b, int32_t modo, uint32_t opciones) {
    if (!p || !b) return false;
    if (!p->IsTransitable() || (p->flags & kBloqueado)) return false;
    bool motorEspecial = b->tipoMotor == 11;
    if ((p->flags & kSoloMotorEspecial) && !(motorEspecial && b->motor && (b->motor->flags & kMotorEspecial)))
        return false;
    if ((p->flags & kSoloAgachado) && !motorEspecial && !(opciones & kOpcionAgachado)) return false;
    if (b->tipoMotor == 5) return p->tipoSuelo == 3 || p->tipoSuelo == 2 || modo == 4;
    if (b->tipoMotor == 6) return Agua(p);
    return true;
}

bool PoligonoSuelo::AjustaPosicionBicho(const float x[3], PoligonoSuelo* s, Bicho* b, PoligonoSuelo** poligono,
                                        float out[3], int32_t modo, uint32_t opciones) {
    *poligono = nullptr;
    if (!s || !b) return false;
    if (AdmiteBicho(s, b, modo, opciones)) {
        out[0] = x[0], out[1] = x[1], out[2] = x[2];
        *poligono = s;
    } else if (b->tipoMotor != 5) {
        *poligono = AcercaAVecino(
            x, s, [&](const PoligonoSuelo* q) { return AdmiteBicho(q, b, modo, opciones); }, out);
    }
    if (!*poligono && b->poligono && b->poligono->sector == s->sector)
        UltimoAdmisibleEnRayo(x, b->pos, s, b, out, poligono);
    if (!*poligono) return false;
    // Out of a standing polygon obstacle at the position.
    PoligonoSuelo* q = *poligono;
    if (!(q->flags & kConOcupantes)) return true;
    Ocupante o = q->FindOcupanteEnPunto(out[0], out[1]);
    VolColision* v = o.IsValido() ? o.GetVolumen() : nullptr;
    if (!v) return true;
    float posOcupante[3];
    o.GetPosicion(posOcupante);
    float d[2] = {0, 0};
    PoligonoSuelo* empujado = nullptr;
    Poligono::EmpujaSiPoligono(d, out, q, 1.0f, v, posOcupante, o.GetAngulo(), 1.0f, modo, nullptr, &empujado);
    if (empujado) {
        out[0] += d[0], out[1] += d[1];
        out[2] = empujado->GetAlturaEn(out[0], out[1]);
        *poligono = empujado;
    }
    return true;
}

bool PoligonoSuelo::AjustaPosicionTransitable(const float x[3], PoligonoSuelo* s, PoligonoSuelo** poligono,
                                              float out[3]) {
    *poligono = nullptr;
    if (!s) return false;
    if (Pisable(s)) {
        out[0] = x[0], out[1] = x[1], out[2] = x[2];
        *poligono = s;
        return true;
    }
    *poligono = AcercaAVecino(x, s, Pisable, out);
    return *poligono != nullptr;
}

bool PoligonoSuelo::SalidaAgua(const float x[3], PoligonoSuelo* w, PoligonoSuelo** poligono, float out[3],
                               uint32_t* angulo) {
    *poligono = nullptr;
    if (!w || !Agua(w)) return false;
    PoligonoSuelo* orilla = nullptr;
    PoligonoSuelo* aguaBorde = nullptr;
    float e0[2], e1[2], n[2], f[2];
    if (!BordeOrillaCercano(x, w, &orilla, e0, e1, &aguaBorde) || !NormalExterior(e0, e1, n)) return false;
    ProyectaEnArista(x, e0, e1, f);
    float vx = x[0] - f[0], vy = x[1] - f[1];
    float d = std::sqrt(vx * vx + vy * vy);
    float g[2] = {f[0], f[1]};
    if (d < kDistanciaSalidaAgua) {
        // 50 units from the swimmer through the foot; on the edge itself, straight across it.
        float ux = d > 0 ? vx / d : -n[0], uy = d > 0 ? vy / d : -n[1];
        g[0] = f[0] + (d - kDistanciaSalidaAgua) * ux;
        g[1] = f[1] + (d - kDistanciaSalidaAgua) * uy;
    }
    float q[2] = {g[0] + kDentroOrilla * n[0], g[1] + kDentroOrilla * n[1]};
    PoligonoSuelo* salida = orilla;
    PoligonoSuelo* j = w->sector->FindPoligonoDesdeXY(x[0], x[1], q[0], q[1], w);
    if (j != orilla) {
        if (Orilla(j))
            salida = j;
        else
            PuntoMedioCruces(q, g, orilla, q);
    }
    out[0] = q[0], out[1] = q[1], out[2] = salida->GetAlturaEn(q[0], q[1]);
    *poligono = salida;
    if (angulo) {
        // Face inland when dry ground lies between the landing and the swimmer.
        bool seco = false;
        IteradorRayo it;
        const float hacia[3] = {x[0], x[1], out[2]};
        if (it.Inicia(out, hacia, salida) == 0)
            while (!seco && it.Avanza()) seco = it.actual && !Agua(it.actual);
        *angulo =
            seco ? AnguloDeVector(salida->cx - q[0], salida->cy - q[1]) : AnguloDeVector(x[0] - q[0], x[1] - q[1]);
    }
    return true;
}

bool PoligonoSuelo::EntradaAgua(Bicho* b, const float objetivo[3], PoligonoSuelo* w, PoligonoSuelo** poligono,
                                float out[3], uint32_t* angulo) {
    *poligono = nullptr;
    if (!b || !w || !b->poligono) return false;
    PoligonoSuelo* p = b->poligono;
    if (!TierraFirme(p) || p->sector != w->sector || w->tipoSuelo != 2) return false;
    Sector* s = w->sector;
    ResultadoSegmento r;
    auto filtro = [](const PoligonoSuelo* q) { return TierraFirme(q); };
    const bool para = !s->TestSegmentoFiltroAltura(b->pos, objetivo, p, 100000000.0f, 100000000.0f, filtro, &r);
    if (para && r.arista && !r.arista->vecino && r.arista->poligono && (r.arista->poligono->flags & kEncima)) {
        const AristaPoligono* e = r.arista;
        float l = std::sqrt(e->dx * e->dx + e->dy * e->dy);
        if (l > 0) {
            float nx = e->dy / l, ny = -e->dx / l;
            PoligonoSuelo* sonda =
                s->FindPoligonoZ(r.punto[0] + kSondaAgua * nx, r.punto[1] + kSondaAgua * ny, r.punto[2]);
            if (sonda && sonda->tipoSuelo == 2) {
                out[0] = r.punto[0], out[1] = r.punto[1], out[2] = r.punto[2];
                *poligono = e->poligono;
                if (angulo) *angulo = AnguloDeVector(nx, ny);
                return true;
            }
        }
    }
    // The way in from the walk search: a straight walk crosses the stop edge; else the land
    // polygon is the step before the walk's first step into deep water.
    ResultadoCamino camino;
    if (BuscaCaminoAndando(b, objetivo, w, camino) == 1) return false;
    PoligonoSuelo* tierra = nullptr;
    PoligonoSuelo* agua = nullptr;
    if (camino.recto) {
        if (para && r.arista && r.arista->vecino) tierra = r.arista->poligono, agua = r.arista->vecino;
    } else {
        for (uint32_t i = 1; i < camino.GetNumNodos() && !agua; i++) {
            const NodoCamino* n = camino.GetNodo(i);
            if (!n->objeto || n->objeto->tipoSuelo != 2) continue;
            const NodoCamino* antes = camino.GetNodo(i - 1);
            tierra = antes->objeto, agua = n->objeto;
            if (antes->tipo != NODO_VALLA || !tierra) break;
            // Over a fence: where its crossing into that water starts, facing along it.
            for (const PasoValla& v : tierra->pasosValla) {
                if (v.poligonoLlegada != agua) continue;
                out[0] = v.acceso[0], out[1] = v.acceso[1], out[2] = v.acceso[2];
                *poligono = tierra;
                if (angulo) *angulo = AnguloDeVector(v.llegada[0] - v.acceso[0], v.llegada[1] - v.acceso[1]);
                return true;
            }
        }
    }
    if (!tierra || !agua) return false;
    AristaPoligono* e = tierra->FindAristaHacia(agua);
    if (!e) return false;
    float l = std::sqrt(e->dx * e->dx + e->dy * e->dy);
    if (!(l > 0)) return false;
    out[0] = e->v0->x + e->dx / 2 - e->dy / l;
    out[1] = e->v0->y + e->dy / 2 + e->dx / l;
    out[2] = tierra->GetAlturaEn(out[0], out[1]);
    *poligono = tierra;
    if (angulo) *angulo = AnguloDeVector(e->dy / l, -e->dx / l);
    return true;
}
