// Focusing the view on characters in passages (windows, doors, ladders, accesses), from another
// entity or after an automatic transfer, and whether the squad stands in or passes into a scenario.
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Pantalla/SupraInterfaz/Visor.h"

namespace {

// Turns an entity and the passage it uses, or a second entity, into an eye point and a heading for
// EnfocaVista, and answers whether the squad stands in or passes into a scenario. The passage
// functions each pack a point and an angle into a Paso and share two helpers, which rotate the
// camera's heading by the difference between the two sides so that it carries over from one to the
// other. The panel gate runs before each focus and can change the selection. Angles are 32-bit
// binary and wrap at a full turn.
constexpr uint32_t kMediaVuelta = 0x80000000u;
// Set in flagsA on an entity the player commands besides the registered squad.
constexpr uint32_t kFlagComandable = 0x80;

PosMundo PosDe(const Bicho* b) { return PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono}; }
PosMundo PosDe(const PosGuardada& g) { return PosMundo{g.pos[0], g.pos[1], g.pos[2], g.poligono}; }

void Punto(const PosMundo& pos, float out[3]) { out[0] = pos.x, out[1] = pos.y, out[2] = pos.z; }

// Calls f on the registered squad (1 to 10), then on the selectable entities the player commands,
// until it answers true.
template <class F> bool AlgunComando(F f) {
    // Slots without a character are skipped. A squad member that is also in the selectable list
    // may be passed to f twice, so f should be a plain test.
    for (int32_t i = 1; i <= 10; i++)
        if (const Bicho* b = GetBichoComando(i); b && f(b)) return true;
    if (!g_Mundo) return false;
    const ListaEnlazada<Bicho*>& sele = g_Mundo->categorias[0].miembros;
    for (NodoLista* n = sele.GetPrimerNodo(); n; n = sele.GetSiguiente(n)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n);
        if (b && (b->flagsA & kFlagComandable) && f(b)) return true;
    }
    return false;
}

// The passage in use of one kind: its point and angle value.
struct Paso {
    PosGuardada punto;
    uint32_t valor = 0;
};

// Looks at the other entity from the point of the passage in use.
void DesdePaso(Bicho* b, Bicho* otro, const Paso& p) {
    // The other entity is checked first, so that a call without one does not alter the panel's
    // selection.
    if (!otro || !PuedeVerseEnVisor(b)) return;
    float objetivo[3];
    Punto(PosDe(otro), objetivo);
    // When the passage's angle is exactly half a turn from the other entity's, the camera's
    // heading is kept; any other difference is added to it. With a passage at 90 degrees, the
    // camera at 30 and the entity at 270, the sum is -330, which wraps to 30.
    const uint32_t a1 = p.valor + GetAnguloCamara() - kMediaVuelta - otro->angulo;
    EnfocaVista(objetivo, PosDe(p.punto), a1, p.valor, otro, false, true, false, 0);
}

// Looks at the entity where the main viewer shows its scenario, else at its passage's point.
void HaciaPaso(Bicho* b, Bicho* otro, const Paso& p) {
    if (!otro || !PuedeVerseEnVisor(b)) return;
    const PosMundo pos = PosDe(b);
    if (IsBichoEnEscenarioVisor(b)) {
        float objetivo[3];
        Punto(pos, objetivo);
        EnfocaVista(objetivo, pos, GetAnguloCamara(), otro->angulo, otro, false, true, false, 0);
        return;
    }
    const float objetivo[3] = {p.punto.pos[0], p.punto.pos[1], p.punto.pos[2]};
    // The rotation runs the opposite way to DesdePaso: the other entity's angle is added and the
    // passage's subtracted. The eye stays at the entity's own position.
    const uint32_t a1 = GetAnguloCamara() + otro->angulo - kMediaVuelta - p.valor;
    EnfocaVista(objetivo, pos, a1, otro->angulo, nullptr, false, true, false, 0);
}

Paso PasoVentana(const Bicho* b) { return {b->GetPosVentana(), b->GetValorVentana2()}; }
Paso PasoPuerta(const Bicho* b) { return {b->GetPuntoPuerta(), b->GetValorPuerta2()}; }
Paso PasoEscala(const Bicho* b) { return {b->GetPuntoEscala(), b->GetValorEscala()}; }
Paso PasoAcceso(const Bicho* b) { return {b->GetPuntoAcceso(), b->GetAnguloAcceso()}; }
Paso PasoAccesoEscala(const Bicho* b) { return {b->GetPuntoAccesoEscala(), b->GetValorAccesoEscala()}; }

} // namespace

bool HayAliadoEnEscenario(int32_t indice) {
    // Compares the entity's own scenario index; a parent or child scenario does not count.
    return AlgunComando([indice](const Bicho* b) { return b->escenario == indice; });
}

bool HayComandoEnAccesoEscenario(int32_t indice) {
    // Only the passages in use count: an empty getter answers scenario 0.
    return AlgunComando([indice](const Bicho* b) {
        return (b->ventana && b->GetValorVentana() == indice) || (b->puerta && b->GetValorPuerta() == indice) ||
               (b->escala && b->GetEscenarioEscala() == indice) ||
               (b->accesoEscala && b->GetEscenarioAccesoEscala() == indice);
    });
}

void EnfocaBichoReferencia(Bicho* b, const float objetivo[3], uint32_t angulo) {
    if (!PuedeVerseEnVisor(b)) return;
    // An entity inside a host is viewed from the host's position, while the heading passed on
    // below is still its own.
    const PosMundo ojo = PosDe(b->dentroDe ? b->dentroDe : b);
    uint32_t a1 = GetAnguloCamara();
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    // The given angle is turned by the difference between the transfer's two ends: from 90 to 180
    // degrees, an angle of 30 becomes 120. Without a manager, a reference or a transfer, the
    // camera's angle stays and the given one is ignored.
    if (const AutoTransfer* t = g && b->referencia ? g->FindAutoTransfer(b->referencia->poligono) : nullptr)
        a1 = t->anguloDestino + angulo - t->anguloOrigen;
    EnfocaVista(objetivo, ojo, a1, b->angulo, nullptr, false, true, false, 0);
}

void EnfocaBichoDesde(Bicho* b, Bicho* otro, bool comprueba) {
    if (!b || !otro) return;
    PosMundo ojo = PosDe(otro);
    uint32_t v = b->angulo, anguloDirecto = 0;
    bool directo = false;
    // Despite its name, ojo becomes the target below; the eye passed to EnfocaVista is the
    // entity's own position in every case.
    if (comprueba && !GetEscenarioSubjetiva(GetEscenarioPadrePoligono(b->poligono))) {
        ojo = PosDe(b);
    } else if (otro->tipo == TPB_VENTANA) {
        GetAnguloVista(&v, otro);
        if (const auto* d = dynamic_cast<const DatosVentana*>(otro->datosTipo); d && d->tieneMejorAngulo)
            anguloDirecto = d->mejorAngulo;
    } else if (otro->tipo == TPB_PUERTA) {
        GetAnguloVista2(&v, otro);
        // A door with a best angle asks for the direct view, which EnfocaVista uses untested when
        // mirando is set.
        if (const auto* d = dynamic_cast<const DatosPuerta*>(otro->datosTipo); d && d->tieneMejorAngulo)
            anguloDirecto = d->mejorAngulo, directo = true;
    } else if (otro->tipo == TPB_ACCESOESCALA) {
        // This half turn cancels the one subtracted below, so for a ladder access the heading
        // turns by the plain difference between the two entities' angles.
        v = kMediaVuelta + b->angulo;
    }
    const uint32_t a1 = v + GetAnguloCamara() - kMediaVuelta - otro->angulo;
    if (!PuedeVerseEnVisor(b)) return;
    float objetivo[3];
    Punto(ojo, objetivo);
    const Visor* visor = GetVisorPrincipalJuego();
    // Without the check, the target is looked at only if the viewer already sees it; otherwise the
    // view opens at the entity.
    const bool mirando = comprueba || (visor && visor->IsPuntoVisible(objetivo));
    // The arc check is off, so EnfocaVista ends without trying the passage or searching the
    // placements.
    EnfocaVista(objetivo, PosDe(b), a1, b->angulo, otro, mirando, false, directo, anguloDirecto);
}

void EnfocaDesdeVentana(Bicho* b, Bicho* otro) {
    // The passage is read from b before DesdePaso runs its own checks, so b has to be tested here;
    // the same holds for the functions below.
    if (b) DesdePaso(b, otro, PasoVentana(b));
}
void EnfocaDesdePuerta(Bicho* b, Bicho* otro) {
    if (b) DesdePaso(b, otro, PasoPuerta(b));
}
void EnfocaDesdeEscala(Bicho* b, Bicho* otro) {
    if (b) DesdePaso(b, otro, PasoEscala(b));
}
void EnfocaDesdeAcceso(Bicho* b, Bicho* otro) {
    if (b) DesdePaso(b, otro, PasoAcceso(b));
}
void EnfocaDesdeAccesoEscala(Bicho* b, Bicho* otro) {
    if (b) DesdePaso(b, otro, PasoAccesoEscala(b));
}

void EnfocaAccesoPos(Bicho* b, Bicho* otro) {
    if (b) HaciaPaso(b, otro, PasoVentana(b));
}
void EnfocaBichoVar(Bicho* b, Bicho* otro) {
    if (b) HaciaPaso(b, otro, PasoVentana(b));
}
void EnfocaBichoEscala(Bicho* b, Bicho* otro) {
    if (b) HaciaPaso(b, otro, PasoEscala(b));
}
void EnfocaBichoAcceso(Bicho* b, Bicho* otro) {
    if (b) HaciaPaso(b, otro, PasoAcceso(b));
}
void EnfocaBichoAccesoEscala(Bicho* b, Bicho* otro) {
    if (b) HaciaPaso(b, otro, PasoAccesoEscala(b));
}
