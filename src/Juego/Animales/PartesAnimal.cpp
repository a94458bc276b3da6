// The parts an animal owns.
#include "Juego/Animales/PartesAnimal.h"

#include "Juego/Grabacion/PasadaCampos.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/NodoMsb.h"

#include <new>

PartesAnimal::PartesAnimal() = default;

PartesAnimal::~PartesAnimal() { Libera(); }

// Starts from an empty set and builds in order, since a nonzero Init stops the chain. After a
// failure the parts made so far, the failed one included, stay owned until Libera or the next
// Crea.
int PartesAnimal::Crea(NodoMsb* nodoGestor, NodoMsb* nodoVigilador, NodoMsb* nodoMuerte, bool quema) {
    Libera();
    gestor.reset(new (std::nothrow) GestorMovimiento);
    if (!gestor || gestor->Init(nodoGestor)) return 1;
    reproductor.reset(new (std::nothrow) ReproductorAnim);
    if (!reproductor || reproductor->Init()) return 1;
    vigilador.reset(new (std::nothrow) Vigilador);
    if (!vigilador || vigilador->Init(nodoVigilador)) return 1;
    muerte.reset(new (std::nothrow) Muerte);
    if (!muerte || muerte->Init(nodoMuerte, quema)) return 1;
    return 0;
}

int PartesAnimal::CreaDesde(NodoMsb* parametros, bool quema) {
    if (!parametros) return Crea(nullptr, nullptr, nullptr, quema);
    return Crea(parametros->FindTag("GESTOR_MOVIMIENTO"), parametros->FindTag("VIGILADOR"),
                parametros->FindTag("MUERTE"), quema);
}

// Goes on after a refusal, so the remaining parts are still attached and linked. The manager, the
// player and the death component can turn the result to 1; the watcher has no say in it.
int PartesAnimal::Ata(Bicho* b) {
    int r = 0;
    if (gestor && gestor->SetBicho(b)) r = 1;
    if (reproductor && reproductor->SetBicho(b)) r = 1;
    if (vigilador) vigilador->SetBicho(b);
    if (muerte && muerte->SetBicho(b)) r = 1;
    Enlaza();
    return r;
}

void PartesAnimal::Enlaza() {
    if (vigilador) vigilador->SetGestorMovimiento(gestor.get());
    if (muerte) muerte->SetGestorMovimiento(gestor.get());
}

void PartesAnimal::Suelta() {
    // The two holders of the manager drop it first, before the manager itself loses its owner.
    if (muerte) {
        muerte->ClearGestorMovimiento();
        muerte->QuitaBicho();
    }
    if (vigilador) {
        vigilador->ClearGestorMovimiento();
        vigilador->ClearBicho();
    }
    if (gestor) gestor->ClearBicho();
    if (reproductor) reproductor->ClearBicho();
}

void PartesAnimal::Libera() {
    // Every Release runs before anything is freed, because the watcher and the death component may
    // still hold the raw manager pointer from Enlaza.
    if (gestor) gestor->Release();
    if (reproductor) reproductor->Release();
    if (vigilador) vigilador->Release();
    if (muerte) muerte->Release();
    gestor.reset();
    reproductor.reset();
    vigilador.reset();
    muerte.reset();
}

// Only MURIENDO counts as not alive; any other state of the death component gives true.
bool PartesAnimal::Vivo() const { return !muerte || muerte->GetEstadoVida() != Muerte::MURIENDO; }

void PartesAnimal::Serializa(PasadaCampos& c, int grabar, StreamGrabacion* s) {
    c.Propio(gestor, [&](GestorMovimiento& g) { return g.Serializa(grabar, s); });
    c.Propio(reproductor, [&](ReproductorAnim& r) { return r.Serializa(grabar, s); });
    c.Propio(vigilador, [&](Vigilador& v) { return v.Serializa(grabar, s); });
    c.Propio(muerte, [&](Muerte& m) { return m.Serializa(grabar, s); });
    // Loading may have made new parts, so the raw manager pointers are set again, unless the pass
    // has already failed.
    if (!grabar && c.Sigue()) Enlaza();
}
