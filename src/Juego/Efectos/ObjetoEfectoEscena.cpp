// The scene object of a decorative effect.
#include "Juego/Efectos/ObjetoEfectoEscena.h"

#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Animacion/ParteEfecto.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"

#include <new>

// Shows an effect as a single 3D object in a scenario's scene. Crea removes any earlier object,
// builds the new one and stores pointer and scenario index only once nothing more can fail. Quita
// uses that index to look the scene up again, so if the scene is gone it just forgets the pointer.
GEEscena* GetEscenaEscenario(int32_t escenario) {
    if (!g_Mundo || escenario < 0 || escenario >= g_Mundo->GetNumEscenarios()) return nullptr;
    Escenario* e = g_Mundo->GetEscenario(escenario);
    return e ? e->escena.get() : nullptr;
}

int ObjetoEfectoEscena::Crea(int32_t esc, int32_t lista, const GEObjetoMultiCanal* efecto, float radio, float altura,
                             const Vec3& posicion) {
    Quita();
    GEEscena* e = GetEscenaEscenario(esc);
    if (!e) return 1;
    GEObjeto3D* o = e->CreaObjeto(lista);
    if (!o) return 1;
    // A failed slot allocation and a failed part allocation both end as null, so one branch below
    // takes the half-made object out again.
    auto* parte =
        o->SetNumObjetos(1) ? nullptr : new (std::nothrow) ParteEfecto(const_cast<GEObjetoMultiCanal*>(efecto));
    if (!parte) {
        e->QuitaObjeto(o);
        return 1;
    }
    o->SetObjeto(parte, 0);
    o->volumen.SetCilindro(radio, altura);
    o->posicion = o->posicionVolumen = posicion;
    o->angulo = 0;
    o->flags = (o->flags & ~2u) | 0x10u;
    objeto = o;
    escenario = esc;
    return 0;
}

void ObjetoEfectoEscena::Quita() {
    if (!objeto) return;
    if (GEEscena* e = GetEscenaEscenario(escenario)) e->QuitaObjeto(objeto);
    objeto = nullptr;
    escenario = -1;
}

void ObjetoEfectoEscena::SetPosicion(const Vec3& p) {
    if (objeto) objeto->posicion = objeto->posicionVolumen = p;
}
