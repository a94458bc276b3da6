// The headless test switches around the world tick.
#include "Desarrollo/PruebasDesarrollo.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/UtilesCompor/Muerte.h"

#include "Desarrollo/ListaDialogos.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporCanionEstatico.h"
#include "Juego/Geometria/LuzDinamica.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Comportamientos/ComporBombilla.h"
#include "Juego/Comportamientos/ComporBombillaMovil.h"
#include "Juego/Comportamientos/ComporCaja.h"
#include "Juego/Comportamientos/ComporConductorAleman.h"
#include "Juego/Comportamientos/ComporConductorPatrullera.h"
#include "Juego/Comportamientos/ComporCopilotoAleman.h"
#include "Juego/Animales/Animal.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Disparo/Disparador.h"
#include "Juego/Comportamientos/ComporLuzAlarma.h"
#include "Juego/Comportamientos/ComporMina.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporTanque.h"
#include "Juego/Comportamientos/ComporPuertaCorrediza.h"
#include "Juego/Comportamientos/ComporPuertaGaraje.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/ComporRampa.h"
#include "Juego/Comportamientos/ComporSenuelo.h"
#include "Juego/Comportamientos/ComporTrampas.h"
#include "Juego/Comportamientos/ComporVehiculo.h"
#include "Juego/ObjetosMundo/Farola.h"
#include "Juego/ObjetosMundo/GestorAtropellos.h"
#include "Juego/ObjetosMundo/PaseBichos.h"
#include "Juego/ObjetosMundo/ZonaPuerta.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Motores/MotorTiburon.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "Juego/Mision/EstadisticasMision.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/InfoJugador.h"
#include "Juego/Mision/LogicaMision.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/Representacion.h"
#include "Juego/Animacion/RepresentacionObjeto.h"
#include "Juego/Animacion/TablaAspectos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "EngineGrafico/GEFondoObjetos.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "EngineGrafico/GEObjetoAnimCache.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorDetectoresExplosion.h"
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/ObjetosMundo/ListaGranadas.h"
#include "Juego/Ordenes/DespachadorOrdenes.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/EntePatrulla.h"
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/TablaEstimulos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Geometria/Cable.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/Interfaz/ElementosItems.h"
#include "Pantalla/Interfaz/FlechaGuia.h"
#include "Pantalla/Interfaz/PanelMochila.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/ControlTerminal.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/Terminal.h"
#include "Pantalla/Interfaz/VentanaTerminal.h"
#include "Pantalla/Interfaz/ControlesInventario.h"
#include "Pantalla/Interfaz/VentanaInventario.h"
#include "Pantalla/Interfaz/VentanaMapa.h"
#include "Pantalla/SupraInterfaz/GestorDrama.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/Visor.h"
#include "EngineGrafico/GEProyeccion.h"
#include "EngineGrafico/GEVista.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Sonido/GestorEventosInput.h"
#include "Sonido/GestorSonidosStream.h"
#include "Sonido/GrabadorInput.h"
#include "Sonido/MapeadorInput.h"
#include "Sonido/ReproductorInput.h"
#include "Juego/Soldados/ComporAlemanScript.h"
#include "Juego/Vehiculos/GestorAnimVehiculo.h"
#include "Juego/Volumenes/AreaValla.h"
#include "Juego/Volumenes/VolumenEspecial.h"
#include "Main/EstadoAplicacion.h"
#include "Main/GestorAplicacion.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Sonido/GestorRaton.h"
#include "Red/ModoJuegoRed.h"
#include "Red/ColaMensajesRed.h"
#include "Red/PartidaRed.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

// A list of four counters as "a,b,c,d".
std::string Cuatro(const int32_t (&v)[4]) {
    // The parameter is a reference to an array of exactly four, so a counter list of another
    // length does not compile here.
    return std::to_string(v[0]) + "," + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
}

// The mission statistics at the end of a run: time, loads, alarms, the counters by casualty index,
// silent takedowns, gagged enemies, the scenarios visited out of the mission's and whether the
// profile had scored the mission before.
std::string LineaEstadisticas(const EstadisticasMision& e) {
    // GetTiempo fills the three parts, which are printed with at least two digits each: 1 hour, 2
    // minutes and 3 seconds give 01:02:03.
    uint32_t h = 0, m = 0, sg = 0;
    e.GetTiempo(h, m, sg);
    char tiempo[40];
    std::snprintf(tiempo, sizeof tiempo, "%02u:%02u:%02u", h, m, sg);
    int32_t visitados = 0;
    // Only entries holding the letter 'S' count as visited; the total written after the slash
    // comes from numEscenarios.
    for (uint8_t c : e.visitados) visitados += c == 'S' ? 1 : 0;
    std::string l = "ESTADISTICAS TIEMPO ";
    l += tiempo;
    l += " TICKS " + std::to_string(e.ticks) + " CARGAS " + std::to_string(e.cargas) + " VECES_VISTO " +
         std::to_string(e.alarmas) + " MUERTES " + Cuatro(e.muertes) + " IMPACTOS_RECIBIDOS " +
         Cuatro(e.impactosRecibidos) + " DANO_RECIBIDO " + Cuatro(e.danoRecibido) + " SIN_DISPARAR " +
         std::to_string(e.bajasSilenciosas) + " AMORDAZADOS " + std::to_string(e.amordazados) + " ESCENARIOS " +
         std::to_string(visitados) + "/" + std::to_string(e.numEscenarios) + " ANTES " +
         std::to_string(e.completadaAntes);
    return l;
}

// The longest result, 0xffffffff, takes ten characters and the terminator, which fits the buffer.
std::string HexPrueba(uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "0x%x", v);
    return b;
}

// to_chars ignores the locale, so the decimal mark is a point on every machine and reports can be
// compared as text. It writes no terminator, hence the string is built up to the returned end. The
// largest float needs 43 characters here, well inside the 64.
std::string RealDos(float v) {
    char b[64];
    const auto [fin, ec] = std::to_chars(b, b + sizeof b, double(v), std::chars_format::fixed, 2);
    return ec == std::errc() ? std::string(b, fin) : "nan";
}

// Falls back to the number when there is no world or the scenario has no name, so the column is
// never empty.
std::string TextoEscenario(int32_t i) {
    const char* n = g_Mundo ? g_Mundo->GetNombreEscenario(i) : nullptr;
    return n && n[0] ? std::string(n) : std::to_string(i);
}

// The state of a lamp, a switched light, a door (its lock first), a decoy, a safe, a ramp or a garage
// door, in one word; empty for other behaviours.
std::string EstadoLuzPuerta(const Compor* c) {
    // The casts are tried from top to bottom and the first that fits gives the answer. A broken
    // lamp is reported as ROTA whatever its switch says.
    if (const auto* l = dynamic_cast<const ComporBombilla*>(c))
        return l->rota ? "ROTA" : l->encendida ? "ENCENDIDA" : "APAGADA";
    if (const auto* l = dynamic_cast<const ComporBombillaMovil*>(c)) return l->encendida ? "ENCENDIDA" : "APAGADA";
    if (const auto* l = dynamic_cast<const ComporLuzAlarma*>(c)) return l->encendida ? "ENCENDIDA" : "APAGADA";
    if (const auto* p = dynamic_cast<const ComporPuertaSector*>(c)) {
        static const char* const kEstados[] = {"ABRIENDO", "CERRANDO", "ABIERTA", "CERRADA", "FORZADA"};
        const int32_t e = p->GetEstado();
        // A state outside the table is written as its number instead of being used as an index.
        // State 3 gives CERRADA, or CERRADA_ATRANCADA when the door is also barred; state 7 would
        // give "7".
        std::string r = e >= 0 && e < int32_t(std::size(kEstados)) ? kEstados[e] : std::to_string(e);
        return p->GetDatos().Atrancada ? r + "_ATRANCADA" : r;
    }
    if (const auto* p = dynamic_cast<const ComporPuerta*>(c)) {
        const DatosPuerta& d = p->GetDatos();
        // The order of these tests is a ranking: several flags may hold together and only the
        // first one is reported. A door that is knocked down reads DERRIBADA whatever its locks
        // say, and open or shut is told only when none of the others applies.
        if (d.derribada) return "DERRIBADA";
        if (d.cerradaMapa) return "CANDADA";
        if (d.cerradaSoplete) return "SOLDADA";
        if (d.forzableAhora) return "CERRADA_CON_LLAVE";
        if (p->IsForzada()) return "FORZADA";
        return p->IsAbierta() ? "ABIERTA" : "CERRADA";
    }
    if (const auto* p = dynamic_cast<const ComporPuertaCorrediza*>(c)) {
        // While the door moves, IsAbierta tells the direction: open while moving is reported as
        // opening, not open while moving as closing.
        if (p->IsMoviendose()) return p->IsAbierta() ? "ABRIENDO" : "CERRANDO";
        return p->IsAbierta() ? "ABIERTA" : "CERRADA";
    }
    if (const auto* d = dynamic_cast<const ComporSenuelo*>(c))
        return d->IsRoto() ? "ROTO" : d->IsSonando() ? "SONANDO" : "CALLADO";
    if (const auto* f = dynamic_cast<const ComporTrampaFoso*>(c)) {
        const DatosTrampaFoso& d = f->datosFoso;
        // Ranked like the door's flags: uncovered hides fallen, and fallen hides armed.
        return d.descubierta ? "DESCUBIERTA" : d.caida ? "CAIDA" : d.armada ? "ARMADA" : "DESARMADA";
    }
    if (const auto* w = dynamic_cast<const ComporTrampaCable*>(c)) {
        // The explosive the wire sets off, when one is loaded on it.
        std::string t = w->datosCable.tendido ? "TENDIDO" : "SIN_TENDER";
        if (const Bicho* e = w->datosCable.explosivo) t += std::string("_") + e->GetNombreToken();
        return t;
    }
    if (const auto* f = dynamic_cast<const ComporCajaFuerte*>(c))
        return f->datosCajaFuerte.abierta ? "ABIERTA" : "CERRADA";
    // Shared by the ramp and the garage door, whose state numbers index the same four words; a
    // number outside them is printed as it is.
    static const char* const kEstadosSubida[] = {"SUBIDA", "BAJADA", "SUBIENDO", "BAJANDO"};
    if (const auto* r = dynamic_cast<const ComporRampa*>(c))
        return r->estado >= 0 && r->estado < int32_t(std::size(kEstadosSubida)) ? kEstadosSubida[r->estado]
                                                                                : std::to_string(r->estado);
    if (const auto* g = dynamic_cast<const ComporPuertaGaraje*>(c)) {
        const int32_t e = g->GetEstado();
        return e >= 0 && e < int32_t(std::size(kEstadosSubida)) ? kEstadosSubida[e] : std::to_string(e);
    }
    // An empty answer makes LineaEstadoBicho write "-" in this column.
    return {};
}

// Null or nameless creatures become "-", so callers can pass pointers unchecked and a line keeps
// its number of columns.
std::string TokenPrueba(const Bicho* b) {
    const char* t = b ? b->GetNombreToken() : nullptr;
    return t && t[0] ? std::string(t) : "-";
}

// The engine states the manager remembers, oldest first, joined by commas.
std::string HistoriaMotor(const GestorEstadosVehiculo& e) {
    std::string t;
    // The history is a ring of ten slots, so the count is held between 1 and 10. With a count of 0
    // a single entry is still written, the one just before posHistoria.
    const int32_t n = e.numHistoria < 1 ? 1 : e.numHistoria > 10 ? 10 : e.numHistoria;
    for (int32_t k = 0; k < n; ++k) {
        // posHistoria is the slot after the newest entry. With posHistoria 3 and five entries the
        // slots read are 8, 9, 0, 1 and 2; adding ten before the second remainder turns the
        // negative results of the first into valid slots.
        const int32_t i = ((e.posHistoria - n + k) % 10 + 10) % 10;
        if (k) t += ',';
        t += std::to_string(e.historia[i]);
    }
    return t;
}

// A skidding vehicle's line: its skid state, how many changes it has had and the last ten states,
// oldest first; empty for a vehicle whose animation manager does not skid.
std::string LineaDerrapeInforme(const Bicho& b) {
    const auto* v = dynamic_cast<const ComporVehiculo*>(b.compor);
    const GestorAnimVehiculo* a = v ? v->anim.get() : nullptr;
    // The manager must exist and be one that skids; other vehicles give no line.
    if (!a || !a->derrape) return {};
    std::string t;
    const int32_t n = a->numHistorialDerrape < 1 ? 1 : a->numHistorialDerrape > 10 ? 10 : a->numHistorialDerrape;
    for (int32_t k = 0; k < n; ++k) {
        // The same ring arithmetic as in HistoriaMotor: start n slots behind the write position
        // and wrap round at ten.
        const int32_t i = ((a->posHistorialDerrape - n + k) % 10 + 10) % 10;
        if (k) t += ',';
        t += std::to_string(a->historialDerrape[i]);
    }
    return "DERRAPE " + TokenPrueba(&b) + " " + std::to_string(a->estadoDerrape) + " " +
           std::to_string(a->totalHistorialDerrape) + " " + t;
}

// A tank's hatch: the lid's value (0 shut, the manager's MAXTAPA negated wide open) and whether it
// is opening (1), closing (2) or still (0); empty for anything else.
std::string LineaTapaInforme(const Bicho& b) {
    const auto* t = dynamic_cast<const ComporTanque*>(b.compor);
    const GestorAnimTanque* a = t ? t->tanque.get() : nullptr;
    if (!a) return {};
    // Opening is tested first, so it wins should both flags be set.
    return "TAPA " + TokenPrueba(&b) + " " + InformeDesarrollo::Real(a->tapa) + " " +
           std::to_string(a->abriendo   ? 1
                          : a->cerrando ? 2
                                        : 0);
}

// A driven vehicle's driver: the animation he plays and its frame, which the steering wheel's turn
// sets; empty for a vehicle without a driver.
std::string LineaConduceInforme(const Bicho& b) {
    // Four things must be there: a vehicle's behaviour, a cabin, a driver in it and an animator on
    // the driver. When one is lacking the creature gives no line.
    if (!dynamic_cast<const ComporVehiculo*>(b.compor) || !b.habitaculo) return {};
    const OcupanteHabitaculo* c = b.habitaculo->GetConductor();
    const Animador* a = c && c->bicho ? c->bicho->animador : nullptr;
    if (!a) return {};
    const char* anim = GetNombreAnimacion(a->GetEstadoActual());
    return "CONDUCE " + TokenPrueba(&b) + " " + TokenPrueba(c->bicho) + " " + (anim ? anim : "-") + " " +
           InformeDesarrollo::Real(a->GetTiempo());
}

// An animator that follows another's (a carried crate or barrel): the leader, its animation and
// the one the follower plays after it; empty for an animator that follows none.
std::string LineaSigueInforme(const Bicho& b) {
    const Animador* a = b.animador;
    const Bicho* l = a ? a->GetLider() : nullptr;
    if (!l) return {};
    // Copes with a leader that has no animator and with an animation that has no name: both are
    // written as "-".
    auto nombre = [](const Animador* x) {
        const char* n = x ? GetNombreAnimacion(x->GetEstadoActual()) : nullptr;
        return std::string(n ? n : "-");
    };
    return "DEPENDIENTE " + TokenPrueba(&b) + " " + TokenPrueba(l) + " " + nombre(l->animador) + " " + nombre(a);
}

// A vehicle's animation set (a destroyed one's wreck once it has changed); empty for anything else.
std::string LineaConjuntoInforme(const Bicho& b) {
    // The set belongs to the animator's representation, so a vehicle without an animator is passed
    // over like a creature that is no vehicle.
    const Representacion* r = b.animador ? b.animador->GetRepresentacion() : nullptr;
    if (!dynamic_cast<const ComporVehiculo*>(b.compor) || !r) return {};
    return "CONJUNTO " + TokenPrueba(&b) + " " + r->GetNombre();
}

Visor* VisorPrincipalPruebas() {
    GestorVisores* g =
        g_SupraInterfaz && g_SupraInterfaz->IsInicializado() ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    Visor* v = g ? g->GetVisorPrincipal() : nullptr;
    // Gives the viewer only when both its view and its control exist, so a caller that gets a
    // non-null pointer can use them without further checks.
    return v && v->vista && v->control ? v : nullptr;
}

// The main viewer's pixel of a world point of its scenario ("escenario" -1: whatever it shows);
// false when the viewer shows another scenario or the point falls outside its picture.
bool PixelVisorPruebas(const float (&punto)[3], int32_t escenario, int32_t& x, int32_t& y) {
    Visor* v = VisorPrincipalPruebas();
    if (!v || (escenario >= 0 && escenario != v->escenario)) return false;
    Vec2 q;
    // Two steps: the view's projection turns the world point into picture coordinates, and the
    // viewer's transformation turns those into pixels counted from the corner of its rectangle.
    v->vista->proyeccion.Proyecta(q, Vec3{punto[0], punto[1], punto[2]});
    const PuntoVentana p = v->GetTransformacionPantalla().Proyecta(q.x, q.y);
    const GERectangulo& r = v->rectVista;
    // Tested relative to the viewer and shifted to the window afterwards. In a view 640 wide
    // placed at x 100, pixel 20 comes out as 120, while pixel 640 is already outside. On failure x
    // and y are left as they were.
    if (p.x < 0 || p.y < 0 || p.x >= r.ancho || p.y >= r.alto) return false;
    x = p.x + r.x;
    y = p.y + r.y;
    return true;
}

// The centre of an items-panel element shown on the screen: the first shown control of that
// element on the global page or the active panel's.
bool PixelElementoPruebas(const std::string& nombre, int32_t& x, int32_t& y) {
    const GestorInterfaz* g = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    const Terminal* t = g ? g->GetTerminal() : nullptr;
    // An id of 0 stands for a name that is not known.
    const int32_t id = GetIdElemento(nombre.c_str());
    if (!t || id == 0) return false;
    for (int32_t pagina = 0; pagina < Terminal::kNumPaginas; ++pagina)
        for (const auto& c : t->GetControles(pagina)) {
            // Passes over controls that are hidden, have no window or have a window without a
            // parent, since a press aimed at them would land on nothing shown.
            if (!c || c->idElemento != id || !c->mostrado || !c->ventana || !c->ventana->padre) continue;
            const GERectangulo& r = c->ventana->rect;
            if (r.ancho <= 0 || r.alto <= 0) continue;
            // Integer halving: a control 21 wide at x 10 has its centre at 20.
            x = r.x + r.ancho / 2;
            y = r.y + r.alto / 2;
            // The first shown match settles the search. If its centre has a negative coordinate
            // the answer is false, and later pages are not tried.
            return x >= 0 && y >= 0;
        }
    return false;
}

// The centre of a shown control of the open inventory window: a button by its window name, a
// character's portrait, a cell of a character's grid.
bool PixelInventarioPruebas(const std::vector<std::string>& linea, int32_t& x, int32_t& y) {
    // Needs the inventory open and at least two words; the first word selects which of the three
    // kinds of control is sought.
    const InventarioIntercambio* v = g_VentanaInventario ? g_VentanaInventario->GetVentana() : nullptr;
    if (!v || !v->IsAbierta() || linea.size() < 2) return false;
    // Shared by buttons and portraits. A window with no parent or no area gives false, as does one
    // whose centre has a negative coordinate.
    auto centro = [&x, &y](const V_Ventana* w) {
        if (!w || !w->padre || w->rect.ancho <= 0 || w->rect.alto <= 0) return false;
        x = w->rect.x + w->rect.ancho / 2;
        y = w->rect.y + w->rect.alto / 2;
        return x >= 0 && y >= 0;
    };
    if (linea[0] == "BOTON") {
        // Button ids count from 1 and the names from 0, so the button with id 3 is matched against
        // nombres[2]. The size test keeps ids beyond the list from indexing it.
        const std::vector<std::string>& nombres = EntradaMenus::GetBotonesInventario();
        for (const BotonInventario* b : v->botones)
            if (b && b->id >= 1 && size_t(b->id) <= nombres.size() && nombres[size_t(b->id) - 1] == linea[1])
                return centro(b);
        return false;
    }
    if (linea[0] == "RETRATO") {
        // A portrait is found by its character's token; one without a character has the token "-".
        for (const RetratoInventario* r : v->retratos)
            if (r && TokenPrueba(r->bicho) == linea[1]) return centro(r);
        return false;
    }
    // Whatever is neither a button nor a portrait is taken as a cell: four words, with the token
    // second and the column and row after it.
    int32_t columna = 0, fila = 0;
    if (linea.size() != 4 || !LeeNumeroLinea(linea[2], columna) || !LeeNumeroLinea(linea[3], fila)) return false;
    // Both sides of an exchange are searched. A grid that is missing, belongs to someone else or
    // is not on show is passed over, but once the character's grid is found a cell outside it
    // fails at once.
    for (const RejillaInventario* r : {v->rejillaDueno, v->rejillaPareja}) {
        const CuadriculaMochila* c = r ? r->cuadricula : nullptr;
        if (!c || TokenPrueba(r->GetDueno()) != linea[1] || !r->padre) continue;
        if (columna < 0 || fila < 0 || columna >= c->ancho || fila >= c->alto) return false;
        // Half a cell is added to the pixel of the cell's corner, so the press lands in its middle
        // and not on the line between two cells.
        r->CeldaAPixel(columna, fila, x, y);
        x += kLadoCeldaInventario / 2;
        y += kLadoCeldaInventario / 2;
        return true;
    }
    return false;
}

// The keyboard keys of a mapped action's first binding that holds only keyboard keys.
std::vector<uint32_t> TeclasAccionPruebas(const std::string& nombre) {
    ServiciosPantalla* s = GetServiciosPantalla();
    const MapeadorInput* m = s ? s->GetMapeador() : nullptr;
    const int accion = FindAccionInput(nombre.c_str());
    std::vector<uint32_t> r;
    // An unknown action, or a mapper that is missing or not loaded, gives an empty list, the same
    // answer as an action with no binding made of keyboard keys alone.
    if (!m || !m->IsCargado() || accion < 0 || accion >= kNumAccionesInput) return r;
    for (const MapeadorInput::Binding& b : m->GetBindings(accion)) {
        // Each binding starts from an empty list, since a rejected one may have left some keys
        // behind.
        r.clear();
        for (int32_t i = 0; i < b.numTeclas && i < MapeadorInput::kMaxTeclasBinding; ++i) {
            const MapeadorInput::Tecla& k = m->GetTecla(b.teclas[i]);
            if (k.dispositivo != MapeadorInput::TECLADO) break;
            r.push_back(k.codigo);
        }
        // The sizes agree only if no key was refused. A binding of one keyboard key and one mouse
        // button stops after the first with 1 against 2, and the next binding is tried.
        if (!r.empty() && int32_t(r.size()) == b.numTeclas) return r;
    }
    // Drops the keys left from a last binding that matched only in part.
    r.clear();
    return r;
}

// The active panel's name in the report: its character's token, MULTIPLE, CHUSMA, or "-" for none.
std::string NombrePanelActivoPruebas(const GestorInterfaz& g) {
    // The multiple panel and the backpack panel are recognised by their types; another active
    // panel is reported as CHUSMA, and "-" is for no panel at all.
    const SubInterfaz* activo = g.GetPanelActivo();
    if (dynamic_cast<const PanelMultiple*>(activo)) return "MULTIPLE";
    if (dynamic_cast<const PanelMochila*>(activo)) return TokenPrueba(activo->GetBicho());
    return activo ? "CHUSMA" : "-";
}

// The game's hooks are plain function pointers, so these small functions pass each notice on to
// the one shared object. Their addresses serve a second purpose: Reinicia compares a hook with
// them to see whether it is still its own before clearing it.
void AvisaEntregada(const Bicho* b, const Orden& o) { GetPruebasDesarrollo().OrdenDada(b, o); }
void AvisaClaseNueva(const char* registro, const char* nombre) { GetPruebasDesarrollo().ClaseNueva(registro, nombre); }
void AvisaPulsado(const PickVisor& p) { GetPruebasDesarrollo().Pulsado(p); }
void AvisaTurno(int32_t turno, int32_t crc1, int32_t crc2) { GetPruebasDesarrollo().TurnoJugado(turno, crc1, crc2); }
void AvisaDesincronizacion(int32_t turno) { GetPruebasDesarrollo().Desincronizacion(turno); }
void AvisaLineaChat(const std::string& linea) { GetPruebasDesarrollo().LineaChat(linea); }
void AvisaStream(const char* accion, const char* nombre) { GetPruebasDesarrollo().StreamCambiado(accion, nombre); }
void AvisaSonidoClave(const Bicho* c, int32_t evento, int32_t clave) {
    GetPruebasDesarrollo().SonidoClave(c, evento, clave);
}
void AvisaMapaCentrado(const float punto[3]) { GetPruebasDesarrollo().MapaCentrado(punto); }
void AvisaDescartado(uint32_t de, int32_t cuenta, const char* motivo) {
    GetPruebasDesarrollo().MensajeDescartado(de, cuenta, motivo);
}
// Only the key, the class and the source are passed on from the noise record; RuidoRegistrado
// needs nothing else to build its line.
void AvisaRuidoRegistrado(const Ruido& r) { GetPruebasDesarrollo().RuidoRegistrado(r.clave, r.clase, r.fuente); }
void AvisaVoz(int32_t clave, const Bicho* b) { GetPruebasDesarrollo().VozDada(clave, b); }
void AvisaDisparo(const Bicho* dueno, const Bicho* objetivo) { GetPruebasDesarrollo().DisparoDado(dueno, objetivo); }
void AvisaCanonazo(const Bicho* canion, const Bicho* artillero, const float objetivo[3]) {
    GetPruebasDesarrollo().CanonazoDado(canion, artillero, objetivo);
}
void AvisaModoChusma(const Bicho* b, int32_t modo, int32_t tarea) { GetPruebasDesarrollo().ModoChusma(b, modo, tarea); }
void AvisaArmaChusma(const Bicho* b, bool armado, bool bazooka) {
    GetPruebasDesarrollo().ArmaChusma(b, armado, bazooka);
}
// An animal's new state, reported as its mode with task 0.
void AvisaEstadoAnimal(const Bicho* b, int32_t estado, int32_t) { GetPruebasDesarrollo().ModoChusma(b, estado, 0); }
// Patrol states are collected by EstadoPatrulla during the tick and written later by
// AnotaPatrullas, unlike the notices that become a line at once.
void AvisaEstadoPatrulla(const EntePatrulla& p, int32_t estado) { GetPruebasDesarrollo().EstadoPatrulla(p, estado); }
// A rail driver's or a patrol boat pilot's new state (and reaction step), reported as a mode and task.
void AvisaEstadoConductor(const Bicho* b, int32_t estado, int32_t paso) {
    GetPruebasDesarrollo().ModoChusma(b, estado, paso);
}
void AvisaDisparoConductor(const Bicho* b, const Bicho* objetivo) { GetPruebasDesarrollo().DisparoDado(b, objetivo); }

} // namespace

PruebasDesarrollo& GetPruebasDesarrollo() {
    // Built at the first call and alive until the program ends, so hooks can reach it at whatever
    // moment they fire.
    static PruebasDesarrollo pruebas;
    return pruebas;
}

// Closes the output files, forgets the scripts and the remembered values, and takes back the
// hooks. Configura calls it both at its start and when it fails, which makes it the way to undo a
// half-made configuration.
void PruebasDesarrollo::Reinicia() {
    ordenes_.Reinicia();
    pasos_.Reinicia();
    mensajes_.Reinicia();
    entrada_ = LineasTemporizadas();
    menus_.Reinicia();
    rutaEntrada_.clear();
    rutasGuiones_ = {};
    frame_ = 0;
    observado_ = false;
    avisos_.clear();
    entradaQuieta_ = true;
    observacion_ = ObservacionMenus();
    traza_.Cierra();
    informe_.Cierra();
    trazaMision_.Cierra();
    estado_.Cierra();
    censo_.Cierra();
    hayTraza_ = hayInforme_ = hayTrazaMision_ = hayEstado_ = enTick_ = preparado_ = fallo_ = fin_ = misionTerminada_ =
        false;
    // No cursor seen yet: FrameMenus takes the first one it meets as the starting value and writes
    // no line for it.
    cursorVisto_ = -1;
    // The text FrameMenus builds for no focus and a mouse that is not held, so a run that starts
    // that way writes no FOCO line.
    focoVisto_ = "- 0";
    visiblesVistos_.clear();
    panelVisto_.clear();
    modoVisto_ = 0;
    escenarioSeguidoVisto_ = -1;
    vistos_.clear();
    estimulosDummy_.clear();
    soldados_.clear();
    indicadores_.clear();
    estadosPatrullas_.clear();
    // AnotaAlarmas measures new zones against this count, so it goes back to zero with the rest of
    // the remembered values.
    alarmasVistas_ = 0;
    tickEnCurso_ = 0;
    // A negative tick means that no desynchronisation was asked for; Prepara then skips the check
    // of its token.
    tickDesincroniza_ = -1;
    tokenDesincroniza_.clear();
    // Each hook is cleared only if it still points at the function installed from here, so one
    // that has been given to another listener meanwhile is left alone.
    if (DespachadorOrdenes::s_Entregada == AvisaEntregada) DespachadorOrdenes::s_Entregada = nullptr;
    if (Visor::s_Pulsado == AvisaPulsado) Visor::s_Pulsado = nullptr;
    if (PartidaRed::s_TurnoJugado == AvisaTurno) PartidaRed::s_TurnoJugado = nullptr;
    if (PartidaRed::s_Desincronizado == AvisaDesincronizacion) PartidaRed::s_Desincronizado = nullptr;
    if (PartidaRed::s_LineaChat == AvisaLineaChat) PartidaRed::s_LineaChat = nullptr;
    if (GestorSonidosStream::s_Aviso == AvisaStream) GestorSonidosStream::s_Aviso = nullptr;
    if (GestorRespuestasESA::s_SonidoClave == AvisaSonidoClave) GestorRespuestasESA::s_SonidoClave = nullptr;
    if (VentanaMapa::s_Centrado == AvisaMapaCentrado) VentanaMapa::s_Centrado = nullptr;
    if (ColaMensajesRed::s_Descartado == AvisaDescartado) ColaMensajesRed::s_Descartado = nullptr;
    if (GestorRuidos::s_Registrado == AvisaRuidoRegistrado) GestorRuidos::s_Registrado = nullptr;
    if (EntePatrulla::s_EstadoPuesto == AvisaEstadoPatrulla) EntePatrulla::s_EstadoPuesto = nullptr;
    if (g_VozBicho == AvisaVoz) g_VozBicho = nullptr;
    if (Disparador::s_DisparoABicho == AvisaDisparo) Disparador::s_DisparoABicho = nullptr;
    if (ComporCanionEstatico::s_Disparo == AvisaCanonazo) ComporCanionEstatico::s_Disparo = nullptr;
    if (ComporAliadoScript::s_CambioModo == AvisaModoChusma) ComporAliadoScript::s_CambioModo = nullptr;
    if (ComporAliadoScript::s_CambioArma == AvisaArmaChusma) ComporAliadoScript::s_CambioArma = nullptr;
    if (Animal::s_CambioEstado == AvisaEstadoAnimal) Animal::s_CambioEstado = nullptr;
    if (ComporConductorAleman::s_CambioEstado == AvisaEstadoConductor) ComporConductorAleman::s_CambioEstado = nullptr;
    if (ComporConductorPatrullera::s_CambioEstado == AvisaEstadoConductor)
        ComporConductorPatrullera::s_CambioEstado = nullptr;
    if (ComporConductorAleman::s_Disparo == AvisaDisparoConductor) ComporConductorAleman::s_Disparo = nullptr;
    if (ComporConductorPatrullera::s_Disparo == AvisaDisparoConductor) ComporConductorPatrullera::s_Disparo = nullptr;
    if (g_AvisoClaseNueva == AvisaClaseNueva) g_AvisoClaseNueva = nullptr;
}

// Reads the scripts first and opens the outputs afterwards, so a faulty script is reported before
// an output file is created. It starts with Reinicia, which also drops the message script and the
// census: ConfiguraMensajes and ConfiguraCenso therefore have to be called after it.
bool PruebasDesarrollo::Configura(const Rutas& rutas, std::string& error,
                                  const EntradaMenus::ClaseValida& claseValida) {
    Reinicia();
    // Failure anywhere below goes through here: the reason is kept, and files already opened or
    // hooks already set are undone.
    auto falla = [&](const std::string& e) {
        error = e;
        Reinicia();
        return false;
    };
    if (!rutas.ordenes.empty() && !ordenes_.Lee(rutas.ordenes, error)) return falla(error);
    if (!rutas.pasos.empty() && !pasos_.Lee(rutas.pasos, error)) return falla(error);
    // The paths are kept so that LineasGrabacion can read the files again as text. Slot 0 is
    // orders, slot 1 steps and slot 2 messages, the order in which kTagsLineasDesarrollo is
    // indexed.
    rutasGuiones_[0] = rutas.ordenes;
    rutasGuiones_[1] = rutas.pasos;
    if (!rutas.entrada.empty()) {
        // Tells the reader which words may start a line without a tick. It must come before Lee,
        // which does the splitting.
        entrada_.SetPalabrasSinTick(EntradaMenus::GetPalabras());
        const auto valida = [&claseValida](const std::vector<std::string>& p, std::string& motivo) {
            // Two vocabularies share the input file: menu words are checked by EntradaMenus, the
            // remaining lines as dialog controls. FrameMenus and DaEntrada later draw from the
            // same list of lines.
            if (!p.empty() && EntradaMenus::IsPalabraMenu(p[0])) return EntradaMenus::Valida(p, claseValida, motivo);
            return ListaDialogos::ValidaLineaControl(p, motivo);
        };
        if (!entrada_.Lee(rutas.entrada, valida, error)) return falla(error);
        rutaEntrada_ = rutas.entrada;
    }
    if (!rutas.traza.empty()) {
        if (!traza_.Abre(rutas.traza)) return falla(rutas.traza + ": cannot be written");
        hayTraza_ = true;
    }
    if (!rutas.informe.empty()) {
        if (!informe_.Abre(rutas.informe)) return falla(rutas.informe + ": cannot be written");
        hayInforme_ = true;
        // The hooks are installed only when there is a report to write to; otherwise they stay as
        // they were.
        DespachadorOrdenes::s_Entregada = AvisaEntregada;
        Visor::s_Pulsado = AvisaPulsado;
        PartidaRed::s_TurnoJugado = AvisaTurno;
        PartidaRed::s_Desincronizado = AvisaDesincronizacion;
        PartidaRed::s_LineaChat = AvisaLineaChat;
        GestorSonidosStream::s_Aviso = AvisaStream;
        GestorRespuestasESA::s_SonidoClave = AvisaSonidoClave;
        VentanaMapa::s_Centrado = AvisaMapaCentrado;
        ColaMensajesRed::s_Descartado = AvisaDescartado;
        ComporAliadoScript::s_CambioModo = AvisaModoChusma;
        ComporAliadoScript::s_CambioArma = AvisaArmaChusma;
        Animal::s_CambioEstado = AvisaEstadoAnimal;
        ComporConductorAleman::s_CambioEstado = AvisaEstadoConductor;
        ComporConductorPatrullera::s_CambioEstado = AvisaEstadoConductor;
        // The run's census starts here: each class is reported at its first object from now on.
        ReiniciaCreadosRegistros();
        g_AvisoClaseNueva = AvisaClaseNueva;
    }
    if (!rutas.trazaMision.empty()) {
        if (!trazaMision_.Abre(rutas.trazaMision)) return falla(rutas.trazaMision + ": cannot be written");
        hayTrazaMision_ = true;
        // These hooks feed the mission trace and not the report, so either output can be asked for
        // without the other.
        GestorRuidos::s_Registrado = AvisaRuidoRegistrado;
        EntePatrulla::s_EstadoPuesto = AvisaEstadoPatrulla;
        g_VozBicho = AvisaVoz;
        Disparador::s_DisparoABicho = AvisaDisparo;
        ComporCanionEstatico::s_Disparo = AvisaCanonazo;
        ComporConductorAleman::s_Disparo = AvisaDisparoConductor;
        ComporConductorPatrullera::s_Disparo = AvisaDisparoConductor;
    }
    if (!rutas.estado.empty()) {
        if (!estado_.Abre(rutas.estado)) return falla(rutas.estado + ": cannot be written");
        hayEstado_ = true;
    }
    return true;
}

// Adds the run's first use of each class to a file of its own. An empty path means the switch was
// not given and counts as success.
bool PruebasDesarrollo::ConfiguraCenso(const std::string& ruta, std::string& error) {
    if (ruta.empty()) return true;
    // Opened at its end, so several runs can gather their classes in one file.
    if (!censo_.AbreAlFinal(ruta)) {
        error = ruta + ": cannot be written";
        Reinicia();
        return false;
    }
    // With a report, Configura has already restarted the count and set the hook. Restarting here
    // as well would be needless, so it is done only when the census stands alone.
    if (!hayInforme_) {
        ReiniciaCreadosRegistros();
        g_AvisoClaseNueva = AvisaClaseNueva;
    }
    return true;
}

bool PruebasDesarrollo::ConfiguraMensajes(const std::string& ruta, std::string& error) {
    // Stored before the reading so that LineasGrabacion finds it; the Reinicia on failure empties
    // it again.
    rutasGuiones_[2] = ruta;
    if (ruta.empty() || mensajes_.Lee(ruta, error)) return true;
    // A faulty message script cancels the whole configuration, including the orders, steps and
    // outputs set up before it.
    Reinicia();
    return false;
}

// Turns the script files into tagged lines that a recording can carry; ConfiguraDeGrabacion takes
// them apart again on replay. On failure the list may already hold the lines that came before the
// faulty one.
bool PruebasDesarrollo::LineasGrabacion(std::vector<std::string>& lineas, std::string& error) const {
    lineas.clear();
    for (size_t k = 0; k < rutasGuiones_.size(); ++k) {
        // A switch that was not given has an empty path and adds no lines.
        if (rutasGuiones_[k].empty()) continue;
        std::ifstream f(rutasGuiones_[k], std::ios::binary);
        std::string linea;
        for (int numero = 1; std::getline(f, linea); ++numero) {
            // The file is opened in binary mode, so a line ended with CR LF still carries its CR
            // here.
            if (!linea.empty() && linea.back() == '\r') linea.pop_back();
            // An empty line would end the recording where it stands.
            if (linea.find_first_not_of(" \t") == std::string::npos) continue;
            // The length is measured without the tag and the space that are put in front below.
            if (linea.size() > kMaxLineaDesarrollo) {
                error = rutasGuiones_[k] + ":" + std::to_string(numero) + ": longer than a recording carries (" +
                        std::to_string(kMaxLineaDesarrollo) + " characters)";
                return false;
            }
            // The stored form is the tag, one space and the line. The replay side relies on a tag
            // of four characters and cuts at position 5.
            lineas.push_back(std::string(kTagsLineasDesarrollo[k]) + " " + linea);
        }
    }
    return true;
}

bool PruebasDesarrollo::ConfiguraDeGrabacion(std::string& error) {
    // Without a recording being replayed there is nothing to take over, which is not an error.
    if (!g_GestorEventosInput || g_GestorEventosInput->GetModoDemo() != GestorEventosInput::MODO_REPRODUCIENDO ||
        !g_ReproductorInput)
        return true;
    std::array<std::string, 3> textos;
    std::array<bool, 3> hay = {};
    for (const std::string& l : g_ReproductorInput->GetLineasDesarrollo())
        for (size_t k = 0; k < textos.size(); ++k)
            if (l.compare(0, 4, kTagsLineasDesarrollo[k]) == 0) {
                // The text begins after the four characters of the tag and one space. A line
                // holding the tag alone becomes an empty one; the size test is needed because
                // substr(5) on four characters would throw.
                textos[k] += (l.size() > 5 ? l.substr(5) : std::string()) + "\n";
                hay[k] = true;
            }
    const std::string nombre = "the recording";
    // A script given for this run takes precedence: the recorded lines are used only for a kind
    // that has not been configured.
    if (hay[0] && !ordenes_.IsConfigurado() && !ordenes_.LeeTexto(nombre, textos[0], error)) return false;
    if (hay[1] && !pasos_.IsConfigurado() && !pasos_.LeeTexto(nombre, textos[1], error)) return false;
    if (hay[2] && !mensajes_.IsConfigurado() && !mensajes_.LeeTexto(nombre, textos[2], error)) return false;
    return true;
}

// Only stores the request. Prepara checks that the entity exists, and TrasTick moves it once the
// given tick has run.
void PruebasDesarrollo::ConfiguraDesincronizacion(int32_t tick, const std::string& token) {
    tickDesincroniza_ = tick;
    tokenDesincroniza_ = token;
}

namespace {

// The first start's calibration mission runs unseen before anything the switches name: the
// switches wait for the missions after it, and its doings are not reported.
bool Calibrando() { return g_GestorAplicacion && g_GestorAplicacion->IsCalibrando(); }

} // namespace

// Does the once-only work at the first tick with a world: takes over recorded scripts, skips lines
// already past, notes the starting values and checks names. It returns true when there is nothing
// to do yet and false for good once fallo_ is set.
bool PruebasDesarrollo::Prepara() {
    if (Calibrando()) return true;
    if (fallo_) return false;
    if (preparado_ || !g_Mundo) return true;
    // Set before the work, so it is not repeated even when something below fails; later calls then
    // stop at the fallo_ test.
    preparado_ = true;
    // Has to come before the skipping and checking below, so that lines from a recording are
    // treated like lines from a file.
    if (std::string error; !ConfiguraDeGrabacion(error)) {
        std::fprintf(stderr, "kstv2: %s\n", error.c_str());
        fallo_ = true;
        return false;
    }
    // A loaded game may start at tick 500, for example; lines due earlier are skipped and not
    // fired together at the first tick.
    ordenes_.SaltaAntesDe(int32_t(g_Mundo->tickJuego));
    pasos_.SaltaAntesDe(int32_t(g_Mundo->tickJuego));
    mensajes_.SaltaAntesDe(int32_t(g_Mundo->tickJuego));
    entrada_.SaltaAntesDe(int32_t(g_Mundo->tickJuego));
    if (hayTrazaMision_) {
        // The values the run starts from (a loaded game's included) are not news.
        AnotaVistas(false);
        AnotaEstimulosDummy(false);
        AnotaSoldados(false);
        AnotaIndicadores(false);
        AnotaPatrullas(false);
        AnotaAlarmas(false);
    }
    std::string error;
    // The three scripts are tested in turn and the first bad name ends the run before a step has
    // acted. The input lines have no such check; a bad one is found when it is carried out.
    if ((ordenes_.IsConfigurado() && !ordenes_.Resuelve(error)) ||
        (pasos_.IsConfigurado() && !pasos_.Resuelve(error)) ||
        (mensajes_.IsConfigurado() && !mensajes_.Resuelve(error))) {
        std::fprintf(stderr, "kstv2: %s\n", error.c_str());
        fallo_ = true;
        return false;
    }
    // Checked at the start, so a misspelt token stops the run now and does not pass unnoticed when
    // the tick arrives.
    if (tickDesincroniza_ >= 0 && !BuscaBicho(tokenDesincroniza_.c_str())) {
        std::fprintf(stderr, "kstv2: -Desincroniza: no entity %s\n", tokenDesincroniza_.c_str());
        fallo_ = true;
        return false;
    }
    return true;
}

// Called before the world's tick; TrasTick is its counterpart. Steps go first, then messages, then
// orders and last the input lines, so an order due at this tick already meets the world as the
// steps left it.
void PruebasDesarrollo::AntesTick() {
    if (Calibrando()) return;
    if (!g_Mundo || !Prepara()) return;
    // Kept because the world's counter belongs to the world: notices that arrive during the tick,
    // and the trace lines after it, are stamped with this number.
    tickEnCurso_ = int32_t(g_Mundo->tickJuego);
    enTick_ = true;
    if (pasos_.IsConfigurado()) pasos_.Da(tickEnCurso_);
    if (mensajes_.IsConfigurado()) mensajes_.Da(tickEnCurso_);
    if (ordenes_.IsConfigurado()) {
        // In a network game the lines are the local player's orders. An order given now is played
        // with the turn the buffer's length ahead, so the lines go that many ticks early and every
        // machine plays them on their own tick.
        const bool red = DespachadorOrdenes::s_EnRed && DespachadorOrdenes::s_EnRed();
        // With a buffer of 4, the lines for tick 104 are given at tick 100. Outside a network game
        // the lead is 0 and lines go out at their own tick.
        const int32_t adelanto = red && g_GestorAplicacion ? g_GestorAplicacion->partidaRed.Colchon : 0;
        const int32_t jugador = red && g_ModoJuegoRed ? g_ModoJuegoRed->GetJugadorLocal() : 0;
        ordenes_.Da(tickEnCurso_ + adelanto, [red, jugador](Bicho* b, const Orden& o) {
            // The script's order is const, so a copy takes the local player's number; outside a
            // network game it goes out unchanged.
            Orden dada = o;
            if (red) dada.jugador = jugador;
            if (g_SupraInterfaz) g_SupraInterfaz->DaOrden(b, dada);
        });
    }
    if (!entrada_.IsVacia()) DaEntrada(tickEnCurso_);
}

// Carries out the input lines due by the tick. Unlike a dropped step, a line that cannot be
// carried out sets fallo_ and ends the scripted run, since the lines after it may depend on what
// it should have opened.
bool PruebasDesarrollo::DaEntrada(int32_t tick) {
    if (Calibrando()) return true;
    for (const LineaTemporizada& l : entrada_.Toma(tick)) {
        // The reason printed when there is no dialog list; otherwise EjecutaLineaControl can put
        // its own in its place.
        std::string motivo = "no developer dialogs";
        if (g_ListaDialogos && g_ListaDialogos->EjecutaLineaControl(l.palabras, motivo)) continue;
        std::fprintf(stderr, "kstv2: %s:%d: %s\n", rutaEntrada_.c_str(), int(l.numero), motivo.c_str());
        fallo_ = true;
        return false;
    }
    return true;
}

// Runs once per frame: reports what has changed on the screens since the last frame, then lets the
// menu script decide what to press. The presses come back in "pulsacion", and the result tells
// whether the script is finished.
bool PruebasDesarrollo::FrameMenus(const ObservacionMenus& o, PulsacionMenus& pulsacion) {
    if (Calibrando()) {
        // The caller gets an empty press, so nothing left over from an earlier frame is sent.
        pulsacion = PulsacionMenus();
        return false;
    }
    // ClaseNueva kept quiet about classes met while calibrating. Restarting the count here, at the
    // first frame after it, lets them be reported when the missions proper create them.
    if (clasesDeCalibracion_) {
        ReiniciaCreadosRegistros();
        clasesDeCalibracion_ = false;
    }
    if (hayInforme_) {
        // The first frame after a reset is reported whatever it holds; later frames only where
        // they differ from the stored observation. The same pattern is used for the fields below.
        if (!observado_ || o.estado != observacion_.estado)
            informe_.Linea("ESTADO " + std::to_string(frame_) + " " + (o.estado.empty() ? "-" : o.estado));
        if (!observado_ || o.pantalla != observacion_.pantalla)
            informe_.Linea("PANTALLA " + std::to_string(frame_) + " " + (o.pantalla.empty() ? "-" : o.pantalla));
        // The rank the campaign screen shows and the promotion the score screen announces, as they
        // change.
        if (o.rango >= 0 && (!observado_ || o.rango != observacion_.rango))
            informe_.Linea("RANGO " + std::to_string(frame_) + " " + std::to_string(o.rango));
        if (o.ascenso >= 0 && (!observado_ || o.ascenso != observacion_.ascenso))
            informe_.Linea("ASCENSO " + std::to_string(frame_) + " " + std::to_string(o.ascenso));
        // The score screen's page and ratings, and the collection screen's pieces shown, as they change.
        if (!o.puntos.empty() && (!observado_ || o.puntos != observacion_.puntos))
            informe_.Linea("PUNTOS " + std::to_string(frame_) + " " + o.puntos);
        if (!o.coleccion.empty() && (!observado_ || o.coleccion != observacion_.coleccion))
            informe_.Linea("COLECCION " + std::to_string(frame_) + " " + o.coleccion);
        if (!o.manual.empty() && (!observado_ || o.manual != observacion_.manual))
            informe_.Linea("MANUAL " + std::to_string(frame_) + " " + o.manual);
        // Compared with an empty text at the first frame, so a run that starts without input text
        // writes nothing, while one that becomes empty later is written as "-".
        if (o.ime != (observado_ ? observacion_.ime : std::string()))
            informe_.Linea("IME " + std::to_string(frame_) + " " + (o.ime.empty() ? "-" : o.ime));
    }
    observado_ = true;
    // Stored after all the comparisons above, which need the previous frame's values.
    observacion_ = o;
    const bool enJuego = g_Mundo && g_SupraInterfaz && g_SupraInterfaz->IsInicializado();
    const int32_t estado = g_GestorAplicacion ? g_GestorAplicacion->GetNumEstadoActual() : -1;
    // Outside these four states the cursor is not followed. Since estado is -1 when there is no
    // application manager, passing this test also covers the use of the manager below.
    const bool muestraCursor = estado == ESTADO_JUEGO || estado == ESTADO_JUEGO_RED || estado == ESTADO_INVENTARIO ||
                               estado == ESTADO_INVENTARIO_RED;
    if (hayInforme_ && enJuego && muestraCursor) {
        // The cursor the game or the inventory window shows; the first one is no change: a loaded
        // game reports as the straight run.
        const int32_t cursor = g_GestorAplicacion->GetCursorActual();
        if (cursorVisto_ >= 0 && cursor != cursorVisto_)
            informe_.Linea("CURSOR " + std::to_string(g_Mundo->tickJuego) + " " + std::to_string(cursor));
        cursorVisto_ = cursor;
    }
    if (hayInforme_ && enJuego && g_SupraInterfaz->gestorInterfaz) {
        // The active panel as it changes; the first one is no change, as the cursor's.
        const std::string panel = NombrePanelActivoPruebas(*g_SupraInterfaz->gestorInterfaz);
        // An empty panelVisto_ can only mean that none has been seen, because the panel's name is
        // at least "-".
        if (!panelVisto_.empty() && panel != panelVisto_)
            informe_.Linea("ACTIVO " + std::to_string(g_Mundo->tickJuego) + " " + panel);
        panelVisto_ = panel;
        // The interface's mode (camera, map, eye, help) as it changes, from the normal one.
        const int32_t modo = g_SupraInterfaz->gestorInterfaz->GetModo();
        // Compared with 0 at the start, so a run that begins in another mode reports it at once,
        // unlike the cursor and the panel.
        if (modo != modoVisto_)
            informe_.Linea("MODO " + std::to_string(g_Mundo->tickJuego) + " " + std::to_string(modo));
        modoVisto_ = modo;
        // The guide arrow as it comes and goes: its sector, place (two decimals) and heading in whole degrees.
        const FlechaGuia* f = g_SupraInterfaz->gestorInterfaz->flecha.get();
        const Sector* sf = f && f->sector >= 0 ? g_Mundo->GetSector(uint32_t(f->sector)) : nullptr;
        // The heading is rounded in 64 bits: angle * 360 plus half a unit, shifted down by 32.
        // 0x40000000 gives 90; 0xFFFFFFFF rounds up to 360, which the last remainder turns into 0.
        // Without a named sector its number is written.
        const std::string flecha = f ? (sf ? std::string(sf->nombre) : std::to_string(f->sector)) + " " +
                                           RealDos(f->pos[0]) + " " + RealDos(f->pos[1]) + " " + RealDos(f->pos[2]) +
                                           " " +
                                           std::to_string(((uint64_t(f->angulo) * 360 + (1ull << 31)) >> 32) % 360)
                                     : "-";
        if (flecha != flechaVista_) informe_.Linea("FLECHA " + std::to_string(g_Mundo->tickJuego) + " " + flecha);
        flechaVista_ = flecha;
        // The drama manager's current event as it changes: its kind, and a camera shot's scenario
        // and point (two decimals).
        const GestorVisores* gv = g_SupraInterfaz->GetGestorVisores();
        const GestorDrama* drama = gv ? gv->drama.get() : nullptr;
        // A negative id marks the absence of a current event, written as "-".
        const EventoDrama* ev = drama && drama->GetActual().id >= 0 ? &drama->GetActual() : nullptr;
        std::string textoDrama = ev ? std::to_string(ev->tipo) : "-";
        if (ev && ev->tipo == EventoDrama::CAMARA)
            textoDrama += " " + TextoEscenario(ev->plano.escenario) + " " + RealDos(ev->plano.pos[0]) + " " +
                          RealDos(ev->plano.pos[1]) + " " + RealDos(ev->plano.pos[2]);
        if (textoDrama != dramaVisto_) informe_.Linea("DRAMA " + std::to_string(g_Mundo->tickJuego) + " " + textoDrama);
        dramaVisto_ = textoDrama;
        // The game screen's dramatic focus as it changes: free about its centre or clipped to its
        // rectangle, and how the mouse is held (0 not, 1 free, 2 clipped).
        const SupraInterfaz& si = *g_SupraInterfaz;
        // The text always ends with a digit for the mouse, so taking or freeing the mouse writes a
        // line even when the focus itself stays the same.
        std::string foco = "-";
        if (si.focoDrama && si.rectFoco)
            foco = "RECORTE " + std::to_string(si.rectFocoDrama.x) + " " + std::to_string(si.rectFocoDrama.y) + " " +
                   std::to_string(si.rectFocoDrama.ancho) + " " + std::to_string(si.rectFocoDrama.alto);
        else if (si.focoDrama)
            foco = "LIBRE " + std::to_string(si.centroFoco[0]) + " " + std::to_string(si.centroFoco[1]);
        const GestorRaton* raton = g_GestorRaton;
        foco += raton && raton->IsCapturado() ? (raton->IsConClip() ? " 2" : " 1") : " 0";
        if (foco != focoVisto_) informe_.Linea("FOCO " + std::to_string(g_Mundo->tickJuego) + " " + foco);
        focoVisto_ = foco;
        // The scenarios the viewers show as they change, each with its seen-through flag.
        std::string visibles;
        // The loop is held by the manager's count and by the size of the list, and entries without
        // a scenario are left out.
        if (const GestorEscenarios* ge = g_Mundo->gestorEscenarios)
            for (int32_t i = 0; i < ge->numVisibles && i < int32_t(ge->visibles.size()); i++)
                if (const Escenario* e = ge->visibles[size_t(i)].escenario)
                    visibles += " " + e->nombre + " " + std::to_string(int(ge->visibles[size_t(i)].salta));
        // Each entry brings its own leading space, which is why the empty list is written as " -"
        // and the others are appended directly.
        if (visibles != visiblesVistos_)
            informe_.Linea("VISIBLES " + std::to_string(g_Mundo->tickJuego) + (visibles.empty() ? " -" : visibles));
        visiblesVistos_ = visibles;
        // The entity the main camera follows, as it changes.
        const Visor* principal = gv ? gv->GetVisorPrincipal() : nullptr;
        const Bicho* seguido = principal ? principal->GetBichoSeguido() : nullptr;
        const std::string sigue = seguido ? TokenPrueba(seguido) : "-";
        if (sigue != seguidoVisto_) informe_.Linea("CAMARA " + std::to_string(g_Mundo->tickJuego) + " " + sigue);
        // A follow that takes the main viewer into another scenario.
        const int32_t escenarioVisto = principal ? principal->escenario : -1;
        // Written only while the same creature is followed as in the frame before. When the camera
        // takes up another one the CAMARA line tells it, and its scenario is stored as the new
        // starting point without a line.
        if (seguido && sigue == seguidoVisto_ && escenarioVisto != escenarioSeguidoVisto_)
            informe_.Linea("SIGUE " + std::to_string(g_Mundo->tickJuego) + " " + sigue + " " +
                           TextoEscenario(escenarioVisto));
        // Both values are replaced only now, since the two comparisons above need those of the
        // last frame.
        seguidoVisto_ = sigue;
        escenarioSeguidoVisto_ = escenarioVisto;
    }
    // After a failure the screens are still reported, but the script presses nothing more and is
    // never announced as finished.
    if (fallo_) {
        pulsacion = PulsacionMenus();
        return false;
    }
    JuegoMenus juego;
    // A tick of -1 tells the menu script that no world is running. The functions set below let it
    // turn names and world points into pixels and keys without knowing the interface.
    juego.tickMundo = enJuego ? int64_t(g_Mundo->tickJuego) : -1;
    juego.pixelMundo = [](const float(&p)[3], int32_t& x, int32_t& y) { return PixelVisorPruebas(p, -1, x, y); };
    juego.pixelElemento = PixelElementoPruebas;
    juego.teclasAccion = TeclasAccionPruebas;
    juego.pixelInventario = PixelInventarioPruebas;
    const bool finMenus = menus_.Frame(entrada_, o, pulsacion, juego);
    // Quiet means that this frame sends no message, text or held key, moves no pointer (negative
    // coordinates stand for none) and that the menu queue is empty.
    entradaQuieta_ = pulsacion.mensajes.empty() && pulsacion.texto.empty() && pulsacion.fija.empty() &&
                     pulsacion.punteroX < 0 && pulsacion.punteroY < 0 && menus_.IsSinCola();
    // An error in the script is treated like a failed input line: it is printed with its line, the
    // presses already prepared are thrown away and the run is marked as failed.
    if (!menus_.GetError().empty()) {
        std::fprintf(stderr, "kstv2: %s:%d: %s\n", rutaEntrada_.c_str(), int(menus_.GetLineaError()),
                     menus_.GetError().c_str());
        fallo_ = true;
        pulsacion = PulsacionMenus();
        return false;
    }
    return finMenus;
}

void PruebasDesarrollo::AvisoMostrado(const char* id) {
    const std::string s = id ? id : "";
    // Each notice is reported the first time it is shown; the names already written are kept until
    // the next Reinicia.
    if (!hayInforme_ || std::find(avisos_.begin(), avisos_.end(), s) != avisos_.end()) return;
    avisos_.push_back(s);
    informe_.Linea("AVISO " + std::to_string(frame_) + " " + s);
}

void PruebasDesarrollo::MisionCargada(const char* directorio, const char* nombre) {
    if (Calibrando()) return;
    if (!hayInforme_) return;
    // Missing names become "-", so the line has the same four words in every case.
    informe_.Linea("MISION " + std::to_string(frame_) + " " + (directorio && directorio[0] ? directorio : "-") + " " +
                   (nombre && nombre[0] ? nombre : "-"));
}

// Called after the world's tick. In order it applies the wanted desynchronisation, writes the news
// for the mission trace and then one trace line per unit, so the trace of that tick already shows
// the displaced entity.
void PruebasDesarrollo::TrasTick() {
    if (Calibrando()) return;
    // From here on TickActual reads the world's counter again. The mission lines written below
    // carry that value, while the trace lines carry tickEnCurso_, taken before the tick.
    enTick_ = false;
    if (tickDesincroniza_ == tickEnCurso_ && preparado_ && !fallo_)
        if (Bicho* b = BuscaBicho(tokenDesincroniza_.c_str())) {
            // One unit along x is enough to make this machine's world differ from the others'.
            // Heading, scenario and floor polygon are handed over unchanged.
            const float p[3] = {b->pos[0] + 1.0f, b->pos[1], b->pos[2]};
            b->Teleporta(p, b->angulo, b->escenario, b->poligono, 0);
        }
    if (hayTrazaMision_ && g_Mundo && preparado_ && !fallo_) {
        // True asks for lines; Prepara made the same calls with false to record the starting
        // values.
        AnotaVistas(true);
        AnotaEstimulosDummy(true);
        AnotaSoldados(true);
        AnotaIndicadores(true);
        AnotaPatrullas(true);
        AnotaAlarmas(true);
    }
    if (!hayTraza_ || !g_Mundo || !preparado_ || fallo_) return;
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        if (!b) continue;
        const std::string linea = LineaTraza(tickEnCurso_, *b);
        // LineaTraza answers with an empty text for creatures that are not followed, and those are
        // left out.
        if (!linea.empty()) traza_.Linea(linea);
    }
}

// Writes the first time a German soldier perceives a given enemy. The pairs already met stay in
// vistos_ for the whole run, so losing sight of someone and seeing him again is not written twice.
void PruebasDesarrollo::AnotaVistas(bool escribe) {
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        // Goes by the original side, so a creature whose present side has changed is still judged
        // by where it began.
        if (!b || b->bandoOriginal != BANDO_ALEMAN || !b->vista || !b->vista->IsActiva()) continue;
        for (const EntradaPercibida& e : b->vista->percibidos) {
            const Bicho* visto = e.GetBicho();
            // Comrades on the soldier's own side are not news.
            if (!visto || visto->bandoOriginal == b->bandoOriginal || visto->bandoOriginal == BANDO_NEUTRAL) continue;
            // The insertion has to stand before the test of "escribe": with false the pair must
            // still be remembered, or the sightings a run starts with would be written as news at
            // the first tick.
            if (!vistos_.insert({TokenPrueba(b), TokenPrueba(visto)}).second || !escribe) continue;
            trazaMision_.Linea(std::to_string(TickActual()) + " VE " + TokenPrueba(b) + " " + TokenPrueba(visto));
        }
    }
}

// Works like AnotaVistas with pairs of soldier and stimulus type: a soldier is written at most
// once for each of the three dummy stimuli, however often it returns.
void PruebasDesarrollo::AnotaEstimulosDummy(bool escribe) {
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        const auto* s = b ? dynamic_cast<const ComporAlemanScript*>(b->compor) : nullptr;
        const Sentidos* sentidos = s ? s->GetSentidos() : nullptr;
        if (!sentidos) continue;
        const int32_t tipo = sentidos->estimuloTick.tipo;
        if (tipo != EST_VISTO_ENEMIGO_DUMMY && tipo != EST_ALERTA_COMPANERO_DUMMY_2 &&
            tipo != EST_ALERTA_COMPANERO_DUMMY_3)
            continue;
        // As with sightings, the pair is stored first and the writing decided afterwards.
        if (!estimulosDummy_.insert({TokenPrueba(b), tipo}).second || !escribe) continue;
        trazaMision_.Linea(std::to_string(TickActual()) + " ESTIMULO " + TokenPrueba(b) + " " + std::to_string(tipo));
    }
}

void PruebasDesarrollo::AnotaSoldados(bool escribe) {
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        const auto* s = b ? dynamic_cast<const ComporAlemanScript*>(b->compor) : nullptr;
        if (!s) continue;
        // The order of these five numbers is the order of the columns in the SOLDADO line.
        const std::array<int32_t, 5> v{s->modo, s->accion, s->fase, s->instruccion, s->alertado};
        // A soldier not met before is stored and reported with his first values; one already known
        // is reported only when at least one of the five numbers differs.
        const auto [it, nuevo] = soldados_.try_emplace(TokenPrueba(b), v);
        if (!nuevo && it->second == v) continue;
        // Updated even when nothing is written, so the quiet pass from Prepara leaves the right
        // values to compare with.
        it->second = v;
        if (!escribe) continue;
        std::string linea = std::to_string(TickActual()) + " SOLDADO " + it->first;
        // Appended in two steps: GCC 12 warns falsely on " " + a temporary string in some batches.
        for (const int32_t x : v) {
            linea += ' ';
            linea += std::to_string(x);
        }
        trazaMision_.Linea(linea);
    }
}

void PruebasDesarrollo::AnotaIndicadores(bool escribe) {
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        if (!b || !dynamic_cast<const ComporPatrullero*>(b->compor)) continue;
        // A patrol soldier without an animator counts as showing icon 0.
        const int32_t n = b->animador ? b->animador->GetCodigoIcono() : 0;
        const auto [it, nuevo] = indicadores_.try_emplace(TokenPrueba(b), n);
        if (!nuevo && it->second == n) continue;
        it->second = n;
        // A soldier first met without an icon is no news and gets no line; the 0 is stored all the
        // same, so a later icon is seen as a change, and so is its return to 0.
        if (escribe && !(nuevo && n == 0))
            trazaMision_.Linea(std::to_string(TickActual()) + " INDICADOR " + it->first + " " + std::to_string(n));
    }
}

namespace {

// An enemy soldier or a patrol soldier: the creatures the mission trace follows.
bool EsSoldado(const Bicho* b) {
    // Told by the behaviour's type and not by side, so it is false for a null creature and for one
    // without a behaviour.
    return b &&
           (dynamic_cast<const ComporAlemanScript*>(b->compor) || dynamic_cast<const ComporPatrullero*>(b->compor));
}

// "%.1f" whatever the locale.
std::string UnDecimal(float x) {
    char texto[32];
    const auto r = std::to_chars(texto, texto + sizeof texto, x, std::chars_format::fixed, 1);
    return std::string(texto, r.ptr);
}

} // namespace

void PruebasDesarrollo::EstadoPatrulla(const EntePatrulla& p, int32_t estado) {
    // States are gathered in the order they were set, because several may come within one tick.
    // The patrol's address serves only as a key and is never followed from the map.
    if (!Calibrando()) estadosPatrullas_[&p].push_back(estado);
}

void PruebasDesarrollo::AnotaPatrullas(bool escribe) {
    const int64_t tick = TickActual();
    const ListaEnlazada<Ente*>& entes = g_Mundo->entes;
    // With "escribe" false the loop does not run at all; only the clearing at the end takes
    // effect.
    for (NodoLista* n = entes.GetPrimerNodo(); escribe && n; n = entes.GetSiguiente(n)) {
        const auto* p = dynamic_cast<const EntePatrulla*>(ListaEnlazada<Ente*>::GetElemento(n));
        if (!p) continue;
        const char* nombre = p->GetNombre();
        const std::string token = nombre && nombre[0] ? nombre : "-";
        const auto puestos = estadosPatrullas_.find(p);
        const bool cambia = puestos != estadosPatrullas_.end() && !puestos->second.empty();
        // A line for each time the state was set in the tick, even to the same state.
        if (cambia)
            for (int32_t e : puestos->second)
                trazaMision_.Linea(std::to_string(tick) + " PATRULLA " + token + " " + std::to_string(e));
        // Positions are written when the state was set in this tick and otherwise at each 25th
        // tick: at tick 50 without a change there are POS lines, at tick 51 none.
        if (!cambia && tick % 25 != 0) continue;
        for (uint32_t i = 0; i < p->GetNumMiembros(); ++i)
            if (const Bicho* b = p->GetMiembro(i))
                trazaMision_.Linea(std::to_string(tick) + " POS " + TokenPrueba(b) + " " + UnDecimal(b->pos[0]) + " " +
                                   UnDecimal(b->pos[1]) + " " + UnDecimal(b->pos[2]));
    }
    // Written or, at the run's start (a load's included), passed over: the states set are done with.
    estadosPatrullas_.clear();
}

void PruebasDesarrollo::AnotaAlarmas(bool escribe) {
    const GestoresMapa* g = g_Mundo->gestoresMapa;
    const ZonasAlarmaDinamicas* z = g ? g->zonasAlarma.get() : nullptr;
    // Without a manager of alarm zones the count is left untouched.
    if (!z) return;
    const uint32_t n = z->GetNumAnadidas();
    // Counts zones by how many were ever added, so one that came and went is not missed. With 5
    // seen and 7 now there are 2 new ones; a total below the last one means that the counter
    // started again, and then the whole total is new.
    const size_t nuevas = n >= alarmasVistas_ ? n - alarmasVistas_ : n;
    alarmasVistas_ = n;
    if (!escribe) return;
    // New zones stand at the end of the list. With 3 zones and 2 new ones the loop starts at index
    // 1; taking the smaller of the two numbers keeps the start from falling below zero when more
    // were added than are left.
    const std::vector<ZonaAlarma>& zonas = z->GetZonas();
    // Zones that expired in the same tick are gone: the newest ones still kept are written.
    for (size_t i = zonas.size() - std::min(nuevas, zonas.size()); i < zonas.size(); ++i)
        trazaMision_.Linea(std::to_string(TickActual()) + " ALARMA " + UnDecimal(zonas[i].centro[0]) + " " +
                           UnDecimal(zonas[i].centro[1]) + " " + TextoEscenario(zonas[i].escenario) + " " +
                           UnDecimal(zonas[i].radio));
}

// Noises are written only for soldiers as sources. A noise without a key is written by its class,
// so class 4 becomes CLASE4.
void PruebasDesarrollo::RuidoRegistrado(int32_t clave, int32_t clase, const Bicho* fuente) {
    if (Calibrando()) return;
    if (!hayTrazaMision_ || !EsSoldado(fuente)) return;
    const std::string codigo = clave != 0 ? TextoEvento(clave) : "CLASE" + std::to_string(clase);
    trazaMision_.Linea(std::to_string(TickActual()) + " RUIDO " + codigo + " " + TokenPrueba(fuente));
}

// The same filter as for noises, so the trace follows the voices of soldiers and leaves out the
// rest.
void PruebasDesarrollo::VozDada(int32_t clave, const Bicho* b) {
    if (Calibrando()) return;
    if (hayTrazaMision_ && EsSoldado(b))
        trazaMision_.Linea(std::to_string(TickActual()) + " VOZ " + TokenPrueba(b) + " " + TextoEvento(clave));
}

void PruebasDesarrollo::DisparoDado(const Bicho* dueno, const Bicho* objetivo) {
    if (Calibrando()) return;
    // The soldiers' shots, a co-pilot's from his seat and those a driver or pilot orders of his vehicle.
    const Compor* c = dueno ? dueno->compor : nullptr;
    // These crews are not soldiers in the sense of EsSoldado, so they are let in by their own
    // behaviour types.
    const bool aBordo = dynamic_cast<const ComporCopilotoAleman*>(c) || dynamic_cast<const ComporConductorAleman*>(c) ||
                        dynamic_cast<const ComporConductorPatrullera*>(c);
    // A shot without a target creature is not written.
    if (hayTrazaMision_ && objetivo && (EsSoldado(dueno) || aBordo))
        trazaMision_.Linea(std::to_string(TickActual()) + " DISPARO " + TokenPrueba(dueno) + " " +
                           TokenPrueba(objetivo));
}

void PruebasDesarrollo::CanonazoDado(const Bicho* canion, const Bicho* artillero, const float objetivo[3]) {
    if (Calibrando()) return;
    // Needs the gun and the point aimed at, while the gunner may be absent. Only x and y of the
    // target are written.
    if (hayTrazaMision_ && canion && objetivo)
        trazaMision_.Linea(std::to_string(TickActual()) + " CANONAZO " + TokenPrueba(canion) + " " +
                           (artillero ? TokenPrueba(artillero) : std::string("-")) + " " + UnDecimal(objetivo[0]) +
                           " " + UnDecimal(objetivo[1]));
}

// Serves allies, animals, rail drivers and boat pilots alike: the hooks bring them all here, so a
// COMPOR line has to be read together with the kind of creature its token names.
void PruebasDesarrollo::ModoChusma(const Bicho* b, int32_t modo, int32_t tarea) {
    if (Calibrando()) return;
    if (!hayInforme_) return;
    const int64_t tick = g_Mundo ? int64_t(g_Mundo->tickJuego) : 0;
    informe_.Linea("COMPOR " + std::to_string(tick) + " " + TokenPrueba(b) + " " + std::to_string(modo) + " " +
                   std::to_string(tarea));
}

void PruebasDesarrollo::ArmaChusma(const Bicho* b, bool armado, bool bazooka) {
    if (Calibrando() || !hayInforme_) return;
    const int64_t tick = g_Mundo ? int64_t(g_Mundo->tickJuego) : 0;
    informe_.Linea("ARMA " + std::to_string(tick) + " " + TokenPrueba(b) + " " + (armado ? "1" : "0") + " " +
                   (bazooka ? "1" : "0"));
}

void PruebasDesarrollo::ClaseNueva(const char* registro, const char* nombre) {
    // The hook is shared by the report and the census, and either of them is enough to go on.
    if (!hayInforme_ && !censo_.IsAbierto()) return;
    if (Calibrando()) {
        // Only remembers that a class was met; FrameMenus sees the mark after the calibration and
        // restarts the count, so the class can be announced again.
        clasesDeCalibracion_ = true;
        return;
    }
    // The same text goes to the report and to the census.
    const std::string linea = std::string("CLASE ") + registro + " " + nombre;
    if (hayInforme_) informe_.Linea(linea);
    censo_.Linea(linea);
}

void PruebasDesarrollo::OrdenDada(const Bicho* b, const Orden& o) {
    if (Calibrando()) return;
    // The order is written with the number of its type alone; its parameters do not appear.
    if (!hayInforme_) return;
    const int64_t tick = g_Mundo ? int64_t(g_Mundo->tickJuego) : 0;
    informe_.Linea("ORDEN " + std::to_string(tick) + " " + TokenPrueba(b) + " " + std::to_string(o.tipo));
}

void PruebasDesarrollo::Pulsado(const PickVisor& p) {
    if (!hayInforme_) return;
    const int64_t tick = g_Mundo ? int64_t(g_Mundo->tickJuego) : 0;
    // The creature picked directly comes first, then the one behind the picked entity; with
    // neither the column is "-".
    const Bicho* b = p.bicho ? p.bicho : p.ente ? p.ente->bicho : nullptr;
    informe_.Linea("PUNTERO " + std::to_string(tick) + " " + InformeDesarrollo::Real(p.mundo[0]) + " " +
                   InformeDesarrollo::Real(p.mundo[1]) + " " + InformeDesarrollo::Real(p.mundo[2]) + " " +
                   TextoEscenario(p.escenario) + " " + (b ? TokenPrueba(b) : "-"));
}

void PruebasDesarrollo::TurnoJugado(int32_t turno, int32_t crc1, int32_t crc2) {
    if (!hayInforme_) return;
    const int64_t ticks = g_Mundo ? int64_t(g_Mundo->tickJuego) : 0;
    // The two checks follow the turn and the tick, so the reports of two machines can be laid side
    // by side to find the first turn in which they differ.
    informe_.Linea("TURNO " + std::to_string(turno) + " " + std::to_string(ticks) + " " + std::to_string(crc1) + " " +
                   std::to_string(crc2));
}

void PruebasDesarrollo::Desincronizacion(int32_t turno) {
    // Carries the turn number alone, to be matched with the TURNO lines.
    if (hayInforme_) informe_.Linea("DESINCRONIZACION " + std::to_string(turno));
}

void PruebasDesarrollo::LineaChat(const std::string& linea) {
    // Stamped with the frame and not the tick, and the chat text comes last because it may contain
    // spaces.
    if (hayInforme_) informe_.Linea("CHAT " + std::to_string(frame_) + " " + linea);
}

void PruebasDesarrollo::StreamCambiado(const char* accion, const char* nombre) {
    if (hayInforme_) informe_.Linea("STREAM " + std::to_string(frame_) + " " + accion + " " + nombre);
}

void PruebasDesarrollo::SonidoClave(const Bicho* c, int32_t evento, int32_t clave) {
    // Without a creature there is neither a token nor a place to write.
    if (!hayInforme_ || !c) return;
    informe_.Linea("CLAVE " + std::to_string(TickActual()) + " " + TokenPrueba(c) + " " + std::to_string(evento) + " " +
                   TextoEvento(clave) + " " + TextoEscenario(c->escenario) + " " + InformeDesarrollo::Real(c->pos[0]) +
                   " " + InformeDesarrollo::Real(c->pos[1]) + " " + InformeDesarrollo::Real(c->pos[2]));
}

void PruebasDesarrollo::MapaCentrado(const float punto[3]) {
    if (!hayInforme_) return;
    // The point handed, then the centre of the area the main viewer shows after it.
    std::string linea = "MINIMAPA " + std::to_string(TickActual()) + " " + InformeDesarrollo::Real(punto[0]) + " " +
                        InformeDesarrollo::Real(punto[1]) + " " + InformeDesarrollo::Real(punto[2]);
    float centro[3] = {}, extension[3] = {};
    const GestorVisores* gv = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    // The area is added only when the viewers can give one, so a MINIMAPA line has either three or
    // six coordinates.
    if (gv && gv->GetAreaVisible(centro, extension))
        linea += " " + InformeDesarrollo::Real(centro[0]) + " " + InformeDesarrollo::Real(centro[1]) + " " +
                 InformeDesarrollo::Real(centro[2]);
    informe_.Linea(linea);
}

void PruebasDesarrollo::MensajeDescartado(uint32_t de, int32_t cuenta, const char* motivo) {
    if (hayInforme_)
        informe_.Linea("DESCARTADO " + std::to_string(frame_) + " " + std::to_string(de) + " " +
                       std::to_string(cuenta) + " " + motivo);
}

// The time stamp of the mission lines. During a tick it is the number taken in AntesTick, so
// notices from one tick agree even if the world's counter moves on meanwhile; outside it is the
// counter itself, or 0 without a world.
int64_t PruebasDesarrollo::TickActual() const {
    if (enTick_) return tickEnCurso_;
    return g_Mundo ? int64_t(g_Mundo->tickJuego) : 0;
}

// Turns an event code back into the name it was packed from, or into its decimal number when the
// bytes do not form one.
std::string PruebasDesarrollo::TextoEvento(int32_t codigo) {
    const uint32_t c = uint32_t(codigo);
    std::string texto;
    bool fin = false;
    // Reads from the highest byte down. 0x41420000 gives "AB". A plain 65 has its zeros first and
    // a byte after them, so it is written as "65"; so is a code with a zero between letters, or
    // with a blank or unprintable byte.
    for (int i = 3; i >= 0; --i) {
        const uint8_t b = uint8_t(c >> (8 * i));
        if (b == 0) {
            fin = true;
            continue;
        }
        if (fin || b <= 0x20 || b >= 0x7F) return std::to_string(codigo);
        texto += char(b);
    }
    // Code 0 gives no letters at all and comes out as "0".
    return texto.empty() ? std::to_string(codigo) : texto;
}

void PruebasDesarrollo::EventoDespachado(int32_t codigo) {
    if (Calibrando()) return;
    // Written as the event is dispatched, in the same form as the names a step script accepts, so
    // a traced event can be used in an EVENTO step.
    if (hayTrazaMision_) trazaMision_.Linea(std::to_string(TickActual()) + " EVENTO " + TextoEvento(codigo));
}

void PruebasDesarrollo::BriefingPedido(const char* fichero) {
    if (Calibrando()) return;
    if (hayTrazaMision_)
        trazaMision_.Linea(std::to_string(TickActual()) + " BRIEFING " + (fichero && fichero[0] ? fichero : "-"));
}

void PruebasDesarrollo::FinPedido(int32_t tipo, const char* texto, const int32_t* resultados) {
    if (Calibrando()) return;
    // Set whether or not there is an output, since the end of the mission is also of use to a run
    // without a report.
    misionTerminada_ = true;
    if (hayInforme_) informe_.Linea("FIN " + std::to_string(frame_) + " " + std::to_string(tipo));
    if (!hayTrazaMision_) return;
    // Appended piece by piece: "x" + std::string trips a false -Wrestrict at -O3.
    std::string l = std::to_string(TickActual());
    l += " FIN ";
    l += std::to_string(tipo);
    l += ' ';
    l += texto && texto[0] ? texto : "-";
    // The nine results are optional: with a null pointer the loop does not start and the line ends
    // after the text.
    for (int i = 0; resultados && i < 9; ++i) {
        l += ' ';
        l += std::to_string(resultados[i]);
    }
    trazaMision_.Linea(l);
}

void PruebasDesarrollo::Fin() {
    // Several ways of ending a run may lead here; the mark lets the first one write and makes the
    // others return.
    if (fin_) return;
    fin_ = true;
    // A run that stayed in the menus has no world to describe, so the dialogs' part is all that is
    // reported.
    if (!g_Mundo) {
        if (hayInforme_ && g_ListaDialogos) g_ListaDialogos->Informe(informe_);
        return;
    }
    if (hayEstado_)
        for (const std::string& l : LineasEstado()) estado_.Linea(l);
    if (hayTrazaMision_ && g_Mundo->mision) {
        // The names are held in fixed arrays that may be filled to the last character, so strnlen
        // limits the reading to the array.
        if (const FlagsMision* f = g_Mundo->mision->GetFlags())
            for (const FlagsMision::Flag& x : f->flags)
                trazaMision_.Linea("FLAG " + std::string(x.nombre, strnlen(x.nombre, sizeof x.nombre)) + " " +
                                   std::to_string(x.valor));
        if (const InfoJugador* info = g_Mundo->mision->GetInfoJugador())
            for (const InfoJugador::Entrada& e : info->entradas)
                trazaMision_.Linea("INFO " + std::string(e.nombre, strnlen(e.nombre, sizeof e.nombre)) + " " +
                                   std::to_string(e.visible) + " " + std::to_string(e.conseguido));
        if (const EstadisticasMision* e = g_Mundo->mision->GetEstadisticas()) trazaMision_.Linea(LineaEstadisticas(*e));
        if (const LogicaMision* l = g_Mundo->mision->GetLogica())
            trazaMision_.Linea("LOGICA " + std::to_string(l->GetTipo()));
    }
    // What follows belongs to the report alone; the state and the mission trace have been written
    // above.
    if (!hayInforme_) return;
    informe_.Linea("TICK " + std::to_string(g_Mundo->tickJuego));
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    // The list is walked again for each group of lines instead of writing everything about one
    // creature together. Lines of one kind thus stay next to each other, in the order of the
    // world's list, which makes two reports easy to compare.
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) informe_.Linea(LineaBicho(*b));
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            // These helpers answer with an empty text for a creature they do not apply to, and the
            // caller leaves out the line. The later passes follow the same rule.
            const std::string v = LineaVehiculo(*b);
            if (!v.empty()) informe_.Linea(v);
            const std::string d = LineaDerrapeInforme(*b);
            if (!d.empty()) informe_.Linea(d);
            const std::string t = LineaTapaInforme(*b);
            if (!t.empty()) informe_.Linea(t);
            const std::string c = LineaConduceInforme(*b);
            if (!c.empty()) informe_.Linea(c);
            const std::string k = LineaConjuntoInforme(*b);
            if (!k.empty()) informe_.Linea(k);
        }
    // A pass for the people: orders, route, death and figure of enemy soldiers, and the UNIDAD
    // line of player units.
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            const std::string v = LineaSoldado(*b);
            if (!v.empty()) informe_.Linea(v);
            const std::string r = LineaRutaSoldado(*b);
            if (!r.empty()) informe_.Linea(r);
            const std::string mu = LineaMuerteSoldado(*b);
            if (!mu.empty()) informe_.Linea(mu);
            const std::string fi = LineaFiguraSoldado(*b);
            if (!fi.empty()) informe_.Linea(fi);
            const std::string un = LineaUnidad(*b);
            if (!un.empty()) informe_.Linea(un);
        }
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            const std::string v = LineaCopiloto(*b);
            if (!v.empty()) informe_.Linea(v);
        }
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            const std::string v = LineaCubierta(*b);
            if (!v.empty()) informe_.Linea(v);
        }
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            const std::string v = LineaMina(*b);
            if (!v.empty()) informe_.Linea(v);
        }
    // A pass for what is drawn: model, look, shadow, parachute and the animator that follows
    // another.
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            const std::string v = LineaModelo(*b);
            if (!v.empty()) informe_.Linea(v);
            const std::string a = LineaAspecto(*b);
            if (!a.empty()) informe_.Linea(a);
            const std::string so = LineaSombra(*b);
            if (!so.empty()) informe_.Linea(so);
            const std::string pa = LineaParacaidas(*b);
            if (!pa.empty()) informe_.Linea(pa);
            const std::string g = LineaSigueInforme(*b);
            if (!g.empty()) informe_.Linea(g);
        }
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) {
            const FiltroModelo3d* f = b->animador ? b->animador->GetFiltroModelo() : nullptr;
            // Only values that differ from zero are written, so an untwisted body and an object
            // without bias add no lines.
            if (f && f->GetTorsion() != 0.0f)
                informe_.Linea("TORSION " + TokenPrueba(b) + " " + InformeDesarrollo::Real(f->GetTorsion()));
            const GEObjeto3D* o = b->animador ? b->animador->GetObjetoEscena() : nullptr;
            if (o && o->sesgo != 0) informe_.Linea("SESGO " + TokenPrueba(b) + " " + std::to_string(o->sesgo));
        }
    // The number advances for empty entries too, so it is the lamp's position in the world's list
    // and not a count of the lines written.
    int32_t i = 0;
    for (IteradorLista<Farola*> it(g_Mundo->farolas); !it.IsFin(); it.Next(), ++i)
        if (const Farola* f = it.Get())
            informe_.Linea("FAROLA " + std::to_string(i) + " " + TextoEscenario(f->escenario) + " " +
                           InformeDesarrollo::Real(f->pos[0]) + " " + InformeDesarrollo::Real(f->pos[1]) + " " +
                           InformeDesarrollo::Real(f->pos[2]) + " " + std::to_string(f->derribada));
    if (const GestorAtropellos* g = g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->atropellos.get() : nullptr) {
        const RegistroEscape& e = g->escape;
        // The polygon is written as present or not; its address would differ from one run to the
        // next.
        informe_.Linea("ATROPELLOS " + std::to_string(g->cargado) + " " + InformeDesarrollo::Real(e.pos[0]) + " " +
                       InformeDesarrollo::Real(e.pos[1]) + " " + InformeDesarrollo::Real(e.pos[2]) + " " +
                       std::to_string(int(e.poligono != nullptr)));
    }
    // The walkers each fence area has recorded touching it, in the order they came.
    for (Area* a : g_Mundo->areas)
        if (const auto* v = dynamic_cast<const AreaValla*>(a)) {
            const std::vector<Bicho*> bichos = v->GetBichos();
            // Areas that nobody has touched are passed over.
            if (bichos.empty()) continue;
            std::string linea = "ROCEVALLA " + std::string(v->nombre, strnlen(v->nombre, sizeof v->nombre));
            for (const Bicho* b : bichos) linea += " " + TokenPrueba(b);
            informe_.Linea(linea);
        }
    // The creatures each door's proximity zone collected in the last tick, in the order it took them,
    // after the door's swing state.
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m)) {
        const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
        const auto* p = b ? dynamic_cast<const ComporPuerta*>(b->GetComportamiento()) : nullptr;
        const ZonaPuerta* z = p ? p->GetZona() : nullptr;
        // A door without a zone, or with nobody in it, writes no line.
        if (!z || !z->bichos.GetNumElementos()) continue;
        std::string linea = "ZONAPUERTA " + TokenPrueba(b) + " " + std::to_string(p->GetEstado());
        for (NodoLista* n = z->bichos.GetPrimerNodo(); n; n = z->bichos.GetSiguiente(n))
            linea += " " + TokenPrueba(ListaEnlazada<Bicho*>::GetElemento(n));
        informe_.Linea(linea);
    }
    // The creature whose view the interface follows (the view indicator's, when enemy views show).
    if (const PaseBichos* p = g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->pase.get() : nullptr)
        informe_.Linea("OBSERVADO " + (p->GetBicho() ? TokenPrueba(p->GetBicho()) : std::string("-")));
    // The floor polygons closed to walkers (a hooked hook's, a door's, a zone's), sector by sector.
    for (uint32_t k = 0; const Sector* s = g_Mundo->GetSector(k); ++k) {
        // Polygons come in two groups but share one numbering, so the loop runs over the sum of
        // both counts. The outer loop ends at the first sector number that gives null.
        const int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
        for (int32_t j = 0; j < n; ++j)
            if (s->GetPoligonoGlobal(uint32_t(j))->flags & PoligonoSuelo::kBloqueado)
                informe_.Linea("BLOQUEADO " + std::string(s->nombre) + " " + std::to_string(j));
    }
    // The fixed wall segments (special volumes) the floor polygons hold as occupants.
    for (uint32_t k = 0; const Sector* s = g_Mundo->GetSector(k); ++k) {
        const int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
        for (int32_t j = 0; j < n; ++j) {
            const PoligonoSuelo* p = s->GetPoligonoGlobal(uint32_t(j));
            // The flag is looked at first, so polygons marked as having no occupants are passed
            // over without walking their lists.
            if (!(p->flags & PoligonoSuelo::kConOcupantes)) continue;
            for (const Ocupante& o : p->ocupantes)
                if (const VolumenEspecial* v = o.GetObjeto())
                    informe_.Linea("TRAMO " + std::string(s->nombre) + " " + std::to_string(j) + " " +
                                   InformeDesarrollo::Real(v->pos[0]) + " " + InformeDesarrollo::Real(v->pos[1]) + " " +
                                   InformeDesarrollo::Real(v->pos[2]));
        }
    }
    // The doors held in their floor polygons' door slots.
    for (uint32_t k = 0; const Sector* s = g_Mundo->GetSector(k); ++k) {
        // Numbered as in the two loops above, so the index in a HUECOPUERTA line can be matched
        // with those of BLOQUEADO and TRAMO.
        const int32_t n = s->GetNumPoligonos1() + s->GetNumPoligonos2();
        for (int32_t j = 0; j < n; ++j)
            if (const Bicho* d = s->GetPoligonoGlobal(uint32_t(j))->puertaRegistrada)
                informe_.Linea("HUECOPUERTA " + std::string(s->nombre) + " " + std::to_string(j) + " " +
                               TokenPrueba(d));
    }
    // The passage each character's reference names (the last one it crossed by the movement manager).
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m); b && b->GetReferencia1())
            informe_.Linea("REFERENCIA " + TokenPrueba(b) + " " + TokenPrueba(b->GetReferencia1()));
    // One creature may give several lines here, one for each item placed in its grid.
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m))
            for (const std::string& c : LineasCelda(*b)) informe_.Linea(c);
    // The items their holders mark as in use (a tool while its action runs).
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m);
            b && b->contenedor && b->contenedor->contenido && b->contenedor->contenido->IsEnUso(b))
            informe_.Linea("USO " + TokenPrueba(b->contenedor) + " " + TokenPrueba(b));
    // Without an interface there are no PANEL lines at all, which differs from "PANEL -", an
    // interface with no active panel.
    if (g_SupraInterfaz && g_SupraInterfaz->gestorInterfaz) {
        GestorInterfaz& g = *g_SupraInterfaz->gestorInterfaz;
        for (const auto& e : g.elementos)
            if (auto* p = dynamic_cast<PanelMochila*>(e.get())) informe_.Linea(LineaPanel(*p));
        // The active panel: its character, MULTIPLE with its members, CHUSMA, or none.
        informe_.Linea("PANEL " + NombrePanelActivoPruebas(g));
        if (const auto* multiple = dynamic_cast<const PanelMultiple*>(g.GetPanelActivo()))
            for (const Bicho* b : multiple->entradas) informe_.Linea("SELECCION " + TokenPrueba(b));
    }
    // The dialogs come last, as they do in a run without a world, where they are the whole report.
    if (g_ListaDialogos) g_ListaDialogos->Informe(informe_);
}

std::vector<std::string> PruebasDesarrollo::LineasCelda(const Bicho& b) {
    std::vector<std::string> r;
    const CuadriculaMochila* c = b.cuadricula;
    if (!c) return r;
    // An item that has been lifted out of its cell is left out, because its stored cell is no
    // longer where it lies.
    for (NodoLista* n = c->colocaciones.GetPrimerNodo(); n; n = c->colocaciones.GetSiguiente(n))
        if (const ColocacionMochila* k = ListaEnlazada<ColocacionMochila*>::GetElemento(n); k && !k->levantado)
            r.push_back("CELDA " + TokenPrueba(&b) + " " + TokenPrueba(k->objeto) + " " + std::to_string(k->x) + " " +
                        std::to_string(k->y));
    return r;
}

std::string PruebasDesarrollo::LineaPanel(PanelMochila& p) {
    const AccionInterfaz* a = p.GetAccion();
    // Stays at -1 when the panel has no action or when its action is not in the table.
    int32_t indice = -1;
    for (int32_t i = 0; a && i < kNumAccionesInterfaz; ++i)
        if (GetAccionInterfaz(i) == a) indice = i;
    std::string l = "PANEL " + TokenPrueba(p.GetBicho()) + " " + std::to_string(indice);
    // The array has the greatest size a panel can need; GetElementos fills it and sets n to the
    // number in use.
    ElementoPanel e[SubInterfaz::kMaxElementos];
    int32_t n = 0;
    p.GetElementos(n, e);
    for (int32_t i = 0; i < n; ++i) {
        l += ' ';
        // Each element is written as name, colon and values. The triple bar has three numbers, the
        // life bar its fill, and the rest four: available, greyed, marked and count, as in
        // "NAME:1,0,0,3".
        l += GetNombreElemento(e[i].idElemento);
        l += ':';
        if (e[i].idElemento == ElementoPanel::kTriBarras)
            l += std::to_string(e[i].valores[0]) + "," + std::to_string(e[i].valores[1]) + "," +
                 std::to_string(e[i].valores[2]);
        else if (e[i].idElemento == ElementoPanel::kBarraVida)
            l += std::to_string(e[i].relleno);
        else
            l += std::to_string(e[i].disponible) + "," + std::to_string(e[i].gris) + "," +
                 std::to_string(e[i].marcado) + "," + std::to_string(e[i].numero);
    }
    return l;
}

// One line per creature and tick, with a fixed number of columns so that two traces can be
// compared word by word.
std::string PruebasDesarrollo::LineaTraza(int32_t tick, const Bicho& b) {
    const auto* u = dynamic_cast<const ComporUsuario*>(b.compor);
    const auto* m = dynamic_cast<const MotorPeaton*>(b.motor);
    const auto* t = dynamic_cast<const MotorTiburon*>(b.motor);
    // Followed are player units and creatures with a walker's or a shark's motor; the rest give an
    // empty text.
    if (!u && !m && !t) return {};
    // The motor column depends on its type: the walker's state, the shark's state, or "-" for a
    // player unit with some other motor.
    std::string s = std::to_string(tick) + " " + TokenPrueba(&b) + " " + TextoEscenario(b.escenario) + " " +
                    RealDos(b.pos[0]) + " " + RealDos(b.pos[1]) + " " + RealDos(b.pos[2]) + " " +
                    (m   ? std::to_string(m->estadoPeaton)
                     : t ? std::to_string(t->estadoTiburon)
                         : "-") +
                    " " + HexPrueba(b.flagsEstado) + " " + std::to_string(b.vida) + " " +
                    std::to_string(b.GetNumContenidos()) + " ";
    // Five fillers stand in for the action, the three interface words and the portrait gesture,
    // which only a player unit has, so both kinds of line are equally long.
    if (!u) return s + "0 - - - -";
    // 0 means that no action is running.
    const int32_t accion = u->accionActual ? u->accionActual->GetCodigo() : 0;
    const EstadoInterfazUnidad& e = u->estadoInterfaz;
    return s + std::to_string(accion) + " " + HexPrueba(e.GetPalabra(11)) + " " + HexPrueba(e.GetPalabra(13)) + " " +
           HexPrueba(e.GetPalabra(20)) + " " + HexPrueba(uint32_t(e.gestoRetrato));
}

std::string PruebasDesarrollo::LineaUnidad(const Bicho& b) {
    const auto* u = dynamic_cast<const ComporUsuario*>(b.compor);
    if (!u) return {};
    const EstadoInterfazUnidad& e = u->estadoInterfaz;
    // The token column after the flags is "-" when the unit distracts nobody.
    return "UNIDAD " + TokenPrueba(&b) + " " + std::to_string(u->estado) + " " + HexPrueba(b.flagsVisibilidad) + " " +
           HexPrueba(b.flagsPersonaje) + " " + TokenPrueba(e.soldadoDistraido) + " " +
           InformeDesarrollo::Real(e.posObjetivo.x) + " " + InformeDesarrollo::Real(e.posObjetivo.y) + " " +
           InformeDesarrollo::Real(e.posObjetivo.z);
}

std::string PruebasDesarrollo::LineaBicho(const Bicho& b) {
    Motor* motor = b.motor;
    // The holder is the carrier if there is one and otherwise what the creature is inside of. The
    // heading is the raw binary angle, and the last two columns are the pixel from PixelBicho.
    return "BICHO " + TokenPrueba(&b) + " " + TextoEscenario(b.escenario) + " " + InformeDesarrollo::Real(b.pos[0]) +
           " " + InformeDesarrollo::Real(b.pos[1]) + " " + InformeDesarrollo::Real(b.pos[2]) + " " +
           std::to_string(b.angulo) + " " + std::to_string(b.vida) + " " + std::to_string(b.bando) + " " +
           TokenPrueba(b.portador ? b.portador : b.dentroDe) + " " +
           (motor ? std::to_string(motor->GetEstado()) : "-") + " " + PixelBicho(b);
}

// The pixel at which a script could press the creature, or "-1 -1" when it is held, lies outside
// the picture or is in a scenario that the main viewer does not show.
std::string PruebasDesarrollo::PixelBicho(const Bicho& b) {
    int32_t x = -1, y = -1;
    const float p[3] = {b.pos[0], b.pos[1], b.pos[2]};
    // A held or carried entity is not on the screen of its own.
    if (b.portador || b.dentroDe || b.contenedor || !PixelVisorPruebas(p, b.escenario, x, y)) x = y = -1;
    return std::to_string(x) + " " + std::to_string(y);
}

// Describes a creature in one line of the state file. The last column is the behaviour's own text
// squeezed into a single word; when there is none, the word from EstadoLuzPuerta; and failing that
// "-".
std::string PruebasDesarrollo::LineaEstadoBicho(const Bicho& b) {
    char texto[128] = {};
    std::string info;
    if (b.WriteInfoCompor(texto, int32_t(sizeof texto))) {
        // Colour codes are a tab and three digits; any other blank becomes one '_'.
        for (size_t i = 0; texto[i]; ++i) {
            const char c = texto[i];
            // The tests run from left to right and stop at the first that fails, so a tab near the
            // end of the text does not lead past the terminator.
            if (c == '\t' && std::isdigit(uint8_t(texto[i + 1])) && std::isdigit(uint8_t(texto[i + 2])) &&
                std::isdigit(uint8_t(texto[i + 3]))) {
                // Three digits are skipped here and the tab by the loop's own step: a tab and
                // "255" before "Hola  mundo" leave "Hola_mundo".
                i += 3;
                continue;
            }
            // The cast matters: as a signed char an accented letter would be negative and would
            // pass for a blank.
            if (uint8_t(c) <= ' ') {
                // Blanks at the start are dropped and a run of them gives one mark, because
                // nothing is added after an existing '_'.
                if (!info.empty() && info.back() != '_') info += '_';
                continue;
            }
            info += c;
        }
        while (!info.empty() && info.back() == '_') info.pop_back();
    }
    if (info.empty()) info = EstadoLuzPuerta(b.GetComportamiento());
    // Looks one step further than LineaBicho: a creature kept in a container also names that
    // container as its holder.
    const Bicho* portador = b.portador ? b.portador : b.dentroDe ? b.dentroDe : b.contenedor;
    return "BICHO " + TokenPrueba(&b) + " " + std::to_string(b.tipo) + " " + TextoEscenario(b.escenario) + " " +
           InformeDesarrollo::Real(b.pos[0]) + " " + InformeDesarrollo::Real(b.pos[1]) + " " +
           InformeDesarrollo::Real(b.pos[2]) + " " + std::to_string(int(b.visible)) + " " +
           (portador ? TokenPrueba(portador) : "-") + " " + (info.empty() ? "-" : info);
}

// Builds the whole state as text without writing it, so it can be used apart from Fin. Without a
// world the list is empty.
std::vector<std::string> PruebasDesarrollo::LineasEstado() {
    std::vector<std::string> r;
    if (!g_Mundo) return r;
    const ListaEnlazada<Bicho*>& l = g_Mundo->bichos.miembros;
    for (NodoLista* m = l.GetPrimerNodo(); m; m = l.GetSiguiente(m))
        if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(m)) r.push_back(LineaEstadoBicho(*b));
    // Explosions still going on, with the ticks they hold at this moment.
    for (NodoLista* m = g_Mundo->explosiones.GetPrimerNodo(); m; m = g_Mundo->explosiones.GetSiguiente(m))
        if (const Explosion* e = ListaEnlazada<Explosion*>::GetElemento(m)) {
            // Then the tokens of what it has hit, in hit order.
            std::string linea = "EXPLOSION " + std::to_string(e->tipo) + " " + InformeDesarrollo::Real(e->radio) + " " +
                                std::to_string(e->ticks);
            for (NodoLista* n = e->golpeados.GetPrimerNodo(); n; n = e->golpeados.GetSiguiente(n))
                if (const Bicho* b = ListaEnlazada<Bicho*>::GetElemento(n)) linea += " " + TokenPrueba(b);
            r.push_back(linea);
        }
    const GestoresMapa* g = g_Mundo->gestoresMapa;
    if (g && g->granadas)
        for (const RegistroGranada& x : g->granadas->GetGranadas()) r.push_back("GRANADA " + std::to_string(x.cuenta));
    if (g && g->paredesRompibles)
        for (const auto& p : g->paredesRompibles->piezas) {
            // A look without a name is written as its number.
            const char* aspecto = GetNombreAspecto(p->aspecto);
            r.push_back("PAREDROTA " + TextoEscenario(p->escenario) + " " + InformeDesarrollo::Real(p->pos[0]) + " " +
                        InformeDesarrollo::Real(p->pos[1]) + " " + InformeDesarrollo::Real(p->pos[2]) + " " +
                        (aspecto && aspecto[0] ? std::string(aspecto) : std::to_string(p->aspecto)) + " " +
                        std::to_string(int(p->animador && p->animador->IsModeloSombreado())));
        }
    for (IteradorLista<GestorDetectoresExplosion*> it(g_Mundo->detectoresExplosion); !it.IsFin(); it.Next())
        if (const GestorDetectoresExplosion* d = it.Get())
            r.push_back("DETECTOR " + (d->token[0] ? std::string(d->token, strnlen(d->token, sizeof d->token)) : "-"));
    for (const LuzDinamica* luz : g_Mundo->luces)
        if (luz)
            r.push_back("LUZ " + std::string(luz->GetNombre()) + " " + TextoEscenario(luz->escenario) + " " +
                        InformeDesarrollo::Real(luz->posicion[0]) + " " + InformeDesarrollo::Real(luz->posicion[1]) +
                        " " + InformeDesarrollo::Real(luz->posicion[2]) + " " +
                        InformeDesarrollo::Real(luz->objetivo[0]) + " " + InformeDesarrollo::Real(luz->objetivo[1]) +
                        " " + InformeDesarrollo::Real(luz->objetivo[2]) + " " + (luz->IsEncendida() ? "1" : "0"));
    // The cables the viewers draw, as the points they join.
    for (const Cable* c : g_Mundo->cables)
        if (c && c->IsPintadoDinamico() && c->GetNumNodos() >= 2) {
            // Each point is a single word of three numbers joined by commas, so the number of
            // words tells how many points the drawn line has.
            std::string linea = "CABLE " + std::string(c->GetNombre()) + " " + TextoEscenario(c->GetEscenario());
            for (const Vec3& q : PoligonalCable(*c))
                linea += " " + InformeDesarrollo::Real(q.x) + "," + InformeDesarrollo::Real(q.y) + "," +
                         InformeDesarrollo::Real(q.z);
            r.push_back(linea);
        }
    for (int32_t i = 0; i < g_Mundo->GetNumEscenarios(); ++i)
        if (const Escenario* e = g_Mundo->GetEscenario(i)) {
            // The stored count is held within the array, so neither a negative count nor one that
            // is too large can lead the loop outside it.
            const int32_t n = std::clamp(e->numCambiosAplicados, 0, int32_t(std::size(e->cambiosAplicados)));
            for (int32_t k = 0; k < n; ++k)
                r.push_back("SUSTITUCION " + TextoEscenario(i) + " " + std::to_string(e->cambiosAplicados[k]));
        }
    for (int32_t i = 0; i < g_Mundo->GetNumEscenarios(); ++i) {
        const Escenario* e = g_Mundo->GetEscenario(i);
        // The background is used only once it has been started; otherwise the pointer is null and
        // the loop below does not run.
        GEFondoObjetos* fondo = e && e->escena && e->escena->objetosFondo.iniciado ? &e->escena->objetosFondo : nullptr;
        for (int32_t k = 0; fondo && k < fondo->GetNumSprites(); ++k) {
            const GESpriteFondo& q = *fondo->GetSprite(k);
            r.push_back("QUEMADURA " + TextoEscenario(i) + " " + InformeDesarrollo::Real(q.pos.x) + " " +
                        InformeDesarrollo::Real(q.pos.y) + " " + InformeDesarrollo::Real(q.pos.z) + " " +
                        std::to_string(q.vida));
        }
    }
    return r;
}

std::string PruebasDesarrollo::LineaSoldado(const Bicho& b) {
    const auto* s = dynamic_cast<const ComporAlemanScript*>(b.compor);
    // Told by the behaviour's type: creatures without the enemy soldier's script give no line.
    if (!s) return {};
    return "SOLDADO " + TokenPrueba(&b) + " " + std::to_string(s->modo) + " " + std::to_string(s->instruccion) + " " +
           std::to_string(s->faseInstruccion) + " " + std::to_string(s->animAccion);
}

std::string PruebasDesarrollo::LineaRutaSoldado(const Bicho& b) {
    const auto* s = dynamic_cast<const ComporAlemanScript*>(b.compor);
    const NodoMapaInvasion* n = s && s->seguidorRuta ? s->seguidorRuta->GetNodoActual() : nullptr;
    // No line for a soldier without a route follower or without a current node; a node that has no
    // token is written as "-".
    if (!n) return {};
    return "RUTA " + TokenPrueba(&b) + " " + (n->GetToken().empty() ? std::string("-") : n->GetToken());
}

std::string PruebasDesarrollo::LineaMuerteSoldado(const Bicho& b) {
    const auto* s = dynamic_cast<const ComporAlemanScript*>(b.compor);
    const Muerte* m = s ? s->GetMuerte() : nullptr;
    // A soldier without a death record gives no line, so a MUERTE line means only that the record
    // exists. The vital state in it has to be read to know how he is.
    if (!m) return {};
    const char* anim = GetNombreAnimacion(m->animMuerte);
    return "MUERTE " + TokenPrueba(&b) + " " + std::to_string(m->estadoVital) + " " + std::to_string(m->tipoMuerte) +
           " " + (anim ? anim : "-") + " " + HexPrueba(b.flagsVisualizacion);
}

std::string PruebasDesarrollo::LineaFiguraSoldado(const Bicho& b) {
    if (!dynamic_cast<const ComporAlemanScript*>(b.compor)) return {};
    const Representacion* r = b.animador ? b.animador->GetRepresentacion() : nullptr;
    if (!r) return "FIGURA " + TokenPrueba(&b) + " - -";
    // The weapon parts the model draws now: the nodes named by the weapon families shown in hand.
    std::string partes;
    if (const InstanciaModelo* inst = b.animador->GetInstancia())
        for (const char* familia : {"pistola", "subfusil", "fusil", "bazooka", "arpon"}) {
            // A weapon family is taken as drawn when the model has a node of that name and the
            // node's bit is set in the instance's visible mask.
            const int32_t n = r->FindNodo(familia);
            // The mask is read as 32-bit words: node 37 is bit 5 of word 1. A missing node is
            // negative, and numbers above 63 lie beyond the two words looked at.
            if (n < 0 || n > 63 || !(inst->visible.w[n >> 5] >> (n & 31) & 1u)) continue;
            // Joined by commas without blanks, so several parts remain one column.
            partes += (partes.empty() ? "" : ",") + std::string(familia);
        }
    return "FIGURA " + TokenPrueba(&b) + " " + r->nombre + " " + (r->figraf.empty() ? std::string("-") : r->figraf) +
           " " + (partes.empty() ? std::string("-") : partes);
}

std::string PruebasDesarrollo::LineaCopiloto(const Bicho& b) {
    const auto* c = dynamic_cast<const ComporCopilotoAleman*>(b.compor);
    if (!c) return {};
    // The vehicle may be missing, in which case its token is "-".
    return "COPILOTO " + TokenPrueba(&b) + " " + std::to_string(c->estado) + " " + TokenPrueba(c->vehiculo);
}

std::string PruebasDesarrollo::LineaCubierta(const Bicho& b) {
    const auto* c = dynamic_cast<const ComporAliadoScript*>(b.compor);
    if (!c) return {};
    const ParapetoChusma& p = c->parapeto;
    // Only a person who has put up a cover or had one.
    if (!p.flags && !p.impactosSector && !p.impactosPuesto && !c->parapetoAgotado) return {};
    char flags[16];
    std::snprintf(flags, sizeof flags, "0x%x", unsigned(p.flags));
    // The two counts of hits stand beside the limit, so the line shows how much the cover still
    // bears. The last column tells whether the cover's object exists.
    return "CUBIERTA " + TokenPrueba(&b) + " " + flags + " " + std::to_string(p.impactosSector) + " " +
           std::to_string(p.impactosPuesto) + " " + std::to_string(p.maxImpactos) + " " +
           std::to_string(int(c->parapetoAgotado)) + " " + (p.objeto ? "1" : "0");
}

std::string PruebasDesarrollo::LineaMina(const Bicho& b) {
    const auto* c = dynamic_cast<const ComporMina*>(b.compor);
    if (!c) return {};
    // After the token come three marks of 0 or 1: whether the mine is meant to be visible, whether
    // it is in the selection list, and whether its state has the detected bit.
    return "MINA " + TokenPrueba(&b) + " " + std::to_string(int(b.visibleDeseado)) + " " +
           std::to_string(int((b.listasMundo & LISTA_SELE) != 0)) + " " +
           std::to_string(int((c->GetEstado() & ComporMina::kDetectada) != 0));
}

namespace {

// A picking volume: C:radius:height, P:x0:x1:y0:y1:height (the polygon's box and level top), -
// for none.
std::string TextoVolumen(const GEVolumenObjeto* v) {
    // Parts are joined by colons and hold no blanks, so the volume takes one column at the end of
    // the MODELO line.
    if (!v) return "-";
    if (v->GetTipo() == GEVolumenObjeto::TIPO_CILINDRO)
        return "C:" + InformeDesarrollo::Real(v->radio) + ":" + InformeDesarrollo::Real(v->altura);
    if (v->GetTipo() != GEVolumenObjeto::TIPO_POLIGONO || v->numVertices <= 0 || !v->vertices) return "-";
    // The box starts at the first vertex, so the loop begins at the second. Vertices (0,0), (4,1)
    // and (2,3) give x from 0 to 4 and y from 0 to 3.
    float x0 = v->vertices[0].x, x1 = x0, y0 = v->vertices[0].y, y1 = y0;
    for (int32_t i = 1; i < v->numVertices; i++) {
        x0 = std::min(x0, v->vertices[i].x), x1 = std::max(x1, v->vertices[i].x);
        y0 = std::min(y0, v->vertices[i].y), y1 = std::max(y1, v->vertices[i].y);
    }
    // For a level plane with an upward unit normal, z + d = 0, so the height is -d.
    return "P:" + InformeDesarrollo::Real(x0) + ":" + InformeDesarrollo::Real(x1) + ":" + InformeDesarrollo::Real(y0) +
           ":" + InformeDesarrollo::Real(y1) + ":" + InformeDesarrollo::Real(-v->plano.d);
}

} // namespace

std::string PruebasDesarrollo::LineaModelo(const Bicho& b) {
    const Animador* a = b.animador;
    if (!a || !a->IsCargado()) return {};
    float corte = 0.0f;
    const bool hayCorte = a->GetAlturaCorte(corte);
    const float* mira = a->GetPuntoMirada();
    const float* aux = a->GetPosModeloAux();
    const InstanciaModelo* inst = a->GetInstancia();
    const bool resalte = inst && (inst->bits & INST_RESALTE);
    // A model with these values at their defaults and in the scene gives no line. One departure is
    // enough, and then the whole set is written.
    if (a->GetModoModelo() == 0 && !a->IsModeloEnAgua() && a->GetPartesVisibles() < 0 && !resalte && !hayCorte &&
        !mira && !aux && a->IsEnEscena())
        return {};
    // Writes a point as one word of three numbers joined by commas, or "-" when there is none, so
    // the number of columns stays the same.
    auto punto = [](const float* p) {
        return p ? InformeDesarrollo::Real(p[0]) + "," + InformeDesarrollo::Real(p[1]) + "," +
                       InformeDesarrollo::Real(p[2])
                 : std::string("-");
    };
    return "MODELO " + TokenPrueba(&b) + " " + std::to_string(a->GetModoModelo()) + " " +
           std::to_string(int(a->IsModeloEnAgua())) + " " + std::to_string(a->GetPartesVisibles()) + " " +
           std::to_string(int(resalte)) + " " + (hayCorte ? InformeDesarrollo::Real(corte) : std::string("-")) + " " +
           punto(mira) + " " + punto(aux) + " " + InformeDesarrollo::Real(a->GetValorModeloAux()) + " " +
           std::to_string(int(a->IsEnEscena())) + " " + TextoVolumen(a->GetVolumen());
}

std::string PruebasDesarrollo::LineaSombra(const Bicho& b) {
    const Animador* a = b.animador;
    const GEObjeto3D* o = a ? a->GetObjetoSombra() : nullptr;
    GEObjetoAnimCache* d = a ? a->GetDibujableSombra() : nullptr;
    // Both the shadow's object and its drawable are needed: the first gives the place, the second
    // the scale and the size on the screen.
    if (!o || !d) return {};
    int32_t x = -1, y = -1;
    const float p[3] = {o->posicion.x, o->posicion.y, o->posicion.z};
    if (!PixelVisorPruebas(p, b.escenario, x, y)) x = y = -1;
    // The size the shadow was last drawn at in the main view; 0 0 when it was not.
    GERectangulo r{};
    // A hidden shadow may still hold the rectangle of an earlier drawing, so the flag is tested as
    // well and the size is set to zero.
    if (!d->GetRectPantalla(r, 0) || (o->flags & GEObjeto3D::FLAG_OCULTO)) r = {};
    return "SOMBRA " + TokenPrueba(&b) + " " + InformeDesarrollo::Real(p[0]) + " " + InformeDesarrollo::Real(p[1]) +
           " " + InformeDesarrollo::Real(p[2]) + " " + InformeDesarrollo::Real(d->escalaDibujo) + " " +
           std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(r.ancho) + " " + std::to_string(r.alto);
}

std::string PruebasDesarrollo::LineaParacaidas(const Bicho& b) {
    const auto* u = dynamic_cast<const ComporUsuario*>(b.compor);
    const Paracaidas* p = u ? u->paracaidas : nullptr;
    if (!p) return {};
    // The shadow sprite's own sequence and scale, as its saved record keeps them.
    const RepresentacionObjeto* s = p->sombra.get();
    // A parachute without a shadow sprite, or a sequence without a name, gives "-" here.
    const char* forma = s ? s->GetNombreSecuencia(s->secuencia) : nullptr;
    return "PARACAIDAS " + TokenPrueba(&b) + " " + std::to_string(int(p->activo)) + " " +
           std::to_string(int(p->aterrizado)) + " " + (forma ? forma : "-") + " " +
           (s ? InformeDesarrollo::Real(s->escala) : std::string("-"));
}

std::string PruebasDesarrollo::LineaAspecto(const Bicho& b) {
    const Animador* a = b.animador;
    // Only a model whose look has been fixed is reported.
    if (!a || !a->IsCargado() || !a->IsAspectoFijo()) return {};
    int32_t cambiados = 0;
    // Counts the entries that do not point to themselves: a remap of 0, 2, 1, 3 gives 2, and an
    // untouched one gives 0.
    if (const InstanciaModelo* inst = a->GetInstancia())
        for (size_t m = 0; m < inst->remapAspecto.size(); m++) cambiados += inst->remapAspecto[m] != int32_t(m);
    return "ASPECTO " + TokenPrueba(&b) + " " + GetNombreAspecto(a->GetAspecto()) + " " + std::to_string(cambiados);
}

std::string PruebasDesarrollo::LineaVehiculo(const Bicho& b) {
    // Every boardable vehicle: wheeled, boats, tanks, guns, patrol boats and barges.
    const auto* v = dynamic_cast<const ComporVehiculo*>(b.compor);
    if (!v) return {};
    const GestorEstadosVehiculo& estados = v->estados;
    const OcupanteHabitaculo* conductor = b.habitaculo ? b.habitaculo->GetConductor() : nullptr;
    // Two states stand side by side, the motor's and that of the engine manager, because they are
    // kept apart. A vehicle without a cabin is written with no driver and 0 occupants, and the
    // engine's recent states close the line.
    return "VEHICULO " + TokenPrueba(&b) + " " + TextoEscenario(b.escenario) + " " + InformeDesarrollo::Real(b.pos[0]) +
           " " + InformeDesarrollo::Real(b.pos[1]) + " " + InformeDesarrollo::Real(b.pos[2]) + " " +
           (b.motor ? std::to_string(b.motor->GetEstado()) : "-") + " " + std::to_string(estados.GetEstado()) + " " +
           TokenPrueba(conductor ? conductor->bicho : nullptr) + " " +
           std::to_string(b.habitaculo ? b.habitaculo->GetNumOcupantes() : 0) + " " + HistoriaMotor(estados);
}
