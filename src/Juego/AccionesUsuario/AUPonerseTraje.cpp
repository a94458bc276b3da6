// Putting a costume on and taking it off.
#include "Juego/AccionesUsuario/AUPonerseTraje.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/EstadoLogico.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "utils/StreamGrabacion.h"

namespace {

// The dressing orders: the costume's kind, rank and snow flag (-1: not compared).
struct OrdenTraje {
    // tipo is matched against the number of an incoming order; the other three go to Empieza
    // unchanged.
    int32_t tipo, clase, rango, nieve;
};
// Several orders may ask for the same costume: 263, 264 and 271 all want a uniform of rank 1 and
// ignore the snow flag, while 269 wants rank 2 with the flag set. The scan in OnEvento stops at
// the first match, so a number listed twice would use its first row.
constexpr OrdenTraje kOrdenesTraje[] = {
    {258, TRAJE_NIEVE, 0, -1},    {259, TRAJE_BUZO, 0, -1},         {260, TRAJE_PRESO, 0, -1},
    {261, TRAJE_VESTIDO, 0, -1},  {263, TRAJE_UNIFORME, 1, -1},     {264, TRAJE_UNIFORME, 1, -1},
    {271, TRAJE_UNIFORME, 1, -1}, {265, TRAJE_UNIFORME, 2, -1},     {266, TRAJE_UNIFORME, 3, -1},
    {267, TRAJE_UNIFORME, 1, 1},  {268, TRAJE_UNIFORME, 1, 1},      {269, TRAJE_UNIFORME, 2, 1},
    {270, TRAJE_UNIFORME, 3, 1},  {333, TRAJE_NIEVE_ALIADO, 0, -1},
};

// Gives null for no creature, another type, or type data of another class, so callers can pass any
// carried entry without testing it first.
DatosTraje* DatosTrajeDe(Bicho* b) {
    return b && b->tipo == TPB_TRAJEGENERICO ? dynamic_cast<DatosTraje*>(b->datosTipo) : nullptr;
}

// The interface bits of a carried costume: in flagsObjetos2 unless the second word says so.
void BitsTraje(DatosTraje& d, uint32_t& objetos, uint32_t& objetos2) {
    switch (d.Tipo()) {
        case TRAJE_NIEVE: objetos2 |= 0x8000; break;
        case TRAJE_BUZO: objetos2 |= 0x1; break;
        case TRAJE_PRESO: objetos2 |= 0x20000; break;
        // A dress has two pictures: aspect 7 sets 0x100, any other aspect 0x80.
        case TRAJE_VESTIDO: objetos2 |= d.Aspecto() == 7 ? 0x100 : 0x80; break;
        case TRAJE_UNIFORME:
            // For these uniforms rank 1 alone has a bit; ranks 2 and 3 add nothing.
            if (d.EsJapones()) {
                if (d.Rango() == 1) objetos2 |= 0x80000000u;
            } else if (d.Rango() >= 1 && d.Rango() <= 3) {
                // Ranks count from 1, so rank 2 reads kRangos[1], 0x20000; the range test above
                // keeps the index within 0 to 2.
                constexpr uint32_t kRangos[3] = {0x8000, 0x20000, 0x40000};
                objetos |= kRangos[d.Rango() - 1];
            }
            break;
        case TRAJE_NIEVE_ALIADO: objetos2 |= 0x8000000; break;
        default: break;
    }
}

} // namespace

AUPonerseTraje::~AUPonerseTraje() {
    if (cargada) ReleaseB();
    RefSegura::Reset(&traje);
}

// The old link is dropped before the new one is made; null just clears it.
void AUPonerseTraje::SetTrajeRef(Bicho* b) {
    RefSegura::Reset(&traje);
    if (b) RefSegura::Link(&traje, b, b->GetAncla());
}

void AUPonerseTraje::Limpia() {
    SetTrajeRef(nullptr);
    estado = REPOSO;
}

int AUPonerseTraje::Init(NodoMsb* definicion) {
    Limpia();
    return AccionUsuario::Init(definicion);
}

// A negative snow flag leaves the search to FindTrajeClave. Otherwise the contents are walked in
// list order and snow is compared as yes or no, so any nonzero EsDeNieve matches a nonzero
// request.
Bicho* AUPonerseTraje::BuscaTraje(int32_t tipo, int32_t rango, int32_t nieve) const {
    if (nieve < 0) return FindTrajeClave(bicho, tipo, rango);
    if (!bicho || !bicho->contenido) return nullptr;
    for (IteradorLista<EntradaContenido*> it(bicho->contenido->GetLista()); !it.IsFin(); it.Next()) {
        Bicho* t = it.Get()->bicho;
        DatosTraje* d = DatosTrajeDe(t);
        if (d && d->Tipo() == tipo && d->Rango() == rango && (d->EsDeNieve() != 0) == (nieve != 0)) return t;
    }
    return nullptr;
}

bool AUPonerseTraje::OnEvento(const Orden& o) {
    if (!bicho || !compor) return false;
    for (const OrdenTraje& t : kOrdenesTraje)
        if (t.tipo == o.tipo) {
            Empieza(t.clase, t.rango, t.nieve);
            return true;
        }
    switch (o.tipo) {
        case V_QUITAR_TRAJE:
        case V_QUITATE_DISFRAZ:
            // The order counts as taken even when nothing is worn.
            if (compor->trajeActual) {
                compor->SetTraje(nullptr);
                MarcaObjetivo(bicho, 4);
            }
            // This reason does not dress in Terminar, so a costume still waiting for the character
            // to stand up is dropped.
            Terminar(TERMINA_PROPIA);
            return true;
        // Ends the action but reports the order as not taken.
        case V_DEJA_DE_IR: Terminar(TERMINA_PROPIA); return false;
        default: return false;
    }
}

void AUPonerseTraje::Empieza(int32_t tipo, int32_t rango, int32_t nieve) {
    SetTrajeRef(BuscaTraje(tipo, rango, nieve));
    if (!GetTraje()) {
        MarcaOrdenRechazada(bicho, 3);
        Terminar(TERMINA_PROPIA);
        return;
    }
    // Dressing needs the normal posture. From any other one the action waits in LEVANTANDO and
    // Update dresses the character once the movement is done.
    if (bicho->estadoLogico && bicho->estadoLogico->actual != EL_NORMAL) {
        compor->CambiarPostura(EL_NORMAL, nullptr);
        estado = LEVANTANDO;
        return;
    }
    MarcaOrdenAceptada(bicho, 2);
    Viste();
    Terminar(TERMINA_PROPIA);
}

// Reads the costume from the reference, so it has to run before Limpia clears it.
void AUPonerseTraje::Viste() {
    if (compor->trajeActual) compor->SetTraje(nullptr);
    // A costume gone meanwhile leaves the character undressed.
    compor->SetTraje(GetTraje());
}

int AUPonerseTraje::Update() {
    AccionUsuario::Update();
    if (!compor || estado != LEVANTANDO) return 0;
    if (compor->GetEstadoMovimiento() == GestorMovimiento::HECHO) {
        Viste();
        Terminar(TERMINA_PROPIA);
    }
    return 0;
}

void AUPonerseTraje::Terminar(int32_t razon) {
    if (estado == LEVANTANDO && compor) {
        compor->StopMovimiento();
        compor->StopAnim();
        // A new order must not lose the costume: the posture is set directly through the movement
        // manager instead of being waited for, and the character is dressed now. Other reasons
        // stop the movement and leave the worn costume alone.
        if (razon == TERMINA_ORDEN) {
            if (GestorMovimiento* g = compor->GetGestorMovimiento()) g->CambiarPosturaB(EL_NORMAL, nullptr);
            Viste();
        }
    }
    Limpia();
}

void AUPonerseTraje::AplicaRepresentacion(EstadoInterfazUnidad& e) {
    AccionUsuario::AplicaRepresentacion(e);
    if (!bicho || !compor) return;
    if (bicho->contenido)
        for (IteradorLista<EntradaContenido*> it(bicho->contenido->GetLista()); !it.IsFin(); it.Next())
            if (DatosTraje* d = DatosTrajeDe(it.Get()->bicho)) BitsTraje(*d, e.p.flagsObjetos, e.p.flagsObjetos2);
    // With no costume worn, kind and rank keep the values already in the state.
    if (DatosTraje* d = DatosTrajeDe(compor->trajeActual)) {
        e.p.tipoTraje = d->Tipo();
        e.p.rangoTraje = d->Rango();
    }
}

int AUPonerseTraje::SerializaDatos(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    if (!SerializaBase(grabar, s)) return 1;
    // An action that is not loaded has just the base fields in the stream.
    if (!cargada) return 0;
    s->SerializaInt32(grabar, estado);
    Bicho* t = grabar ? GetTraje() : nullptr;
    // On a save t goes in as the costume to name; on a load it comes back as the creature found.
    const int fallo = SerializaRefBichoExistente(grabar, t, s);
    if (fallo || s->HayError() || estado < REPOSO || estado > LEVANTANDO) {
        // A failed save leaves the running action untouched; a failed load clears it.
        if (!grabar) {
            Release();
            Limpia();
        }
        return 1;
    }
    if (!grabar) SetTrajeRef(t);
    return 0;
}
