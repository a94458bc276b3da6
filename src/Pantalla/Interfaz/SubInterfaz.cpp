// The panel base.
#include "Pantalla/Interfaz/SubInterfaz.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/EnfoqueVista/EnfoqueVista.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

// Holds the behaviour panels share: start-up state, the saved block, questions passed on to the
// current action, and the view's follow of a character between scenarios. Init has to clear before
// it copies, since ResetEstado wipes the name; a long name is cut to fit its buffer. The action
// questions go through the virtual GetAccion and GetBicho, so a derived panel changes the answers
// by overriding those, and a panel with no action answers false. SigueEscenario works on a follow
// record that the caller keeps between calls.
int SubInterfaz::Init(uint32_t i, const char* n) {
    ResetEstado();
    if (n) std::snprintf(nombre, sizeof nombre, "%s", n);
    indice = i;
    puesto = 1;
    return 0;
}

// The page is identified by indice, so Init or a load must have set it before elements are
// registered.
int SubInterfaz::RegistraElemento(int32_t dueno, int32_t idElemento) {
    return gestor ? gestor->RegistraElemento(int32_t(indice), dueno, idElemento) : 0;
}

// The order batch, the interface pointer and the last cursor also survive, so a panel stays
// connected through a load.
void SubInterfaz::ResetEstado() {
    std::memset(nombre, 0, sizeof nombre);
    armado = 0;
    visible = teclado = controlB = modoA = modoB = visto = 0;
}

ElementoPanel ElementoPanel::Boton(int32_t id, bool disp, int32_t num, bool rojo, bool marc, bool gr) {
    ElementoPanel e;
    e.idElemento = id;
    e.disponible = disp;
    e.numero = num;
    e.numeroRojo = rojo;
    e.marcado = marc;
    e.gris = gr;
    return e;
}

ElementoPanel ElementoPanel::Barras(uint8_t crist, const int32_t v[3], const uint8_t m[3]) {
    ElementoPanel e;
    e.idElemento = kTriBarras;
    e.disponible = 1;
    e.cristal = crist;
    for (int i = 0; i < 3; ++i) {
        e.valores[i] = v[i];
        e.mostradas[i] = m[i];
        // Bars larger than this one, and equal ones before it, are drawn first.
        int32_t antes = 0;
        // Breaking ties by index gives each bar its own place from 0 to 2. Values 50, 80, 50 give
        // positions 1, 0, 2.
        for (int j = 0; j < 3; ++j)
            if (v[j] > v[i] || (v[j] == v[i] && j < i)) ++antes;
        e.posiciones[i] = antes;
    }
    return e;
}

ElementoPanel ElementoPanel::BarraVida(int32_t vida, int32_t maxima) {
    ElementoPanel e;
    e.idElemento = kBarraVida;
    e.disponible = 1;
    // The product is taken in 64 bits because vida * 100 could overflow 32. The percentage is cut,
    // not rounded: 45 of 60 gives 75, 1 of 300 gives 0. A maximum of zero or less gives 0 and
    // avoids the division.
    e.relleno = maxima > 0 ? int32_t(int64_t(vida) * 100 / maxima) : 0;
    return e;
}

void ApagaDestellosBichos(const GestorInterfaz* gestor) {
    if (g_Mundo) {
        const ListaEnlazada<Bicho*>& miembros = g_Mundo->bichos.miembros;
        for (NodoLista* m = miembros.GetPrimerNodo(); m; m = miembros.GetSiguiente(m))
            if (Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) b->ClearFlashGrafico();
    }
    // Tested only after the world pass, so a null interface still gets the world's entities
    // cleared.
    if (!gestor) return;
    for (const auto& e : gestor->elementos)
        if (auto* p = dynamic_cast<const PanelMochila*>(e.get()))
            if (Bicho* b = p->GetBicho()) b->ClearFlashGrafico();
}

int SubInterfaz::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, puesto);
    // A panel that is not set is stored as this single byte, and loading one leaves the remaining
    // fields as they were.
    if (s->HayError() || !puesto) return s->HayError() ? 1 : 0;
    s->Serializa(grabar, nombre, sizeof nombre);
    // A loaded name may fill the whole buffer, so the end is forced before anyone reads it as a
    // string.
    nombre[sizeof nombre - 1] = 0;
    s->SerializaInt32(grabar, armado);
    s->SerializaUint8(grabar, visible);
    // Written as zeros and dropped on load. They hold the block to its fixed size, which
    // kBytesBloqueComun also states: 1 + 40 + 14 + 1 = 56.
    uint8_t reservado[3] = {};
    s->Serializa(grabar, reservado, sizeof reservado);
    s->SerializaUint32(grabar, indice);
    s->SerializaUint8(grabar, teclado);
    s->SerializaUint8(grabar, controlB);
    s->SerializaUint8(grabar, visto);
    return s->HayError() ? 1 : 0;
}

void SubInterfaz::OnMueve(const MensajeRaton& m) {
    AccionInterfaz* a = GetAccion();
    if (!a) return;
    a->OnMueve(m, GetBicho());
    // The action hears of the move first, so its cursor can reflect it. Without a pointer record
    // the previous cursor stays.
    if (m.info) cursorAccion = a->GetCursor(*m.info, GetBicho());
}

bool SubInterfaz::IsAplicable(const Bicho* b) const {
    const AccionInterfaz* a = GetAccion();
    return a && a->IsAplicable(b, GetBicho());
}

bool SubInterfaz::AceptaClicEnAliado() const {
    const AccionInterfaz* a = GetAccion();
    return a && a->AceptaClicEnAliado();
}

bool SubInterfaz::TestObjetivo(const AreaFachada* area) const {
    const AccionInterfaz* a = GetAccion();
    return a && a->TestObjetivo(area, GetBicho());
}

bool SubInterfaz::PreguntaAccionB() const {
    const AccionInterfaz* a = GetAccion();
    return a && a->PreguntaB();
}

// Scenario follow.

namespace {

bool EscenarioSeguible(int32_t i) { return g_Mundo && i >= 0 && i < g_Mundo->GetNumEscenarios(); }

// Gives -1 without a main viewer, which matches no valid scenario and so keeps the view from
// moving.
int32_t EscenarioVisorSeguimiento() {
    const Visor* v = GetVisorPrincipalJuego();
    return v ? v->escenario : -1;
}

enum class ViaCambio { kNinguna, kAscensor, kPaso, kPasaje };

} // namespace

void SubInterfaz::MarcaEscenarioPanel(int32_t escenario) const {
    GestorInterfaz* gi = gestor ? gestor : g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (gi) gi->MarcaEscenario(escenario);
}

// Compares the character's scenario s with the followed one f and the viewer's v. Movement marks
// are settled first and return early; otherwise the route of the change is worked out and the view
// moves only if that route agrees with what it was showing.
void SubInterfaz::SigueEscenario(Bicho* b, EstadoSeguimiento& e, const ReglasSeguimiento& r) {
    if (!b) return;
    const int32_t s = b->escenario, f = e.escenario;
    if (s == f) return;
    const int32_t v = EscenarioVisorSeguimiento();
    if (r.marcas && (b->marcaMovimientoA || b->marcaMovimientoB)) {
        if (e.armado && EscenarioSeguible(s) && EscenarioSeguible(f)) {
            // Only a view still on the old scenario is taken along; one already elsewhere is left
            // there.
            if (v != s && v == f) {
                if (b->marcaMovimientoA) {
                    // Fallen into water: the view goes there a moment later.
                    e.retardado = 1;
                    // Only the request is recorded here: the countdown starts at 27 and the focus
                    // itself is left to whoever holds the record.
                    e.cuenta = kTicksRetardo;
                    e.escenarioRetardo = s;
                    b->marcaMovimientoA = 0;
                } else {
                    EnfocaBichoPos(b, b->pos);
                    if (r.destella) Destella();
                    MarcaEscenarioPanel(s);
                    b->marcaMovimientoB = 0;
                }
            }
        } else if (v == s) {
            e.armado = 1;
        }
        // Stored even when the view stayed put, so the same change is not handled twice.
        e.escenario = s;
        return;
    }
    // How it came: the destination and the origin of the change.
    int32_t destino = -1, origen = -1;
    ViaCambio via = ViaCambio::kNinguna;
    Bicho* paso = b->referencia ? b->referencia->bicho : nullptr;
    Bicho* ascensor = b->dentroDe;
    // The lift is tested before doors and passages, so it wins when the character also has a
    // reference.
    if (ascensor && ascensor->tipo == FindTipoBichoNombre("TPB_ASCENSOR_INTERESCENARIOS")) {
        destino = s, origen = f;
        via = ViaCambio::kAscensor;
        if (r.ascensorArma) e.armado = 1;
    } else if (paso && (paso->tipo == TPB_PUERTA || paso->tipo == TPB_VENTANA)) {
        origen = paso->escenario;
        // If the data is neither a door's nor a window's, destino stays -1 and the validity check
        // below stops the move.
        if (const auto* d = dynamic_cast<const DatosPuerta*>(paso->datosTipo))
            destino = d->escenario;
        else if (const auto* w = dynamic_cast<const DatosVentana*>(paso->datosTipo))
            destino = w->escenario;
        via = ViaCambio::kPaso;
    } else if (const PoligonoSuelo* p = b->referencia ? b->referencia->poligono : nullptr) {
        const GestorAutoTransfers* g =
            g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
        if (const AutoTransfer* t = g ? g->FindAutoTransfer(p) : nullptr) destino = t->escenario;
        const int32_t sector = p->GetSector() ? p->GetSector()->GetIndice() : -1;
        // The polygon's sector index serves as the scenario number, but only when it is in range.
        origen = EscenarioSeguible(sector) ? sector : -1;
        via = ViaCambio::kPasaje;
    }
    if (r.destella && GetEscenarioPadre(s) != GetEscenarioPadre(f)) Destella();
    const bool valido = e.armado && EscenarioSeguible(destino) && EscenarioSeguible(origen);
    if (valido) {
        // Example: a door leads from 3 to 5 and the character is now in 5. A viewer on 3 follows;
        // a viewer on 4 or already on 5 does not move.
        if (destino == s && s != v && origen == v) {
            switch (via) {
                case ViaCambio::kAscensor: {
                    const PosMundo pos{ascensor->pos[0], ascensor->pos[1], ascensor->pos[2], ascensor->poligono};
                    EnfocaPosicion(ascensor->pos, pos, ascensor->angulo);
                    MarcaEscenarioPanel(destino);
                    break;
                }
                case ViaCambio::kPaso:
                    EnfocaBichoDesde(b, paso, false);
                    // The viewer is read again after the focus call, and the new scenario is
                    // marked only if the view is no longer on the followed one.
                    if (EscenarioVisorSeguimiento() != f) MarcaEscenarioPanel(destino);
                    break;
                case ViaCambio::kPasaje:
                    EnfocaBichoReferencia(b, b->pos, GetAnguloCamara());
                    MarcaEscenarioPanel(destino);
                    break;
                case ViaCambio::kNinguna: break;
            }
        }
    } else if (s == v) {
        // The view already shows the character, so the next change can be followed.
        e.armado = 1;
    }
    // Under the own-scenario rule a change that fails the check leaves the record alone, so the
    // next call examines it again.
    if (!r.escenarioPropio)
        e.escenario = GetEscenarioPadre(s);
    else if (valido)
        e.escenario = s;
}
