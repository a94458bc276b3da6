// The per-tick rebuild of the player unit's interface record, and the interface's key names of its
// entries.
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"

namespace {

// A reserve as a percentage of its maximum; 0 for no maximum.
float Porcentaje(float valor, float maximo) { return maximo > 0 ? valor / maximo * 100.0f : 0.0f; }

// Walks the contents list and stops at the first entry whose item has bit 0x8 in flagsExtra. A
// missing character or missing contents counts as no such item, and entries without an item are
// skipped.
bool TieneObjetoMarcado(const Bicho* b) {
    if (!b || !b->contenido) return false;
    const auto& lista = b->contenido->GetLista();
    for (NodoLista* n = lista.GetPrimerNodo(); n; n = lista.GetSiguiente(n)) {
        const EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n);
        if (e && e->bicho && (e->bicho->flagsExtra & 0x8)) return true;
    }
    return false;
}

struct FilaTextoClave {
    int32_t id;
    const char* nombre;
};

// Several ids can share one name, as 15, 16 and 17 do, but an id appears once, since the search
// takes the first match. The end row has to stay last: rows after it would not be reached.
constexpr FilaTextoClave kTextosClave[] = {
    {45, "CIZALLAS"},
    {44, "BOTIQUIN"},
    {42, "DETECTOR_DE_MINAS"},
    {71, "ESCALA_PORTATIL"},
    {62, "GANZUA"},
    {49, "PRISMATICOS"},
    {137, "RATA"},
    {15, "SENYUELO"},
    {16, "SENYUELO"},
    {17, "SENYUELO"},
    {46, "SOPLETE"},
    {41, "TABACO"},
    {23, "UNIFORME_ALEMAN"},
    {43, "VEHICULO"},
    {1, "PISTOLA"},
    {48, "BAZOOKA"},
    {13, "BOMBA_ACTIVABLE"},
    {14, "BOMBA_ACTIVABLE"},
    {4, "CUCHILLO"},
    {40, "GRANADA"},
    {157, "BOMBA_GAS"},
    {3, "RIFLE_CORTO"},
    {20, "RIFLE_CORTO"},
    {19, "RIFLE_FRANCOTIRADOR"},
    {2, "METRALLETA"},
    {51, "MINA_ANTIPERSONAL"},
    {52, "MINA_ANTITANQUE"},
    {64, "ENTERRARSE"},
    {65, "ATAR_&_AMORDAZAR"},
    {67, "ACECHAR"},
    {32, "BUCEAR"},
    {140, "APOSTARSE"},
    {6, "AGACHARSE_LEVANTARSE"},
    {7, "AGACHARSE_LEVANTARSE"},
    {8, "AGACHARSE_LEVANTARSE"},
    {9, "AGACHARSE_LEVANTARSE"},
    {10, "AGACHARSE_LEVANTARSE"},
    {11, "AGACHARSE_LEVANTARSE"},
    {87, "CAMARA"},
    {34, "EXAMINAR"},
    {88, "MAPA"},
    {35, "SELECCION_DE_KESTROVAN"},
    {124, "SELECCION_DE_KESTROVAN"},
    {125, "SELECCION_DE_KESTROVAN"},
    {126, "SELECCION_DE_KESTROVAN"},
    {79, "INTERFAZ"},
    {80, "INTERFAZ"},
    {123, "INTERFAZ"},
    {38, "ARROJAR_BOTELLA"},
    {159, "ARROJAR_BOTELLA"},
    {74, "TRAMPA_GARFIO"},
    {66, "MOLOTOV"},
    {155, "BOMBA_HUMO"},
    {139, "LATA_COMIDA"},
    {47, "LANZALLAMAS"},
    {2147483647, nullptr},
};
// Adding or removing a row means changing this count too.
static_assert(sizeof(kTextosClave) / sizeof(kTextosClave[0]) == 56, "55 rows and the end row");

} // namespace

const char* BuscaTextoClave(int32_t id) {
    // Id 16 gives SENYUELO; an id without a row, such as 5, runs on to the end row and gets its
    // null name.
    for (const FilaTextoClave& f : kTextosClave)
        if (f.id == id || f.id == 2147483647) return f.nombre;
    return nullptr;
}

void ComporUsuario::ActualizaPersonaje() {
    ResetPersonaje(&personaje);
    if (!bicho) return;
    Personaje& p = personaje;
    // The life gauges: the first empties at death, the second while unconscious too.
    const float vida = bicho->vida > 0 ? float(bicho->vida) : 0.0f;
    p.vida1 = (bicho->flagsEstado & 0x1) ? 0.0f : vida;
    // With vida 40 and just 0x20 set, vida1 is 40 and vida2 is 0.
    p.vida2 = (bicho->flagsEstado & (0x1 | 0x20)) ? 0.0f : vida;
    p.dueno = controlador;
    p.ventanaActual = bicho->ventana;
    // A weapon word is set while the character carries such a weapon.
    p.armaPistola = bicho->HasContenidoTipo(TPB_PISTOLA) ? 1 : 0;
    p.armaFusil = bicho->HasContenidoTipo(TPB_RIFLE) ? 1 : 0;
    p.armaFusilMirilla = bicho->HasContenidoTipo(TPB_RIFLE_FRANCO) ? 1 : 0;
    p.armaBazooka = bicho->HasContenidoTipo(TPB_BAZOOKA) ? 1 : 0;
    p.armaMetralleta = bicho->HasContenidoTipo(TPB_METRALLETA) ? 1 : 0;
    p.armaArpon = bicho->HasContenidoTipo(TPB_ARPON) ? 1 : 0;
}

// Builds the record in layers: reset values, the unit's own state, the actions, where the
// character is, the weapon in hand, and finally the copy into personaje. A later layer can
// overwrite an earlier one, so the order is part of the result.
void ComporUsuario::ActualizaEstadoInterfaz() {
    EstadoInterfazUnidad& e = estadoInterfaz;
    e.Reset();
    // Reset leaves the two lists alone, so slots whose entity went away are closed here, before
    // the actions and the weapon receive the record.
    e.bombasPuestas.Compacta();
    e.actuables.Compacta();
    // Bit 9 falls in word 11, so this sets 0x200 in flagsObjetos, which ends up in capacidades[0].
    if (TieneObjetoMarcado(bicho)) e.SetBit(9);
    if (esperaMotor) e.p.flagsSituacion |= 0x2000;
    if (GetEstadoMovimiento() == GestorMovimiento::EN_CURSO) e.p.flagsSituacion |= 0x80;
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->AplicaRepresentacion(e);
    // Has to follow the actions, which can fill pegadoA after the reset; a non-null value cancels
    // the 0x80 set for a movement under way.
    if (e.pegadoA) e.p.flagsSituacion &= ~0x80u;
    if (flagsUnidad & 0x1000) {
        e.p.flagsSituacion |= 0x1000;
    } else if (bicho) {
        // The chain adds one bit at most, by priority: a character with both a window and a door
        // gets 0x100 and not 0x200.
        if (bicho->ventana)
            e.p.flagsSituacion |= 0x100;
        else if (bicho->puerta)
            e.p.flagsSituacion |= 0x200;
        else if (bicho->escala)
            e.p.flagsSituacion |= 0x400;
        else if (bicho->accesoEscala)
            e.p.flagsSituacion |= 0x800;
        else if (bicho->acceso)
            e.p.flagsSituacion |= 0x80000000;
    }
    if (bicho) {
        // Read after the actions but before the weapon in hand applies its part, so a change the
        // weapon makes to flagsModos does not count here.
        bicho->detenible = (e.p.flagsModos & 0x10) ? 1 : 0;
        const char* nombre = bicho->GetNombreToken();
        // Each gauge is the reserve over a maximum looked up by the name token: 30 of 120 gives
        // 25. Nothing caps the result, so a reserve above its maximum passes 100.
        e.p.barraAire = Porcentaje(aire, GetValorDificultad2(nombre));
        e.p.barraAgarre = Porcentaje(agarre, GetDatoComandoTokenAgarre(nombre));
        e.p.barraFrio = Porcentaje(frio, GetDatoComandoTokenFrio(nombre));
    }
    if (armaEnMano) armaEnMano->AplicaRepresentacion(e);
    e.objetivo = nullptr;
    // In other states posObjetivo keeps what the reset, the actions or the weapon left in it.
    if (estado == 3 && soldadoDistraido)
        e.posObjetivo = PosMundo{soldadoDistraido->pos[0], soldadoDistraido->pos[1], soldadoDistraido->pos[2],
                                 soldadoDistraido->poligono};
    if ((bicho && bicho->motor && bicho->motor->IsParadoEnSuelo(ArgsMotor{})) ||
        (armaEnMano && armaEnMano->GetFlagObjetivo()) || (e.p.flagsSituacion & 0x8000) || e.muertoLlevado)
        e.p.flagsSituacion |= 0x20000000;
    // Replaces the whole mask instead of adding a bit, so what the actions and the weapon put
    // there is dropped.
    if (!bicho || !bicho->contenido || !bicho->cuadricula) e.p.mascaraObjetos = 0x100000;
    e.soldadoDistraido = soldadoDistraido;
    UpdateRetrato();
    // Must come before the copies below, or opcionesVentana would miss the bit on this tick.
    if (rataActiva) e.p.flagsMarca |= 0x10000;
    // What the rules read of the character: the record's bit set as its capabilities, its situation
    // (window, door, ladder, passage), the window exits it knows, its passing modes and its suit.
    personaje.capacidades[0] = e.p.flagsObjetos;
    personaje.capacidades[1] = e.p.flagsObjetos2;
    personaje.capacidades[2] = e.p.flagsAcciones;
    // The cast keeps the bits: with 0x80000000 set the value is negative, so it has to be tested
    // by bits and not by sign.
    personaje.estadoPersonaje = int32_t(e.p.flagsSituacion);
    personaje.opcionesVentana = e.p.flagsMarca;
    personaje.opcionesPaso = e.p.flagsModos;
    personaje.tipoTraje = e.p.tipoTraje;
}
