// The class names of the application states and the menu screens.
#include "Main/ClasesMenus.h"

#include "Main/EstadoConVentanas.h"
#include "Main/GestorAplicacion.h"
#include "Menus/PantallaCampana.h"
#include "Menus/PantallaResultados.h"
#include "Menus/PantallaSesiones.h"
#include "Pantalla/SupraInterfaz/Coleccionario.h"
#include "Plataforma/Entrada.h"
#include "Pantalla/SupraInterfaz/PaginasManual.h"
#include "Pantalla/SupraInterfaz/VentanaManual.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace {

// Gives the application states and menu screens the names the headless switches use, and reports
// what the menus show at the moment. GetNombreEstado and IsClaseMenus read the fixed tables, while
// GetNombreClaseVentana asks the runtime type of a window. ObservaMenus joins them: it takes the
// state number and state object from the manager, follows the state's window tree to its root, and
// adds fields that depend on which screen that root is. Each table entry must spell its class
// exactly, and the state table must stay in the order of the ESTADO_ numbers, with a null at 0.
const char* const kNombresEstados[NUM_ESTADOS + 1] = {
    nullptr,
    "EstadoJuego",
    "EstadoJuegoRed",
    "EstadoMenuPrincipal",
    "EstadoMenuJuego",
    "EstadoMenuJuegoRed",
    "EstadoPantallaPrueba",
    "EstadoInventario",
    "EstadoInventarioRed",
    "EstadoFinMision",
    "EstadoBriefing",
    "EstadoBriefingRed",
    "EstadoTutorial",
    "EstadoPausa",
    "EstadoInterludio",
    "EstadoManual",
    "EstadoManualRed",
    "EstadoAyuda",
    "EstadoImagen",
    "EstadoColeccionario",
};

// The screens the menu states and the mission-end state show.
const char* const kNombresPantallas[] = {
    "MenuConfTeclado",        "PantallaCampana",         "PantallaCargarPartida",  "PantallaColeccionario",
    "PantallaConexion",       "PantallaCreditos",        "PantallaDificultad",     "PantallaEsperaServidor",
    "PantallaFinMision",      "PantallaFondo",           "PantallaGrabarPartida",  "PantallaInGame",
    "PantallaInGameRed",      "PantallaJugadores",       "PantallaJugadoresRed",   "PantallaLobbyRed",
    "PantallaMisionCompleta", "PantallaMisionFracasada", "PantallaMisiones",       "PantallaMisionesRed",
    "PantallaOpciones",       "PantallaOpcionesJuego",   "PantallaOpcionesSonido", "PantallaOpcionesVideo",
    "PantallaPartidaRed",     "PantallaPrincipal",       "PantallaPuntos",         "PantallaSesiones",
    "PantallaTutorial",       "PantallaTutoriales",      "PantallaVerPuntos",      "PantallaVersus",
    "PantallaVideo",
};

} // namespace

// The range check keeps the index inside the table: 19 gives "EstadoColeccionario", while 0 and 20
// give null.
const char* GetNombreEstado(int32_t n) { return n >= 1 && n <= NUM_ESTADOS ? kNombresEstados[n] : nullptr; }

std::string GetNombreClaseVentana(const V_Ventana* w) {
    if (!w) return {};
    // Dereferencing a polymorphic object makes typeid report its most derived class, not
    // V_Ventana.
    const char* interno = typeid(*w).name();
    int estado = 0;
    // Given no buffer, the call allocates the text with malloc, so it is copied into r and then
    // released with free. If it fails, the raw type name is returned instead, and free accepts the
    // null.
    char* legible = abi::__cxa_demangle(interno, nullptr, nullptr, &estado);
    std::string r = estado == 0 && legible ? legible : interno;
    std::free(legible);
    return r;
}

bool IsClaseMenus(const std::string& nombre) {
    // Starts at 1 because entry 0 is null, and comparing a std::string with a null pointer is
    // undefined.
    for (int32_t i = 1; i <= NUM_ESTADOS; ++i)
        if (nombre == kNombresEstados[i]) return true;
    for (const char* p : kNombresPantallas)
        if (nombre == p) return true;
    return false;
}

ObservacionMenus ObservaMenus(GestorAplicacion& aplicacion) {
    ObservacionMenus o;
    const char* estado = GetNombreEstado(aplicacion.GetNumEstadoActual());
    // A std::string cannot be assigned a null pointer, so a state number without a name becomes
    // empty text.
    o.estado = estado ? estado : "";
    // The cast gives null for a state that has no windows, and pantalla then keeps its initial
    // value.
    if (const auto* e = dynamic_cast<const EstadoConVentanas*>(aplicacion.GetEstadoActual()); e && e->gestor)
        o.pantalla = GetNombreClaseVentana(e->gestor->GetRaiz());
    o.jugadores = aplicacion.partidaRed.GetNumJugadores();
    // Counts players, not characters: assignments of 2, 0 and 1 add 2.
    for (const JugadorRed& j : aplicacion.partidaRed.Jugadores) o.escogidos += j.PersonajesAsignados > 0 ? 1 : 0;
    o.chat = aplicacion.partidaRed.NumChat;
    const int32_t numEstado = aplicacion.GetNumEstadoActual();
    if ((numEstado == ESTADO_MANUAL || numEstado == ESTADO_MANUAL_RED) && g_VentanaManual) {
        const PaginaManual* p = g_VentanaManual->GetPaginaActual();
        // The dash tells an open manual with no page, or with a nameless one, from no manual at
        // all.
        o.manual = p && !p->nombre.empty() ? p->nombre : "-";
    }
    if (const auto* e = dynamic_cast<const EstadoConVentanas*>(aplicacion.GetEstadoActual()); e && e->gestor)
        if (const auto* s = dynamic_cast<const PantallaSesiones*>(e->gestor->GetRaiz()); s && s->lista)
            o.sesiones = s->lista->GetNumItems();
    if (const auto* e = dynamic_cast<const EstadoConVentanas*>(aplicacion.GetEstadoActual()); e && e->gestor) {
        if (const auto* c = dynamic_cast<const PantallaCampana*>(e->gestor->GetRaiz())) o.rango = c->rangoDibujado;
        if (const auto* p = dynamic_cast<const PantallaPuntos*>(e->gestor->GetRaiz())) {
            o.ascenso = p->ascensoDibujado;
            // The mode comes first and the marks follow, separated by blanks: mode 2 with marks 5
            // and 7 gives "2 5 7".
            if (p->modo != PantallaPuntos::MODO_NADA) {
                o.puntos = std::to_string(p->modo);
                for (int32_t n : p->notas) o.puntos += " " + std::to_string(n);
            }
        }
        // A negative count of drawn pieces is not reported, but zero is: page 3 with none drawn
        // gives "3 0".
        if (dynamic_cast<const PantallaColeccionario*>(e->gestor->GetRaiz()) && g_Coleccionario &&
            g_Coleccionario->HasTrozos() && g_Coleccionario->trozosDibujados >= 0)
            o.coleccion =
                std::to_string(g_Coleccionario->paginaActual) + " " + std::to_string(g_Coleccionario->trozosDibujados);
    }
    // The field is filled only when the platform reports a rectangle, in the order x, y, width,
    // height.
    int32_t x = 0, y = 0, ancho = 0, alto = 0;
    if (PlataformaRectanguloIme(x, y, ancho, alto))
        o.ime = std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(ancho) + " " + std::to_string(alto);
    return o;
}
