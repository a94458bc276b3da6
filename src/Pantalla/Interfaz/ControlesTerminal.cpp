// The simple kinds of items-panel control.
#include "Pantalla/Interfaz/ControlesTerminal.h"

#include "Pantalla/Interfaz/ControlGestorCaras.h"
#include "Pantalla/Interfaz/ControlMulti.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanaMapa.h"
#include "Pantalla/Interfaz/VentanasTerminal.h"
#include "utils/MacrosMsb.h"

#include <algorithm>
#include <cstring>

namespace {

// Carries panel element records and notifications into what the items-panel controls show.
// CreaControlTerminal picks the class for a kind word, and the CreaVentana of that class makes its
// window. The AplicaEstado overrides drop a record meant for another element, keep its values in
// the control, copy them to the window if there is one, and set the availability last. Gauge fills
// are held between 0 and 100 on the way. Window pointers are cast without a run-time check, so
// ventana must hold the type that CreaVentana of the same class makes.
int32_t Porcentaje(int32_t v) { return std::clamp(v, 0, 100); }

} // namespace

std::unique_ptr<VentanaTerminal> ControlContador::CreaVentana() { return std::make_unique<VentanaContador>(); }

std::unique_ptr<VentanaTerminal> ControlCaraSeleccionada::CreaVentana() {
    return std::make_unique<VentanaCaraSeleccionada>();
}

std::unique_ptr<VentanaTerminal> ControlTriBarra::CreaVentana() { return std::make_unique<VentanaTriBarra>(); }

std::unique_ptr<VentanaTerminal> ControlBarra::CreaVentana() { return std::make_unique<VentanaBarra>(); }

std::unique_ptr<VentanaTerminal> ControlLibreta::CreaVentana() { return std::make_unique<VentanaMapa>(); }

std::unique_ptr<VentanaTerminal> ControlCara::CreaVentana() { return std::make_unique<VentanaCara>(); }

std::unique_ptr<VentanaTerminal> ControlStatic::CreaVentana() { return std::make_unique<VentanaStatic>(); }

std::unique_ptr<VentanaTerminal> ControlBoton::CreaVentana() { return std::make_unique<VentanaBoton>(); }

// Null while the control has no window, so callers test the result. The cast is valid because
// CreaVentana of this class makes a VentanaBoton; changing one means changing the other.
VentanaBoton* ControlBoton::GetVentanaBoton() const { return static_cast<VentanaBoton*>(ventana.get()); }

void ControlContador::AplicaEstado(const ElementoPanel& e) {
    if (e.idElemento != idElemento) return;
    estado.minutos = e.minutos;
    estado.segundos = e.segundos;
    estado.decimas = e.decimas;
    estado.tresPartes = e.tresPartes;
    // The control's copy above is written even without a window; this second copy reaches a window
    // that already exists.
    if (auto* v = static_cast<VentanaContador*>(ventana.get())) {
        v->minutos = e.minutos;
        v->segundos = e.segundos;
        v->decimas = e.decimas;
        v->tresPartes = e.tresPartes;
    }
    SetDisponible(e.disponible != 0);
}

// Keeps the whole request and counts it before looking for the window, so a request that arrives
// without one still shows in peticion and peticiones. Other events and null data change nothing,
// not even the availability.
void ControlCaraSeleccionada::Notifica(int32_t evento, const int32_t* datos) {
    if (evento != kEventoCara || !datos) return;
    // The size comes from peticion, so datos must point to at least 8 readable 32-bit words (32
    // bytes).
    std::memcpy(peticion, datos, sizeof peticion);
    ++peticiones;
    // Words: key, sequence, carried byte and word, interrupt, follow-up sequence, its byte and word.
    if (auto* v = static_cast<VentanaCaraSeleccionada*>(ventana.get())) {
        const int32_t* p = peticion;
        // Word 5 selects the call: -1 asks for the sequence in word 1 alone and leaves words 6 and
        // 7 unused, while another value, 0 included, passes words 5 to 7 as the follow-up. Words
        // 2, 4 and 6 are cut to a byte, so 256 would arrive as 0.
        if (p[5] != -1)
            v->animacion.PideConSiguiente(p[0], p[1], uint8_t(p[2]), p[3], uint8_t(p[4]), p[5], uint8_t(p[6]), p[7]);
        else
            v->animacion.Pide(p[0], p[1], uint8_t(p[2]), p[3], uint8_t(p[4]), 0);
    }
    SetDisponible(true);
}

void ControlTriBarra::AplicaEstado(const ElementoPanel& e) {
    if (e.idElemento != idElemento) return;
    estado.cristal = e.cristal;
    for (int i = 0; i < 3; ++i) {
        // Just the fill values are clamped: 130 is kept as 100 and -5 as 0. Positions and shown
        // flags pass through unchanged.
        estado.valores[i] = Porcentaje(e.valores[i]);
        estado.posiciones[i] = e.posiciones[i];
        estado.mostradas[i] = e.mostradas[i];
    }
    if (auto* v = static_cast<VentanaTriBarra*>(ventana.get())) {
        v->cristal = e.cristal;
        v->idUltimo = e.idElemento;
        for (int i = 0; i < 3; ++i) {
            // Taken from estado and not from the record, so the window receives the clamped value.
            v->porcentajes[i] = estado.valores[i];
            v->posiciones[i] = e.posiciones[i];
            v->mostradas[i] = e.mostradas[i];
        }
    }
    SetDisponible(e.disponible != 0);
}

void ControlBarra::AplicaEstado(const ElementoPanel& e) {
    if (e.idElemento != idElemento) return;
    estado.relleno = Porcentaje(e.relleno);
    if (auto* v = static_cast<VentanaBarra*>(ventana.get())) {
        // The clamped fill again; copying e.relleno here would let a value outside 0 to 100 reach
        // the window.
        v->porcentaje = estado.relleno;
        v->idUltimo = e.idElemento;
    }
    SetDisponible(e.disponible != 0);
}

// Fails with 1 when the control has no button information; the attributes node is not read.
int ControlCara::InitTipo(const NodoMsb*) { return GetInfoBoton() ? 0 : 1; }

void ControlCara::AplicaEstado(const ElementoPanel& e) {
    if (e.idElemento != idElemento) return;
    estado.vida = e.vida;
    estado.seleccionada = e.seleccionada;
    estado.estadoNormal = e.estadoNormal;
    estado.tipoPersonaje = e.tipoPersonaje;
    estado.variante = e.variante;
    if (auto* v = static_cast<VentanaCara*>(ventana.get())) {
        v->vida = e.vida;
        v->seleccionada = e.seleccionada;
        v->estadoNormal = e.estadoNormal;
        v->tipoPersonaje = e.tipoPersonaje;
        v->variante = e.variante;
    }
    SetDisponible(e.disponible != 0);
}

int ControlBoton::InitTipo(const NodoMsb*) { return GetInfoBoton() ? 0 : 1; }

// Applies the record in two steps: the control settles its own frame set and key letter first,
// then the window copies those results, so the window block has to stay after them.
void ControlBoton::AplicaEstado(const ElementoPanel& e) {
    if (e.idElemento != idElemento) return;
    marcado = e.marcado;
    const InfoBoton* info = GetInfoBoton();
    // A frame set outside the button's list is ignored and the previous one stays. With 3 sets, 0
    // to 2 are taken, while 3 or -1 leave juegoFrames as it was; without button information it
    // does not change either.
    if (info && e.juegoFrames >= 0 && e.juegoFrames < int32_t(info->frames.size())) juegoFrames = e.juegoFrames;
    estado.numero = e.numero;
    estado.numeroRojo = e.numeroRojo;
    estado.gris = gris = e.gris;
    // Groups 3 and 5 carry their action as the key letter, and other groups get kSinAccion. It is
    // worked out on each accepted record, so a change of grupo or accion shows at the next one.
    letraTecla = uint8_t(grupo == 3 || grupo == 5 ? accion : kSinAccion);
    if (VentanaBoton* v = GetVentanaBoton()) {
        // Uses the checked juegoFrames; e.juegoFrames may be out of range here.
        v->juegoActual = juegoFrames;
        v->numero = e.numero;
        v->numeroRojo = e.numeroRojo;
        v->marcado = e.marcado;
        v->SetGris(e.gris != 0);
        v->accion = letraTecla;
        v->idUltimo = e.idElemento;
    }
    SetDisponible(e.disponible != 0);
}

// The control is allocated with new and handed over as a raw pointer, so the caller owns it. A new
// kind needs its own line here, or its word yields null.
ControlTerminal* CreaControlTerminal(const char* tipo) {
    if (!tipo) return nullptr;
    // This kind has no class of its own and uses the ControlTerminal base directly.
    if (IgualesSinMayusculas(tipo, "TECLA")) return new ControlTerminal;
    if (IgualesSinMayusculas(tipo, "CONTADOR")) return new ControlContador;
    if (IgualesSinMayusculas(tipo, "CARASELECCIONADA")) return new ControlCaraSeleccionada;
    if (IgualesSinMayusculas(tipo, "TRIBARRA")) return new ControlTriBarra;
    if (IgualesSinMayusculas(tipo, "BARRA")) return new ControlBarra;
    if (IgualesSinMayusculas(tipo, "LIBRETA")) return new ControlLibreta;
    if (IgualesSinMayusculas(tipo, "GESTORCARAS")) return new ControlGestorCaras;
    if (IgualesSinMayusculas(tipo, "CARA")) return new ControlCara;
    if (IgualesSinMayusculas(tipo, "STATIC")) return new ControlStatic;
    if (IgualesSinMayusculas(tipo, "BOTON")) return new ControlBoton;
    if (IgualesSinMayusculas(tipo, "MULTI")) return new ControlMulti;
    return nullptr;
}
