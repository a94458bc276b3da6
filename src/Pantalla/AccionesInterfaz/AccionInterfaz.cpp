// The interface action base, the order hand-over to the panel and the action table.
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesActuar.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesArmas.h"
#include "Pantalla/AccionesInterfaz/AccionesColocar.h"
#include "Pantalla/AccionesInterfaz/AccionesDesplazar.h"
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"
#include "Pantalla/AccionesInterfaz/AccionesFuego.h"
#include "Pantalla/AccionesInterfaz/AccionesLanzar.h"
#include "Pantalla/AccionesInterfaz/AccionesManos.h"
#include "Pantalla/AccionesInterfaz/AccionesMirar.h"
#include "Pantalla/AccionesInterfaz/AccionesObjetivo.h"
#include "Pantalla/AccionesInterfaz/AccionesPared.h"
#include "Pantalla/AccionesInterfaz/AccionesSobreBicho.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/EventoInput.h"
#include "utils/StreamGrabacion.h"

#include <new>

namespace {

// The moving bit of the player-unit record's situation word.
constexpr uint32_t kMoviendose = 0x80;

// The table owns its objects: one stored here is deleted by VaciaTablaAcciones and must not be
// deleted by whoever fetched it. Since an object serves all characters, the owner comes in with
// the call.
AccionInterfaz* g_tablaAcciones[kNumAccionesInterfaz] = {};
// True only after a build that finished; FreeAccionesInterfaz relies on it.
bool g_tablaAccionesLista = false;

// Deletes through the virtual destructor of the base, so the derived parts go too. Nulling the
// entries lets it run again on an emptied table.
void VaciaTablaAcciones() {
    for (AccionInterfaz*& a : g_tablaAcciones) {
        delete a;
        a = nullptr;
    }
}

// Makes the action, runs its initialisation with the values and stores it when it took.
template <class T, class... V> bool Crea(int32_t indice, V... valores) {
    T* a = new (std::nothrow) T;
    // A null from the nothrow new, a nonzero Init and an unset initialised byte all count as
    // failure. Deleting a null pointer does nothing, so one branch covers the three.
    if (!a || a->Init(valores...) != 0 || !a->IsInicializada()) {
        delete a;
        return false;
    }
    // From here the table owns the action.
    return SetAccionInterfaz(indice, a) == 0;
}

// For classes that take their value in the constructor and have an Init without arguments; the
// failure rules are those of Crea.
template <class T> bool CreaCon(int32_t indice, int32_t argumento) {
    T* a = new (std::nothrow) T(argumento);
    if (!a || a->Init() != 0 || !a->IsInicializada()) {
        delete a;
        return false;
    }
    return SetAccionInterfaz(indice, a) == 0;
}

} // namespace

// 0 without an event, which matches none of the button codes.
uint32_t MensajeRaton::GetCodigo() const { return evento ? evento->tipo : 0; }

// The base refuses all targets, shows cursor 0 and ignores the mouse, so a derived action
// overrides only what it reacts to.
bool AccionInterfaz::IsAplicable(const Bicho*, const Bicho*) const { return false; }

bool AccionInterfaz::TestObjetivo(const AreaFachada*, const Bicho*) const { return false; }

int32_t AccionInterfaz::GetCursor(const InfoPuntero&, Bicho*) { return 0; }

void AccionInterfaz::OnRaton(const MensajeRaton&, Bicho*) {}

void AccionInterfaz::OnMueve(const MensajeRaton&, Bicho*) {}

// The default lets a right-button release disarm the action; one that must stay armed overrides
// this.
bool AccionInterfaz::TerminaConBotonDerecho(const Bicho*) const { return true; }

// When reading, the byte replaces the current flag. A null stream is skipped and still gives 0.
int AccionInterfaz::Serializa(int grabar, StreamGrabacion* s) {
    if (s) s->SerializaUint8(grabar, inicializada);
    return 0;
}

// Silently drops the order when the interface, its manager or the active panel is absent, so
// callers can send without checking and get no sign of the loss.
void AccionInterfaz::EnviaOrdenAPanel(const Orden& orden, int32_t soltar) {
    if (orden.tipo == 0) return;
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (gi && gi->subInterfazActiva) gi->subInterfazActiva->OnOrden(orden, soltar);
}

// A null owner, or one without a player-unit record, counts as standing still.
bool AccionInterfaz::IsMoviendose(const Bicho* dueno) {
    return dueno && dueno->interfaz && (dueno->interfaz->p.flagsSituacion & kMoviendose);
}

int32_t AccionInterfaz::GetModoLote() {
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    // The cast gives null both for another kind of panel and for no panel at all, and either case
    // ends as mode 0.
    const auto* panel = gi ? dynamic_cast<const PanelMochila*>(gi->subInterfazActiva) : nullptr;
    return panel ? panel->modoLote : 0;
}

int InitAccionesInterfaz() {
    // Emptying first allows a second call: SetAccionInterfaz overwrites an entry without deleting
    // what it held.
    VaciaTablaAcciones();
    g_tablaAccionesLista = false;
    bool ok = true;
    // Once one action fails, the && skips the creation of all the later ones. The indices are
    // explicit because callers fetch actions by number: moving one changes what that number arms.
    // Entries 0, 23 and 31 to 33 get no action here and stay null.
    ok = ok && Crea<AIIrAPunto>(1);
    ok = ok && Crea<AIIrAPuntoPerro>(2);
    ok = ok && Crea<AIActuar>(3);
    ok = ok && Crea<AIActuarBuceando>(4);
    ok = ok && Crea<AICogerEscala>(5);
    ok = ok && Crea<AIDispararArma>(6);
    ok = ok && Crea<AIDispararMetralleta>(7);
    ok = ok && Crea<AIDispararRifleCorto>(8);
    ok = ok && Crea<AIDispararTirachinas>(9);
    ok = ok && Crea<AIAcuchillar>(10);
    ok = ok && Crea<AIMirarDestino>(11);
    ok = ok && Crea<AIConducir>(12);
    ok = ok && Crea<AIEscalar>(13);
    ok = ok && Crea<AIUsarAsientoArtillero>(14);
    ok = ok && Crea<AICoger>(15);
    ok = ok && Crea<AINadarAPunto>(16);
    ok = ok && Crea<AIDispararRifle>(17);
    ok = ok && Crea<AIDistraerAleman>(18);
    ok = ok && Crea<AIDistraer>(19);
    ok = ok && Crea<AIBucear>(20);
    ok = ok && Crea<AIUsarArmaEstatica>(21);
    ok = ok && Crea<AIExaminar>(22);
    ok = ok && Crea<AIReparar>(24);
    ok = ok && Crea<AILanzarGranada>(25);
    ok = ok && Crea<AIDetectarExplosivos>(26);
    ok = ok && Crea<AIAsomarse>(27);
    ok = ok && Crea<AIApuntarPorTransfer>(28);
    ok = ok && Crea<AIDispararPorVentana>(29);
    ok = ok && Crea<AITreparCable>(30);
    ok = ok && Crea<AIAndar>(34);
    ok = ok && Crea<AIActuarSobre>(35);
    ok = ok && Crea<AIDispararPistola>(36);
    ok = ok && Crea<AIVigilar>(37);
    ok = ok && Crea<AIApostarse>(38);
    ok = ok && Crea<AIVigilarEnVentana>(39, 73, 72, 149, 150);
    ok = ok && Crea<AIUsarBotiquin>(40);
    ok = ok && Crea<AIUsarTenazas>(41);
    ok = ok && Crea<AIUsarSoplete>(42);
    ok = ok && Crea<AIMandarQueTeSiga>(43);
    ok = ok && Crea<AIMandarQueEspere>(44);
    ok = ok && Crea<AILanzallamas>(45);
    ok = ok && Crea<AIBazooka>(46);
    ok = ok && Crea<AIPrismaticos>(47);
    // One class fills four entries, each with its own object and its own value from 1 to 4.
    ok = ok && Crea<AIManejarExplosivos>(48, 1);
    ok = ok && Crea<AIManejarExplosivos>(49, 2);
    ok = ok && Crea<AIManejarExplosivos>(50, 3);
    ok = ok && Crea<AIManejarExplosivos>(51, 4);
    // The value goes to the constructor here, hence CreaCon instead of Crea.
    ok = ok && CreaCon<AIAbrirCerradura>(52, 0);
    ok = ok && CreaCon<AIAbrirCerradura>(53, 1);
    ok = ok && Crea<AIRomperCuello>(54);
    ok = ok && Crea<AIUsarJeringuilla>(55);
    ok = ok && Crea<AIEnterrarse>(56);
    ok = ok && Crea<AIAtontar>(57);
    ok = ok && Crea<AILanzarMolotov>(58);
    ok = ok && Crea<AISalirDeVentana>(59);
    ok = ok && Crea<AISubirBajarPared>(60);
    ok = ok && Crea<AITreparPared>(61);
    ok = ok && Crea<AIPegarseABicho>(62);
    ok = ok && Crea<AIComidaPerro>(63);
    ok = ok && Crea<AIUsarComidaPeces>(64);
    ok = ok && Crea<AIDispararArpon>(65);
    ok = ok && Crea<AILanzarTabaco>(66);
    ok = ok && Crea<AIIrPegaoAPared>(67);
    ok = ok && Crea<AISoltarEscalaEnrollable>(68);
    ok = ok && Crea<AIAmordazar>(69);
    ok = ok && Crea<AIPonerCepo>(70);
    ok = ok && Crea<AIExcavarTrampaFoso>(71);
    ok = ok && Crea<AITenderTrampaCable>(72);
    ok = ok && Crea<AIOrdenarMirar>(73);
    ok = ok && Crea<AIOrdenarIrAPunto>(74);
    ok = ok && Crea<AIInterrogar>(75);
    ok = ok && Crea<AIUsarMuneco>(76);
    ok = ok && Crea<AIPonerSenuelo>(77);
    ok = ok && Crea<AINarcotizar>(78);
    ok = ok && Crea<AIPonerBotella>(79);
    ok = ok && Crea<AICogerZodiak>(80);
    ok = ok && Crea<AINadar>(81);
    ok = ok && Crea<AIGolpearConBotella>(82);
    ok = ok && Crea<AILanzarCuchillo>(83);
    ok = ok && Crea<AISaltarParacaidas>(84);
    ok = ok && Crea<AIDeslumbrar>(85);
    ok = ok && Crea<AIUsarGarfio>(86);
    ok = ok && Crea<AIUsarBombaHumo>(87);
    ok = ok && Crea<AILanzarBombaGas>(88);
    ok = ok && Crea<AILlevarMuerto>(89);
    ok = ok && Crea<AIPonerBotellaNarcotizada>(90);
    ok = ok && Crea<AIComidaPerroNarcotizada>(91);
    ok = ok && Crea<AIDejarEscalaSabana>(92);
    // The actions already stored must be deleted here: the ready flag is still false, so
    // FreeAccionesInterfaz would leave them alone.
    if (!ok) {
        VaciaTablaAcciones();
        return 1;
    }
    g_tablaAccionesLista = true;
    return 0;
}

// Does nothing before a finished build or on a second call. Pointers obtained from
// GetAccionInterfaz are dead after it.
void FreeAccionesInterfaz() {
    if (!g_tablaAccionesLista) return;
    VaciaTablaAcciones();
    g_tablaAccionesLista = false;
}

// Callers must expect null even for an index in range, because of the empty entries and because
// the table is empty outside its life.
AccionInterfaz* GetAccionInterfaz(int32_t indice) {
    return indice >= 0 && indice < kNumAccionesInterfaz ? g_tablaAcciones[indice] : nullptr;
}

// Null is tested before the index, so a null action gives 0 even with an index out of range, and
// it does not clear the entry.
int SetAccionInterfaz(int32_t indice, AccionInterfaz* accion) {
    if (!accion) return 0;
    if (indice < 0 || indice >= kNumAccionesInterfaz) return 1;
    g_tablaAcciones[indice] = accion;
    return 0;
}
