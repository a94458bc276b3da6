// Point effects and the water splash.
#include "Juego/Efectos/EfectoSalpicadura.h"

#include "EngineGrafico/GEEfectosSuelo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Referenciable.h"
#include "Juego/Efectos/ObjetoEfectoEscena.h"
#include "Juego/Mundo/Mundo.h"
#include "EngineGrafico/GEEfectosParticulas.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <new>

// Ties a ground effect to a creature, a point and a ground polygon, and runs it until its time is
// up. Lanza stops any earlier effect, records the target through Init and creates the ground
// effect; Arranca must follow, since Update does nothing until corriendo is set.
// LanzaSalpicaduraSalto goes through these steps for a jump splash and hands the result to the
// world.
int EfectoPuntual::Init(Bicho* b, const float* p, PoligonoSuelo* pol) {
    Para();
    RefSegura::Reset(&bicho);
    pos[0] = pos[1] = pos[2] = 0.0f;
    poligono = nullptr;
    corriendo = 0;
    acabado = 1;
    if (!b || !p || !pol) return 1;
    RefSegura::Set(&bicho, b);
    for (int k = 0; k < 3; k++) pos[k] = p[k];
    poligono = pol;
    activo = 1;
    return 0;
}

uint8_t EfectoPuntual::Para() {
    uint8_t antes = activo;
    activo = 0;
    return antes;
}

Bicho* EfectoPuntual::GetBicho() const { return GetObjetivo<Bicho>(bicho); }

EfectoSalpicadura::EfectoSalpicadura() = default;
EfectoSalpicadura::~EfectoSalpicadura() { EfectoSalpicadura::Para(); }

int EfectoSalpicadura::Lanza(Bicho* b, const float* p, PoligonoSuelo* pol, GELibreriaGrafica* lib, float radio,
                             int32_t imagen, int32_t cuenta, int32_t modo, float velocidad) {
    Para();
    // Init refuses a null creature, point or polygon, so b and p can be dereferenced below.
    if (Init(b, p, pol)) return 1;
    suelo.reset(new (std::nothrow) GEEfectoSuelo());
    if (!suelo) return 1;
    return suelo->Crea(GetEscenaEscenario(b->escenario), Vec3{p[0], p[1], p[2]}, radio, lib, imagen, cuenta, modo,
                       velocidad);
}

uint8_t EfectoSalpicadura::Para() {
    // Must come before the base Para, which clears the activo tested here.
    if (activo) suelo.reset();
    return EfectoPuntual::Para();
}

void EfectoSalpicadura::Arranca() {
    acabado = 0;
    corriendo = 1;
}

void EfectoSalpicadura::Update() {
    if (!corriendo || !suelo) return;
    suelo->Update();
    // Keeps running while the ground effect has both its object and time left. Otherwise it is
    // freed at once, and later calls return at the first test.
    if (suelo->objeto && suelo->tiempo > 0.0f) return;
    corriendo = 0;
    acabado = 1;
    suelo.reset();
}

bool LanzaSalpicaduraSalto(Bicho* b, const float* p, PoligonoSuelo* pol) {
    GELibreriaGrafica* lib = GetLibreriaEfectos();
    if (!lib || !g_Mundo) return false;
    auto* e = new (std::nothrow) EfectoSalpicadura;
    if (!e || e->Lanza(b, p, pol, lib, 30.0f, lib->FindBitmap("JumpSplash01"), 20, 5, 1.0f) != 0) {
        delete e;
        return false;
    }
    e->Arranca();
    // On 0 the world keeps the pointer; on any other result it is still owned here and must be
    // deleted.
    if (g_Mundo->AddSalpicadura(e) != 0) {
        delete e;
        return false;
    }
    return true;
}
