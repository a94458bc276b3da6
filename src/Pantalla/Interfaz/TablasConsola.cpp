// The game pad interface's tables and their availability tests.
#include "Pantalla/Interfaz/TablasConsola.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporPuertaSector.h"
#include "Juego/Comportamientos/DatosCaja.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Pantalla/Interfaz/ElementosItems.h"

namespace {

// Order codes.
enum : int32_t {
    // In TablaObjetosConsola the rows with this order all have conObjetivo set, and their elements
    // have a row in g_TablaObjetivosConsola, where the order for the chosen target is found.
    V_NINGUNA = 0,
    V_DESENFUNDA_PISTOLA = 1,
    V_DESENFUNDA_RIFLE = 3,
    V_MONTA_VEHICULO = 27,
    V_USA_TRANSFER = 43,
    V_COGE_BICHO = 44,
    V_SUELTA_BICHO_DESDE_JUEGO = 46,
    V_ACTIVA_SENUELO = 47,
    V_DESACTIVA_SENUELO = 48,
    V_USA_ESCALA = 63,
    V_USA_ACCESO_A_ESCALA = 64,
    V_COGE_CADAVER = 70,
    V_SALTA_VALLA = 83,
    V_SUMERGETE = 84,
    V_EMERGE = 85,
    V_USA_TRANSFER_SUMERGIDO = 90,
    V_USA_POSTE_CON_CABLE = 105,
    V_ASOMATE_A_TRANSFER_EN_CABLE = 109,
    V_CUELATE_POR_TRANSFER_DESDE_CABLE = 110,
    V_ASOMATE_A_TRANSFER = 121,
    V_SALTA_POR_TRANSFER = 131,
    V_ABRE_CAJA_FUERTE = 134,
    V_CORTA_ALAMBRADA = 158,
    V_ABRE_CON_SOPLETE = 159,
    V_DESENFUNDA_BAZOOKA = 169,
    V_CUELATE_POR_TRANSFER = 173,
    V_USA_SILBATO = 174,
    V_USA_ASCENSOR = 175,
    V_PON_BOMBA_ACT_EN_POSICION = 178,
    V_PON_BOMBA_TIEMPO_EN_POSICION = 179,
    V_PON_MINA_EN_POSICION = 180,
    V_PON_MINACONTRACARRO_EN_POSICION = 181,
    V_FUERZA_CERRADURA = 188,
    V_FUERZA_CAJA = 189,
    V_ESCONDETE = 194,
    V_TREPA_PARED = 201,
    V_ABRE_CIERRA_PUERTA_INTERIOR = 218,
    V_USA_RADIO = 221,
    V_USA_INTERRUPTOR = 236,
    V_DESENFUNDA_METRALLETA = 237,
    V_DESENFUNDA_RIFLECORTO = 247,
    V_PONTE_TRAJENIEVE = 258,
    V_PONTE_TRAJE_BUZO = 259,
    V_QUITAR_TRAJE = 262,
};

// Physical states the tests read.
enum : uint32_t { FSTC_PASANDO_CABLE = 3, FSTC_BUCEANDO = 6 };

// Null covers both a missing character and one without interface state; the tests below treat the
// two alike.
const EstadoInterfazUnidad* EstadoDe(const Bicho* b) { return b ? b->interfaz : nullptr; }

// Either flag is enough. It lifts the lock conditions in TAC_PUERTA and PuertaInterior, but
// TAC_PUERTA_SUMERGIDA doesn't consult it.
bool InvulnerableConsola() { return GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas; }

// The cast gives null when the entity has no type data or its data isn't a door's, so a non-null
// result also proves that the target is a door.
const DatosPuerta* PuertaDe(const Bicho* b) { return b ? dynamic_cast<const DatosPuerta*>(b->datosTipo) : nullptr; }

// The bar (cable) the character hangs from, as the pair of its ends.
bool ExtremosCable(const Bicho* personaje, Bicho* par[2]) {
    const EstadoInterfazUnidad* e = EstadoDe(personaje);
    // On failure par is left untouched, which is why the callers start it as two nulls.
    if (!e || !e->cable) return false;
    par[0] = e->cable->GetVentana(false);
    par[1] = e->cable->GetVentana(true);
    return true;
}

bool EnCable(const Bicho* p) { return p && p->tipoMotor == FSTC_PASANDO_CABLE; }

bool PuertaInterior(const Bicho* objetivo, bool abierta) {
    const auto* d = objetivo ? dynamic_cast<const DatosPuertaSector*>(objetivo->datosTipo) : nullptr;
    // Abierta is reduced to a bool before the comparison, so a non-zero value other than 1 still
    // counts as open.
    if (!d || (d->Abierta != 0) != abierta) return false;
    // The locks are checked for an open door as well as for a closed one.
    return InvulnerableConsola() || (!d->Bloqueada && !d->Atrancada);
}

} // namespace

// After the cursor come the masks for class words A, B and C; A is 0 throughout. Several rows can
// fit one target: class B bit 0x4 matches Puerta1, Asomar1, Ganzua, Soplete0 and both VehicuA0
// rows, and the test column then narrows them. Rows with three empty masks rest on their test
// alone. Raising the row count without adding a row leaves a zeroed one, which applies to any
// target and passes as TAC_NINGUNO.
const FilaAccionCercana TablaAccionesCercanas[kNumAccionesCercanas] = {
    {"Puerta1", 0, 0x4, 0, V_USA_TRANSFER, TAC_PUERTA},
    {"SaltVen1", 0, 0x20, 0, V_SALTA_POR_TRANSFER, TAC_NO_CABLE},
    {"SaltVen1", 0, 0x8, 0, V_CUELATE_POR_TRANSFER, TAC_COLARSE},
    {"SaltVen1", 0, 0, 0, V_CUELATE_POR_TRANSFER_DESDE_CABLE, TAC_EXTREMO_CABLE},
    {"Coger0", 0, 0, 0xFFFEFFFEu, V_COGE_BICHO, TAC_NINGUNO},
    {"UEscala0", 0, 0x40, 0, V_USA_ESCALA, TAC_NINGUNO},
    {"UEscala0", 0, 0x200000, 0, V_USA_ACCESO_A_ESCALA, TAC_NINGUNO},
    {"Coger0", 0, 0, 0x1, V_COGE_CADAVER, TAC_NINGUNO},
    {"VehicuA0", 0, 0x4, 0, V_USA_TRANSFER_SUMERGIDO, TAC_PUERTA_SUMERGIDA},
    {"Asomar1", 0, 0x8, 0, V_ASOMATE_A_TRANSFER, TAC_ASOMARSE_VENTANA},
    {"Asomar1", 0, 0x4, 0, V_ASOMATE_A_TRANSFER, TAC_ASOMARSE_PUERTA},
    {"Asomar1", 0, 0x40, 0, V_ASOMATE_A_TRANSFER, TAC_ASOMARSE_ESCALA},
    {"Asomar1", 0, 0x200000, 0, V_ASOMATE_A_TRANSFER, TAC_ASOMARSE_ACCESO},
    {"Asomar1", 0, 0, 0, V_ASOMATE_A_TRANSFER_EN_CABLE, TAC_ASOMARSE_CABLE},
    {"Ganzua", 0, 0x800, 0, V_ABRE_CAJA_FUERTE, TAC_GANZUA},
    {"Usar1", 0, 0x10000, 0, V_USA_ASCENSOR, TAC_NINGUNO},
    {"Ganzua", 0, 0x4, 0, V_FUERZA_CERRADURA, TAC_FORZAR_CERRADURA},
    {"Ganzua", 0, 0x8000000, 0, V_FUERZA_CAJA, TAC_FORZAR_CAJA},
    {"Esconde0", 0, 0x80000, 0, V_ESCONDETE, TAC_NINGUNO},
    {"Cizalla0", 0, 0x10000000, 0, V_CORTA_ALAMBRADA, TAC_CIZALLA},
    {"Soplete0", 0, 0x4, 0, V_ABRE_CON_SOPLETE, TAC_SOPLETE},
    {"Puerta1", 0, 0x400000, 0, V_ABRE_CIERRA_PUERTA_INTERIOR, TAC_PUERTA_INTERIOR_CERRADA},
    {"Puerta1", 0, 0x400000, 0, V_ABRE_CIERRA_PUERTA_INTERIOR, TAC_PUERTA_INTERIOR_ABIERTA},
    {"Usar1", 0, 0x800000, 0, V_USA_RADIO, TAC_NINGUNO},
    {"Usar1", 0, 0x4000000, 0, V_USA_INTERRUPTOR, TAC_NINGUNO},
    {"Poste0", 0, 0x1000000, 0, V_USA_POSTE_CON_CABLE, TAC_POSTE_CABLE},
    {"VehicT1", 0, 0x8000000Bu, 0, V_MONTA_VEHICULO, TAC_HABITACULO_10},
    {"VehicuA0", 0, 0x80000084u, 0, V_MONTA_VEHICULO, TAC_HABITACULO_20},
    {"SaltarV0", 0, 0x100, 0, V_SALTA_VALLA, TAC_NINGUNO},
    {"Escalar0", 0, 0, 0, V_TREPA_PARED, TAC_PARED},
};

Bicho* AccionCercana::GetObjetivo() const {
    // The entry's own entity comes first. A point record is never returned, because its pointer is
    // read as a DescFachada in TAC_PARED and not as a Bicho.
    if (bicho) return bicho;
    return HasObjeto() ? static_cast<Bicho*>(const_cast<void*>(objeto.objeto)) : nullptr;
}

bool AplicaAccionCercana(const FilaAccionCercana& f, uint32_t a, uint32_t b, uint32_t c) {
    // Without this line a row with no masks could never apply, since anything masked with 0 is 0;
    // the cable and wall rows depend on it.
    if (!f.mascaraA && !f.mascaraB && !f.mascaraC) return true;
    // Words are compared only with their own mask. The V_COGE_BICHO mask 0xFFFEFFFE leaves out
    // bits 0 and 16, so a class C word of 0x1 matches just the V_COGE_CADAVER row, while 0x3
    // matches both.
    return (f.mascaraA & a) || (f.mascaraB & b) || (f.mascaraC & c);
}

bool TieneCapacidad(const Bicho* personaje, uint32_t capacidad) {
    // Returns before the state is read, so 0 holds even for a null character and bit 0 of the set
    // can't be asked for through here.
    if (capacidad == 0) return true;
    const EstadoInterfazUnidad* e = EstadoDe(personaje);
    return e && e->TestBit(capacidad);
}

// Runs the row's test and doesn't look at its masks; AplicaAccionCercana answers that part. Both
// the character and the target may be null: tests that need them check first, while TAC_NINGUNO
// passes regardless.
bool TestAccionCercanaDisponible(const FilaAccionCercana& f, const Bicho* p, const Bicho* o,
                                 const ResultadoContacto* punto) {
    const EstadoInterfazUnidad* e = EstadoDe(p);
    switch (f.test) {
        case TAC_NINGUNO: return true;
        case TAC_PUERTA: {
            const DatosPuerta* d = PuertaDe(o);
            // The character must not be diving, and both locks must be open unless an
            // invulnerability flag is set. Diving characters are handled by TAC_PUERTA_SUMERGIDA.
            return p && p->tipoMotor != FSTC_BUCEANDO && d &&
                   (InvulnerableConsola() || (!d->cerradaMapa && !d->cerradaSoplete));
        }
        // A null character counts as not being on a cable, so it passes here.
        case TAC_NO_CABLE: return !EnCable(p);
        case TAC_COLARSE: return !EnCable(p) && o && PuedeColarsePorVentana(o, p);
        case TAC_EXTREMO_CABLE: {
            Bicho* par[2] = {};
            // ExtremosCable has to run before the comparisons, as it fills par. The target passes
            // when it is the window at either end of the cable the character hangs from.
            return EnCable(p) && o && ExtremosCable(p, par) && (o == par[0] || o == par[1]);
        }
        case TAC_PUERTA_SUMERGIDA: {
            const DatosPuerta* d = PuertaDe(o);
            // The counterpart of TAC_PUERTA for a diving character. Both locks count here whatever
            // the invulnerability flags say.
            return p && p->tipoMotor == FSTC_BUCEANDO && d && !d->cerradaMapa && !d->cerradaSoplete;
        }
        case TAC_ASOMARSE_VENTANA: return !EnCable(p) && o && PuedeUsarVentana(o, p);
        case TAC_ASOMARSE_PUERTA: return o && PuedeUsarPuerta(o, p);
        case TAC_ASOMARSE_ESCALA: return o && PuedeUsarEscala(o, p);
        case TAC_ASOMARSE_ACCESO: return o && PuedeUsarAccesoEscala(o, p);
        case TAC_ASOMARSE_CABLE: {
            Bicho* par[2] = {};
            // The target isn't compared with the two ends here; the pair is handed to
            // IsLibreParaUsar, which gives the answer.
            return EnCable(p) && o && ExtremosCable(p, par) && IsLibreParaUsar(o, par, p);
        }
        case TAC_GANZUA: return TieneCapacidad(p, 30);
        case TAC_FORZAR_CERRADURA: {
            const DatosPuerta* d = PuertaDe(o);
            // Needs the map lock, the one that makes TAC_PUERTA fail. With an invulnerability flag
            // set, both actions can be available on the same door.
            return TieneCapacidad(p, 30) && d && d->cerradaMapa && d->forzable;
        }
        case TAC_FORZAR_CAJA: {
            const auto* d = o ? dynamic_cast<const DatosCaja*>(o->datosTipo) : nullptr;
            // A target whose data isn't a box's gives a null cast and fails, and so does a box
            // that is already open.
            return TieneCapacidad(p, 30) && d && d->cerrada;
        }
        case TAC_CIZALLA: return TieneCapacidad(p, 20);
        case TAC_SOPLETE: {
            const DatosPuerta* d = PuertaDe(o);
            return e && d && d->cerradaSoplete;
        }
        // This row and the next share cursor, mask and order and differ in the state they ask for,
        // so at most one of them is available for a door.
        case TAC_PUERTA_INTERIOR_CERRADA: return PuertaInterior(o, false);
        case TAC_PUERTA_INTERIOR_ABIERTA: return PuertaInterior(o, true);
        // A character already on a cable passes without mark 0x400, even with no interface state.
        case TAC_POSTE_CABLE: return (e && (e->p.flagsMarca & 0x400)) || EnCable(p);
        // The masks of the two V_MONTA_VEHICULO rows share bit 31, so a target with that bit fits
        // both; these compartment bits, 0x10 and 0x20, decide which is offered.
        case TAC_HABITACULO_10: return o && o->habitaculo && (o->habitaculo->capacidades & 0x10);
        case TAC_HABITACULO_20: return o && o->habitaculo && (o->habitaculo->capacidades & 0x20);
        case TAC_PARED:
            // The one test that reads the point instead of the entity. The cast holds only while
            // callers pass a point record whose pointer is a DescFachada.
            return punto && punto->objeto && TestObjetoParam(static_cast<const DescFachada*>(punto->objeto), p);
    }
    return false;
}

// The numbers after the order are the parameter kind, the item type and the capability. The rows
// with a state test have capability 0, so for them the state alone decides. The two QUITAR rows
// give the same order and are told apart by the suit being worn.
const FilaObjetoConsola TablaObjetosConsola[kNumObjetosConsola] = {
    {"PISTOLA", V_DESENFUNDA_PISTOLA, 0, 0, 6, true, TOC_NINGUNO},
    {"RIFLE", V_DESENFUNDA_RIFLE, 0, 0, 8, true, TOC_NINGUNO},
    {"SENUELO", V_SUELTA_BICHO_DESDE_JUEGO, 1, TPB_SENUELO, 4, false, TOC_NINGUNO},
    {"CUCHILLO", V_NINGUNA, 0, 0, 7, true, TOC_NINGUNO},
    {"SENUELOON", V_DESACTIVA_SENUELO, 0, 0, 0, false, TOC_SITUACION_4},
    {"SENUELOOFF", V_ACTIVA_SENUELO, 0, 0, 0, false, TOC_SITUACION_8},
    {"GRANADA", V_NINGUNA, 0, 0, 23, true, TOC_NINGUNO},
    {"BOMBA_GAS", V_NINGUNA, 0, 0, 61, true, TOC_NINGUNO},
    {"BAZOOKA", V_DESENFUNDA_BAZOOKA, 0, 0, 24, true, TOC_NINGUNO},
    {"SILBATO", V_USA_SILBATO, 0, 0, 27, false, TOC_NINGUNO},
    {"BOMBA_ACT", V_PON_BOMBA_ACT_EN_POSICION, 2, TPB_BOMBA_ACT, 2, false, TOC_NINGUNO},
    {"BOMBA", V_PON_BOMBA_TIEMPO_EN_POSICION, 2, TPB_BOMBA, 1, false, TOC_NINGUNO},
    {"MINA", V_PON_MINA_EN_POSICION, 2, TPB_MINA, 28, false, TOC_NINGUNO},
    {"MINACONTRACARRO", V_PON_MINACONTRACARRO_EN_POSICION, 2, TPB_MINACONTRACARRO, 29, false, TOC_NINGUNO},
    {"PONER_TRAJE_BUZO", V_PONTE_TRAJE_BUZO, 0, 0, 32, false, TOC_NINGUNO},
    {"QUITAR_TRAJE_BUZO", V_QUITAR_TRAJE, 0, 0, 0, false, TOC_TRAJE_1},
    {"GOLPEAR", V_NINGUNA, 0, 0, 0, true, TOC_NINGUNO},
    {"LANZARTABACO", V_NINGUNA, 0, 0, 38, true, TOC_NINGUNO},
    {"METRALLETA", V_DESENFUNDA_METRALLETA, 0, 0, 41, true, TOC_NINGUNO},
    {"RIFLECORTO", V_DESENFUNDA_RIFLECORTO, 0, 0, 42, true, TOC_NINGUNO},
    {"PONER_TRAJENIEVE", V_PONTE_TRAJENIEVE, 0, 0, 47, false, TOC_NINGUNO},
    {"QUITAR_TRAJENIEVE", V_QUITAR_TRAJE, 0, 0, 0, false, TOC_TRAJE_0},
    {"EMERGER", V_EMERGE, 0, 0, 0, false, TOC_MARCA_40},
    {"SUMERGIR", V_SUMERGETE, 0, 0, 0, false, TOC_MARCA_80},
};

int32_t GetElementoFila(const FilaObjetoConsola& f) { return GetIdElemento(f.elemento); }

const FilaObjetoConsola* FindFilaObjeto(const Bicho* personaje, int32_t elemento, bool capacidad) {
    if (elemento <= 0) return nullptr;
    // Finding a row says nothing about its state test; TestObjetoConsolaDisponible has to be asked
    // separately. With capacidad false the character isn't read and may be null.
    for (const FilaObjetoConsola& f : TablaObjetosConsola)
        if (GetElementoFila(f) == elemento && (!capacidad || TieneCapacidad(personaje, f.capacidad))) return &f;
    return nullptr;
}

bool TestObjetoConsolaDisponible(const FilaObjetoConsola& f, const Bicho* personaje) {
    const EstadoInterfazUnidad* e = EstadoDe(personaje);
    switch (f.test) {
        case TOC_NINGUNO: return true;
        // The active decoy offers deactivation and the next case offers activation. They are
        // separate bits, so with neither set no decoy switch is offered.
        case TOC_SITUACION_4: return e && (e->p.flagsSituacion & 0x4);
        case TOC_SITUACION_8: return e && (e->p.flagsSituacion & 0x8);
        case TOC_TRAJE_1: return e && e->p.tipoTraje == 1;
        // Suit 0 is a real value here, so a character without interface state must fail through
        // the null check and not be taken for 0.
        case TOC_TRAJE_0: return e && e->p.tipoTraje == 0;
        case TOC_MARCA_40: return e && (e->p.flagsMarca & 0x40);
        case TOC_MARCA_80: return e && (e->p.flagsMarca & 0x80);
    }
    return false;
}
