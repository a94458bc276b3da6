// Usability rules of the weapon actions and the item tests.
#include "Juego/Interacciones/ReglasUso.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/Personaje.h"
#include "Juego/Interacciones/InteraccionRec.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Explosion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"

namespace {

// Decides whether a character may aim a weapon action at an entity, at an entity's contents or at
// a point, and holds the smaller item tests. The three action tests follow one path: check the
// target, derive a variant from the windows involved, look up the interaction row for that variant
// and target form, run the matching tester, and finally check the weapon. Passing testInteraccion
// as false skips the row part but not the target and weapon checks. GastaMunicionRifle is the one
// function here that spends something.
constexpr uint32_t kTipoCaja = 43;
constexpr uint32_t kTipoBarril = 66;
constexpr uint32_t kTipoMinaSubmarina = 45;
constexpr uint32_t kFueraDeJuego = 0x1 | 0x20;
constexpr uint32_t kEstadoLlevandoAlgo = 27;

// The values index the first dimension of filas, so they must keep the order in which each row
// lists its triples.
enum Forma { FORMA_BICHO = 0, FORMA_DUMMY = 1, FORMA_PUNTO = 2 };

// Rows per action kind: [form][variant 1..3], -1 where none.
struct FilasAccion {
    int32_t tipo;
    int32_t filas[3][3];
};
// Read as [form][variant - 1]: for ACCION_ARMA_PISTOLA, form FORMA_DUMMY and variant 2 give row
// 26. Only the scoped rifle has rows for variant 3, so the other actions are refused through that
// kind of remote window. The free pistol repeats the pistol's rows and differs only in PuedeArma.
constexpr FilasAccion kFilasAccion[] = {
    {ACCION_ARMA_PISTOLA, {{2, 11, -1}, {19, 26, -1}, {32, 54, -1}}},
    {ACCION_ARMA_MIRILLA, {{7, 8, 64}, {22, 23, 65}, {47, 49, 66}}},
    {ACCION_ARMA_FUSIL, {{9, 10, -1}, {24, 25, -1}, {51, 52, -1}}},
    {ACCION_ARMA_METRALLETA, {{3, 12, -1}, {20, 27, -1}, {34, 56, -1}}},
    {ACCION_ARMA_ARPON, {{0, 1, -1}, {15, 16, -1}, {30, 31, -1}}},
    {ACCION_ARMA_BAZOOKA, {{5, 6, -1}, {17, 18, -1}, {60, 61, -1}}},
    {ACCION_ARMA_PISTOLA_LIBRE, {{2, 11, -1}, {19, 26, -1}, {32, 54, -1}}},
};

bool Capacidad(const Personaje* p, int32_t bit) { return p && (p->capacidades[bit / 32] >> (bit % 32) & 1u); }

// The character's weapon word (and capability) for the action kind.
bool PuedeArma(const Bicho* b, int32_t tipoAccion) {
    const Personaje* p = b->personaje;
    switch (tipoAccion) {
        case ACCION_ARMA_PISTOLA: return p && p->armaPistola;
        case ACCION_ARMA_MIRILLA: return Capacidad(p, 8) && p->armaFusilMirilla;
        case ACCION_ARMA_FUSIL: return Capacidad(p, 42) && p->armaFusil;
        case ACCION_ARMA_METRALLETA: return p && p->armaMetralleta;
        case ACCION_ARMA_ARPON: return p && p->armaArpon;
        case ACCION_ARMA_BAZOOKA: return p && p->armaBazooka;
        // True even without a character record, since no weapon word is asked for.
        case ACCION_ARMA_PISTOLA_LIBRE: return true;
        default: return false;
    }
}

// Looking at variant 1 of the entity form is enough, because each action in the table fills that
// cell.
bool AccionListada(int32_t tipoAccion) { return GetInteraccionAccion(tipoAccion, 1, FORMA_BICHO) >= 0; }

// A barrel or loaded box is shot at only with no child within its radius + 100.
bool BarrilSinNinos(const Bicho* b) {
    if (!IsBarrilOCajaCargada(b) || !g_Mundo) return true;
    // The check above ensures a barrel or loaded box, so the radius is not the -1 that
    // GetRadioBarril gives for others. A blast radius of 300 would make r = 400, compared squared,
    // as 160000.
    float r = GetRadioBarril(b) + 100.0f;
    // The child list is held blocked while it is walked, and must be released on every way out.
    g_Mundo->BloqueaNinos();
    bool libre = true;
    for (const Bicho* n : g_Mundo->ninos)
        if (n && Distancia2Bichos(b, n) <= r * r) {
            libre = false;
            // Leaves the loop rather than the function, so that DesbloqueaNinos still runs.
            break;
        }
    g_Mundo->DesbloqueaNinos();
    return libre;
}

int32_t Columna(const Bicho* b) { return GetColumnaComando(GetIndiceComando(b)); }

} // namespace

int32_t GetInteraccionAccion(int32_t tipoAccion, int32_t variante, int32_t forma) {
    // Also catches variant 0, the answer of GetVarianteAccion for a target out of the remote
    // window's sector; callers then see -1 and refuse.
    if (variante < 1 || variante > 3 || forma < 0 || forma > 2) return -1;
    for (const FilasAccion& f : kFilasAccion)
        if (f.tipo == tipoAccion) return f.filas[forma][variante - 1];
    return -1;
}

int32_t GetVarianteAccion(const Bicho* b, const PoligonoSuelo* poligonoObjetivo, bool soloRemota1) {
    const Personaje* p = b->personaje;
    Bicho* remota = nullptr;
    int32_t variante = 0;
    // The second remote window goes first and always means variant 3, unless the caller limits the
    // choice to the first. The first one means 2 when the character is itself at a window, else 3.
    if (p && p->ventanaRemota2 && !soloRemota1) {
        remota = p->ventanaRemota2, variante = 3;
    } else if (p && p->ventanaRemota1) {
        remota = p->ventanaRemota1, variante = b->ventana ? 2 : 3;
    } else {
        // Without a remote window the target's sector is not compared here; that is left to the
        // row test.
        return b->ventana ? 2 : 1;
    }
    // The remote window's viewing side (the window entity itself until the window behaviour gives
    // its viewing entity) must stand in the target's sector.
    const Bicho* vista = remota->dentroDe ? remota->dentroDe : remota;
    return MismoSector(vista->poligono, poligonoObjetivo) ? variante : 0;
}

bool TestAccionSobreBicho(Bicho* objetivo, Bicho* personaje, int32_t tipoAccion, bool testInteraccion) {
    if (!objetivo || !personaje || !AccionListada(tipoAccion)) return false;
    // An entity is a valid target only with bit 0x2 of flagsA; contents need bit 0x200 on their
    // owner instead.
    if ((objetivo->flagsEstado & kFueraDeJuego) || !(objetivo->flagsA & 0x2) || !BarrilSinNinos(objetivo)) return false;
    if (testInteraccion) {
        // A target inside something is placed by its host's polygon.
        const PoligonoSuelo* pol = objetivo->dentroDe ? objetivo->dentroDe->poligono : objetivo->poligono;
        int32_t v = GetVarianteAccion(personaje, pol, false);
        int32_t n = GetInteraccionAccion(tipoAccion, v, FORMA_BICHO);
        if (n < 0) return false;
        int32_t c = Columna(personaje);
        // The tester must fit the variant that chose the row: 1 plain, 2 the B form, 3 the target
        // form. Variant 0 cannot arrive here, as its row is -1.
        bool ok = v == 1   ? TestInteraccion(n, personaje, objetivo, c, 0, 1.0f)
                  : v == 2 ? TestInteraccionB(n, personaje, objetivo, c, 0, 1.0f)
                           : TestInteraccionObjetivo(n, personaje, objetivo, c, 0, 1.0f);
        if (!ok) return false;
    }
    return PuedeArma(personaje, tipoAccion);
}

bool TestAccionSobreContenido(Dummy* objetivo, Bicho* personaje, int32_t tipoAccion, bool testInteraccion) {
    if (!objetivo || !objetivo->bicho || !personaje || !AccionListada(tipoAccion)) return false;
    const Bicho* dueno = objetivo->bicho;
    // State, target flag and the children check are read from the owner, while the sector below is
    // that of the contents themselves.
    if ((dueno->flagsEstado & kFueraDeJuego) || !(dueno->flagsA & 0x200) || !BarrilSinNinos(dueno)) return false;
    if (testInteraccion) {
        // The true limits the choice to the first remote window, unlike for entities and points.
        int32_t v = GetVarianteAccion(personaje, objetivo->poligono, true);
        int32_t n = GetInteraccionAccion(tipoAccion, v, FORMA_DUMMY);
        if (n < 0) return false;
        int32_t c = Columna(personaje);
        bool ok = v == 1   ? TestInteraccionC(n, personaje, objetivo, c, 0, 1.0f)
                  : v == 2 ? TestInteraccionD(n, personaje, objetivo, c, 0, 1.0f)
                           : TestInteraccionObjetivo(n, personaje, objetivo, c, 0, 1.0f);
        if (!ok) return false;
    }
    return PuedeArma(personaje, tipoAccion);
}

bool TestAccionSobrePunto(const PosMundo& pos, Bicho* personaje, int32_t tipoAccion, bool testInteraccion) {
    if (!pos.poligono || !personaje || !AccionListada(tipoAccion)) return false;
    if (testInteraccion) {
        int32_t v = GetVarianteAccion(personaje, pos.poligono, false);
        int32_t n = GetInteraccionAccion(tipoAccion, v, FORMA_PUNTO);
        if (n < 0) return false;
        const float p[3] = {pos.x, pos.y, pos.z};
        int32_t c = Columna(personaje), esc = GetEscenarioPoligono(pos.poligono);
        // Variant 1 hands over the character's own scenario; the window variants use that of the
        // point's polygon.
        bool ok = v == 1   ? TestInteraccionPos(n, personaje, p, personaje->escenario, c, 0, 1.0f)
                  : v == 2 ? TestInteraccionPosB(n, personaje, p, esc, c, 0, 1.0f)
                           : TestInteraccionPuntoEnSector(n, personaje, p, esc, c, 0, 1.0f);
        if (!ok) return false;
    }
    return PuedeArma(personaje, tipoAccion);
}

bool TestAccionSobrePunto2(const float punto[3], PoligonoSuelo* poligono, Bicho* personaje, int32_t tipoAccion,
                           bool testInteraccion) {
    // A null polygon is let through here and refused by TestAccionSobrePunto.
    if (!punto) return false;
    PosMundo p;
    p.x = punto[0], p.y = punto[1], p.z = punto[2], p.poligono = poligono;
    return TestAccionSobrePunto(p, personaje, tipoAccion, testInteraccion);
}

bool IsCajaCargada(const Bicho* b) {
    if (!b || b->tipo != kTipoCaja) return false;
    static constexpr uint32_t kCarga[] = {11, 12, 13, 16, 35, 36, 37, 39, 40, 55, 92};
    // One content of a listed kind is enough; an empty box is not loaded.
    for (uint32_t t : kCarga)
        if (b->HasContenidoTipo(t)) return true;
    return false;
}

bool IsBarrilOCajaCargada(const Bicho* b) { return b && (b->tipo == kTipoBarril || IsCajaCargada(b)); }

// The radius of explosion kind 4 (the grenade's) for a barrel or a loaded box; -1 for anything else.
float GetRadioBarril(const Bicho* b) {
    return IsBarrilOCajaCargada(b) ? GetTipoExplosion(kExplosionGranada).radioMaximo : -1.0f;
}

bool TestMina(const Bicho* b) {
    if (!b || (b->tipo != TPB_MINA && b->tipo != TPB_MINACONTRACARRO) || !b->datosTipo) return false;
    // The mine's state bits lie in the first word of its item data.
    const uint32_t f = uint32_t(b->datosTipo->palabras[0]);
    // Bits 0x10 and 0x4 must be set and 0x1 clear: 0x14 passes, 0x15 and 0x10 do not.
    return (f & 0x10) && (f & 0x4) && !(f & 0x1);
}

bool TestMinaSubmarina(const Bicho* b) {
    return b && b->tipo == kTipoMinaSubmarina && b->datosTipo && b->datosTipo->flagA == 0 && b->datosTipo->flagB == 0;
}

bool IsPersonajeLibre(const Bicho* b) {
    // Any one of the five state bits makes the character not free, and so does having no character
    // record.
    return b && b->personaje &&
           !(uint32_t(b->personaje->estadoPersonaje) & (0x100u | 0x200u | 0x400u | 0x800u | 0x80000000u));
}

bool TieneCapacidadMirilla(const Bicho* b) { return b && Capacidad(b->personaje, 8); }

bool TieneCapacidadFusil(const Bicho* b) { return b && Capacidad(b->personaje, 42); }

bool DevuelveVerdadSinUso() { return true; }

bool PuedeUsarTipoMotor(const Bicho* puerta, const Bicho* personaje) {
    if (!puerta || !personaje) return false;
    const auto* d = dynamic_cast<const DatosPuerta*>(puerta->datosTipo);
    // Data that is not a DatosPuerta carries no entry mode to check, so the entity passes.
    if (!d) return true;
    uint32_t opciones = personaje->personaje ? personaje->personaje->opcionesPaso : 0;
    // Carrying something blocks modes 2 and 4 only. Mode 2 also asks for option 0x20 and mode 4
    // for 0x4; the other modes accept anyone.
    bool libre = personaje->tipoMotor != kEstadoLlevandoAlgo;
    switch (d->modoEntrar) {
        case 2: return libre && (opciones & 0x20);
        case 4: return libre && (opciones & 0x4);
        default: return true;
    }
}

void GastaMunicionRifle(Bicho* personaje) {
    // In either invulnerable mode shots cost nothing.
    if (!personaje || GetEstadoPartida().invulnerable || GetEstadoPartida().invulnerableProtas) return;
    Bicho* rifle = personaje->FindContenidoTipo(TPB_RIFLE_FRANCO);
    if (!rifle || !rifle->datosTipo) return;
    // A reference, so the decrement lands in the rifle's own item data.
    int32_t& municion = rifle->datosTipo->palabras[1];
    // The unlimited marker is left untouched, and the count stops at 0 instead of going negative.
    if (municion != MUNICION_ILIMITADA && municion > 0) --municion;
}
