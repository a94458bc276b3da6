// Explosions: the kind table and the blast's growth.
#include "Juego/Mundo/Explosion.h"

#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cmath>

namespace {

// Looks up blast kinds, starts and grows blasts, and saves or restores them. Inicia sets the sizes
// and timing, Crece advances one tick at a time until duracion is reached, and Serializa uses one
// field order for both directions. Row 8 has no size or duration and answers for kinds outside the
// table.
constexpr TipoExplosion kTipos[kNumTiposExplosion] = {
    {0, 0, 20, 20, 10, 11, 0},  {1, 0, 20, 20, 10, 11, 1}, {2, 20, 20, 0, 10, 11, 1},
    {3, 0, 200, 50, 20, 11, 2}, {4, 0, 95, 60, 20, 6, 1},  {5, 0, 95, 60, 20, 6, 2},
    {6, 0, 95, 60, 20, 6, 2},   {7, 0, 95, 60, 20, 6, 1},  {8, 0, 0, 0, 0, 0, 0},
};

} // namespace

const TipoExplosion& GetTipoExplosion(int32_t tipo) {
    return kTipos[tipo >= 0 && tipo < kNumTiposExplosion ? tipo : kNumTiposExplosion - 1];
}

void Explosion::Inicia(const float p[3], PoligonoSuelo* pol, float radioInicial, float maximo, float alcance,
                       float crece, int32_t dura, int32_t kind, Bicho* fuente) {
    // Emptied so that a reused object does not treat characters hit by its previous blast as
    // already hit.
    golpeados.Vacia();
    activa = 1;
    radio = radioInicial;
    alcanceVertical = alcance;
    for (int i = 0; i < 3; i++) pos[i] = p[i];
    poligono = pol;
    causante = fuente;
    tipo = kind;
    radioMaximo = maximo;
    crecimiento = crece;
    duracion = dura;
    ticks = 0;
}

// Started with the values of row 4, the radius goes 20, 40, 60, 80, 95, 95 over its six ticks, the
// maximum cutting the fifth step short. Further calls change nothing.
void Explosion::Crece() {
    if (ticks >= duracion) return;
    ticks++;
    radio = std::min(radio + crecimiento, radioMaximo);
}

int32_t Explosion::GetIndiceSector() const {
    const Sector* s = poligono ? poligono->GetSector() : nullptr;
    return s ? s->GetIndice() : -1;
}

int Explosion::Serializa(int grabar, StreamGrabacion* s) {
    // The active byte is stored with three zero bytes after it, and reading must consume all four
    // to stay in step.
    uint8_t cabeza[4] = {activa, 0, 0, 0};
    s->Serializa(grabar, cabeza, 4);
    int32_t n = golpeados.GetNumElementos();
    if (!SerializaCuenta(grabar, s, n, 4, 100000)) return 1;
    if (!grabar) golpeados.Vacia();
    NodoLista* nodo = golpeados.GetPrimerNodo();
    for (int32_t i = 0; i < n; i++) {
        Bicho* b = nullptr;
        if (grabar) {
            b = ListaEnlazada<Bicho*>::GetElemento(nodo);
            nodo = golpeados.GetSiguiente(nodo);
        }
        if (SerializaRefBicho(grabar, b, s)) return 1;
        // On loading, null references and repeated characters are skipped, so the list may end up
        // shorter than the saved count.
        if (!grabar && b && !golpeados.Contiene(b) && !golpeados.Add(b)) return 1;
    }
    for (float* v : {&radio, &alcanceVertical, &pos[0], &pos[1], &pos[2]}) s->SerializaFloat(grabar, *v);
    if (s->HayError() || SerializaRefSector(grabar, poligono, s) || SerializaRefBicho(grabar, causante, s)) return 1;
    s->SerializaInt32(grabar, tipo);
    s->SerializaFloat(grabar, radioMaximo);
    s->SerializaFloat(grabar, crecimiento);
    s->SerializaInt32(grabar, duracion);
    s->SerializaInt32(grabar, ticks);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    activa = cabeza[0];
    // A NaN or infinite size would spread through each later growth step, and ticks beyond
    // duracion cannot come from Crece, so such a blast fails the whole stream.
    const bool valida = std::isfinite(radio) && std::isfinite(radioMaximo) && std::isfinite(crecimiento) &&
                        std::isfinite(alcanceVertical) && duracion >= 0 && ticks >= 0 && ticks <= duracion;
    if (!valida) {
        s->MarcaError("saved explosion out of range");
        return 1;
    }
    return 0;
}
