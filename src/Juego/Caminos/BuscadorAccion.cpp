// The facade search.
#include "Juego/Caminos/BuscadorAccion.h"

#include "Juego/Caminos/PoolBusqueda.h"
#include "Juego/Caminos/RutaFachada.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Mundo/Mundo.h"

#include <cmath>
#include <cstring>

namespace {

// One reached facade: g is the length walked so far, h the estimate to the target, and padre the
// pool index of the facade it was reached from, -1 for the start. The start has profundidad 1, so
// the goal's depth is the number of facades in the chain.
struct NodoAccion {
    float g = 0;
    float h = 0;
    int32_t padre = -1;
    int32_t profundidad = 1;
    int32_t valor = 0;
    DescFachada* fachada = nullptr;
};

PoolBusqueda<NodoAccion> g_poolAccion;

float DistanciaFachadas(const float* a, const float* b) {
    const double dx = double(a[0]) - b[0], dy = double(a[1]) - b[1], dz = double(a[2]) - b[2];
    return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// The midpoint of the joint from one facade to the other: its first right connection to it,
// else its first left one; false when there is none.
bool MedioConexion(DescFachada* desde, const DescFachada* hacia, float m[3]) {
    // Facades are matched by id, not by pointer. The point is halfway between the two ends of the
    // joint: ends at heights 0 and 300 give 150.
    const ConexionFachada* c = nullptr;
    for (int32_t i = 0; !c && i < desde->GetNumConexionesDer(); i++)
        if (desde->GetConexionDer(i)->vecina && desde->GetConexionDer(i)->vecina->GetId() == hacia->GetId())
            c = desde->GetConexionDer(i);
    for (int32_t i = 0; !c && i < desde->GetNumConexionesIzq(); i++)
        if (desde->GetConexionIzq(i)->vecina && desde->GetConexionIzq(i)->vecina->GetId() == hacia->GetId())
            c = desde->GetConexionIzq(i);
    if (!c) return false;
    for (int k = 0; k < 3; k++) m[k] = (c->juntaInf[k] + c->juntaSup[k]) * 0.5f;
    return true;
}

} // namespace

int32_t BuscadorAccion::InitNodos(int32_t capacidad) {
    g_poolAccion.Init(capacidad);
    return 0;
}

void BuscadorAccion::LiberaNodos() { g_poolAccion.Libera(); }

bool BuscadorAccion::IsListo() { return g_poolAccion.IsListo(); }

int32_t BuscadorAccion::Busca(const float inicio[3], DescFachada* fachadaInicio, const float fin[3],
                              DescFachada* destino, RutaFachada* ruta) {
    if (!g_poolAccion.IsListo() || !inicio || !fachadaInicio || !fin || !destino || !ruta || !g_Mundo) return 1;
    if (!fachadaInicio->IsCargada() || !destino->IsCargada()) return 1;
    // The start and both points are written before the search, so a failed search leaves them
    // changed while the steps stay as they were.
    ruta->inicio = fachadaInicio;
    std::memcpy(ruta->puntoInicio, inicio, sizeof ruta->puntoInicio);
    std::memcpy(ruta->puntoFin, fin, sizeof ruta->puntoFin);
    g_poolAccion.Vacia();
    g_Mundo->NuevaMarcaFachadas();

    NodoAccion primero;
    primero.fachada = fachadaInicio;
    g_poolAccion.Abre(g_poolAccion.Nuevo(primero));
    fachadaInicio->ActualizaMarca();

    int32_t meta = -1;
    while (g_poolAccion.HayAbiertos()) {
        const int32_t ri = g_poolAccion.Primero();
        const NodoAccion r = g_poolAccion[ri];
        if (r.fachada == destino) {
            meta = ri;
            break;
        }
        g_poolAccion.QuitaPrimero();
        // Where the current facade was reached: the joint from its parent, or the start point.
        float m2[3];
        // The length of a step is measured from joint to joint, not between centres; only the
        // first facade is measured from the start point.
        if (r.padre < 0 || !MedioConexion(g_poolAccion[r.padre].fachada, r.fachada, m2))
            std::memcpy(m2, inicio, sizeof m2);
        for (int lado = 0; lado < 2; lado++) {
            const int32_t n = lado == 0 ? r.fachada->GetNumConexionesIzq() : r.fachada->GetNumConexionesDer();
            for (int32_t i = 0; i < n; i++) {
                ConexionFachada* c = lado == 0 ? r.fachada->GetConexionIzq(i) : r.fachada->GetConexionDer(i);
                DescFachada* f = c->vecina;
                // Facades are marked when opened, so each enters the pool once and keeps the first
                // way that reached it, even if a shorter one turns up later.
                if (!f || !(f->flags & FACHADA_ACTIVA) || f->IsMarcaActual()) continue;
                f->ActualizaMarca();
                float m1[3];
                if (!MedioConexion(r.fachada, f, m1)) std::memcpy(m1, m2, sizeof m1);
                NodoAccion nuevo;
                nuevo.g = r.g + DistanciaFachadas(m2, m1);
                nuevo.h = DistanciaFachadas(f->GetCentro(), destino->GetCentro());
                nuevo.profundidad = r.profundidad + 1;
                nuevo.padre = ri;
                nuevo.fachada = f;
                const int32_t ni = g_poolAccion.Nuevo(nuevo);
                // A full pool ends the whole search as a failure, even with facades still open.
                if (ni < 0) return 1;
                g_poolAccion.Abre(ni);
            }
        }
    }
    if (meta < 0) return 1;
    // The start facade is not a step. With depth 3 the path gets 2 steps: the goal goes into step
    // 1, the middle facade into step 0, and k reaches -1 before the start. When start and target
    // are the same facade the path has no steps.
    const int32_t profundidad = g_poolAccion[meta].profundidad;
    if (ruta->SetNumPasos(profundidad - 1)) return 1;
    ruta->inicio = fachadaInicio;
    int32_t k = profundidad - 2;
    for (int32_t i = meta; i >= 0 && k >= 0; i = g_poolAccion[i].padre)
        ruta->pasos[size_t(k--)].fachada = g_poolAccion[i].fachada;
    return 0;
}
