// The character panel's rules: the default action by the character's state, the weapon it arms
// while mode A is held, and every tick's element requests (which item buttons are available or
// greyed, their numbers, the bars and the batch buttons).
#include "Pantalla/Interfaz/PanelMochila.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporGloboAerostatico.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Motores/Motor.h"
#include "Pantalla/AccionesInterfaz/AccionInterfaz.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/Interfaz/LoteOrdenes.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"

// Named, so that a unity batch keeps these helpers apart from other files' own.
namespace ReglasMochila {

// A count with this value passes every "not 0" test for ammunition, and NumeroElemento shows no
// number for it.
constexpr int32_t kIlimitada = 32000;
constexpr uint32_t kBuceando = 6, kPasandoCable = 3, kTrepando = 20;

// The remote activators placed: the unit's list of placed remote bombs, each numbered in its data.
int32_t GetNumActivadores(const EstadoInterfazUnidad& e) { return e.p.bombasPuestas; }

// The entity the character is inside (vehicle, lift, balloon); null when none.
const Bicho* GetContenedor(const Bicho* b) { return b ? b->dentroDe : nullptr; }

// Gives 0 both for a balloon in state 0 and for anything without balloon data, so callers test
// EsGlobo first.
int32_t EstadoGlobo(const Bicho* globo) {
    const auto* d = globo ? dynamic_cast<const DatosGlobo*>(globo->datosTipo) : nullptr;
    return d ? d->estado : 0;
}

bool EsGlobo(const Bicho* b) { return b && b->tipo == TPB_GLOBOAEROSTATICO; }

// The seated byte of the character's record in its container's compartment.
bool IsSentado(const Bicho* b) {
    // False as well when there is no container, no compartment or no record of the character in
    // it.
    const Bicho* c = GetContenedor(b);
    const OcupanteHabitaculo* o = c && c->habitaculo ? c->habitaculo->FindOcupante(b) : nullptr;
    return o && o->sentado;
}

// The first data word of the first object of that type FindTipo gives. The -1 for a missing object
// or missing data is also NumeroElemento's value for "no number".
int32_t PrimeraPalabraDe(const Bicho* b, const char* tipo) {
    if (!b || !b->contenido) return -1;
    const Bicho* o = b->contenido->FindTipo(FindTipoBichoNombre(tipo));
    return o && o->datosTipo ? o->datosTipo->palabras[0] : -1;
}

// What the rules read, gathered once per tick.
struct Contexto {
    // b must be set before the flag tests are used, while e may be null: then Lleva answers false,
    // and the three flag words stay 0.
    const Bicho* b = nullptr;
    const EstadoInterfazUnidad* e = nullptr;
    uint32_t c1 = 0, c2 = 0, c3 = 0;
    bool Lleva(uint32_t n) const { return e && e->TestBit(n); }
    bool Agachado() const { return b->flagsEstado & 0x80; }
    bool Marcado() const {
        // The 0x04 flag counts whether it is on the character or on the container it is in.
        const Bicho* c = GetContenedor(b);
        return (b->flagsEstado & 0x04) || (c && (c->flagsEstado & 0x04));
    }
    bool VidaLlena() const { return b->vida == b->vidaMaxima; }
    // Without unit state this gives 6, one of the values for which item 26 is not available.
    int32_t Traje() const { return e ? e->p.tipoTraje : 6; }
    int32_t Disfraz() const { return e ? e->p.rangoTraje : 0; }
};

// What a rule decides for one button. An empty Regla means not available and not grey.
struct Regla {
    bool disponible = false;
    bool gris = false;
};
// Grey only has meaning on an available button, so Si(false, true) gives false for both.
Regla Si(bool disponible, bool gris = false) { return {disponible, disponible && gris}; }

// Items available exactly when the character carries their bit, on foot.
struct FilaLlevado {
    int32_t idItem;
    uint32_t bit;
};
// ReglaAPie searches this table before its switch, so an id added here hides any case for it
// there. Two items may share a bit, as 2 and 3 do with bit 7.
constexpr FilaLlevado kTablaLlevados[] = {
    {2, 7},   {3, 7},    {50, 1},   {49, 2},  {9, 4},   {12, 9},  {27, 11},  {42, 19},  {43, 20}, {44, 21},
    {45, 22}, {38, 23},  {108, 61}, {46, 24}, {47, 25}, {39, 26}, {51, 28},  {52, 29},  {53, 30}, {60, 33},
    {70, 34}, {110, 35}, {73, 38},  {82, 43}, {84, 44}, {85, 45}, {107, 60}, {114, 62},
};

// Carried food is still offered with full life, but grey.
Regla Comida(const Contexto& x) { return Si(x.Lleva(52), x.VidaLlena()); }

// Whether the armed-weapon kind has its weapon and ammunition (the stake-out button).
bool ArmaApostable(const Contexto& x) {
    // Needs unit state. Both the carried bit and a count other than 0 are required: kind 3 asks
    // for bit 42 and municionRifleCorto. Any other kind cannot be staked out.
    const auto& p = x.e->p;
    switch (x.e->tipoArmaPedido) {
        case 1: return x.Lleva(6) && p.municionPistola != 0;
        case 3: return x.Lleva(42) && p.municionRifleCorto != 0;
        case 4: return x.Lleva(41) && p.municionMetralleta != 0;
        case 7: return x.Lleva(24) && p.municionBazooka != 0;
        default: return false;
    }
}

// The character's situation, one value at a time, as chosen by Situacion. GetElementos turns every
// item off for five of them (none, blocked, suspended, in a window, busy) and passes the rest to
// ReglaItem.
enum : int32_t {
    SIT_NINGUNA = 0,
    SIT_BLOQUEADO = 1,
    SIT_SUSPENDIDO = 2,
    SIT_A_PIE = 3,
    SIT_ESPIA = 4,
    SIT_ESPIA_VIGILANDO = 5,
    SIT_SENTADO = 6,
    SIT_NADANDO = 7,
    SIT_BUCEANDO = 8,
    SIT_APUNTANDO = 9,
    SIT_EN_VENTANA = 10,
    SIT_OCUPADO = 11,
    SIT_AGARRADO = 12,
    SIT_SALIENDO = 13,
    SIT_ENCARAMADO = 14,
    SIT_FACHADA = 15,
    SIT_CABLE = 16,
    SIT_TREPANDO = 17,
    SIT_LEJOS_DUENO = 18,
};

// The last resort of Situacion, once no flag has decided. A motor type not listed gives
// SIT_NINGUNA, which turns all the items off.
int32_t SituacionPorEstadoFisico(const Bicho* b) {
    switch (b->tipoMotor) {
        case 1:
        case 11:
        case 13:
        case 27: return SIT_A_PIE;
        case 2:
        case 41: return SIT_TREPANDO;
        case 3: return SIT_CABLE;
        case 5: return SIT_NADANDO;
        case 6: return SIT_BUCEANDO;
        case 7:
        case 39: {
            const Bicho* c = GetContenedor(b);
            // Motor types 7 and 39 count as seated only with an occupant record whose marcaB is
            // clear; with no container or no record the character is blocked.
            const OcupanteHabitaculo* o = c && c->habitaculo ? c->habitaculo->FindOcupante(b) : nullptr;
            return o && !o->marcaB ? SIT_SENTADO : SIT_BLOQUEADO;
        }
        case 8:
        case 9:
        case 10:
        case 43: return SIT_SUSPENDIDO;
        case 14:
        case 15:
        case 21:
        case 22:
        case 23:
        case 30:
        case 31:
        case 32:
        case 33:
        case 34:
        case 35: return SIT_BLOQUEADO;
        case 20: return SIT_ENCARAMADO;
        case 36:
        case 37: return SIT_FACHADA;
        default: return SIT_NINGUNA;
    }
}

// The tests run in order of priority and the first match wins, so moving one changes the result
// when several flags are set together.
int32_t Situacion(const Contexto& x, int32_t modoLote) {
    const Bicho* b = x.b;
    if (modoLote == 2) return SIT_BLOQUEADO;
    // This comes before the check for unit state, so SIT_LEJOS_DUENO can be returned with x.e
    // null. The tests after that check may read x.e freely.
    if ((b->flagsEstado2 & 0x400000) && !IsCercaDeDueno(b)) return SIT_LEJOS_DUENO;
    if (!x.e) return SIT_NINGUNA;
    if ((b->flagsEstado & Bicho::kFueraDeAccion) || (b->flagsCautivo & (0x04 | 0x20)) || (x.c1 & 0x4000) ||
        (x.c1 & 0x80000e01) || (b->motor && !b->motor->IsSeleccionable()))
        return SIT_BLOQUEADO;
    // With 0x100 set, 0x102 means aiming and 0x100 alone means in a window. A word with 0x01 set
    // has already been taken as blocked above.
    if ((x.c1 & 0x100) && (x.c1 & 0x02) && !(x.c1 & 0x01)) return SIT_APUNTANDO;
    if ((x.c1 & 0x100) && !(x.c1 & 0x03)) return SIT_EN_VENTANA;
    if (x.c1 & 0x1000) return SIT_OCUPADO;
    // Seated at a crewed tank's gun or wheel.
    if (b->asientoArtillero || b->asientoConductor) return SIT_AGARRADO;
    if (x.c1 & 0xc0000) return SIT_SALIENDO;
    // Tested before the spy flag, so a character with a distracted soldier gets the watching value
    // even if both hold. ReglaItem applies the same rule to the two.
    if (x.e->soldadoDistraido) return SIT_ESPIA_VIGILANDO;
    if (x.c1 & 0x10000000) return SIT_ESPIA;
    return SituacionPorEstadoFisico(b);
}

// Turns the activator's two answers into a rule. When it is not usable, Si drops the grey that
// EstadoActivador may have left set.
Regla ReglaActivador(const PanelMochila& panel, int32_t elemento) {
    bool gris = false;
    const bool usable = panel.EstadoActivador(elemento, gris);
    return Si(usable, gris);
}

// Needs unit state. Besides serving characters on foot, it is called by the seated and aiming
// rules for the items they share with it, so a change to those cases reaches them too.
Regla ReglaAPie(const PanelMochila& panel, const Contexto& x, int32_t id) {
    for (const FilaLlevado& f : kTablaLlevados)
        if (f.idItem == id) return Si(x.Lleva(f.bit));
    const auto& p = x.e->p;
    const int32_t traje = x.Traje(), disfraz = x.Disfraz();
    const int32_t activadores = GetNumActivadores(*x.e);
    switch (id) {
        case 1: return Si(x.Lleva(6), p.municionPistola == 0);
        // Items 4 and 5 exclude each other through Agachado, but 4 also needs its mode flag, so
        // both can be unavailable.
        case 4: return Si((x.c3 & 0x200000) && !x.Agachado());
        case 5: return Si(x.Agachado());
        case 7:
        case 33:
        case 37:
        case 54:
        case 58: return Si(true);
        case 10: return ReglaActivador(panel, 16);
        case 11: return ReglaActivador(panel, 17);
        case 13: return Si(x.c3 & 0x08);
        // Carried but empty, or with traje 3, the button stays available and turns grey.
        case 14: return Si(x.Lleva(8), p.municionFrancotirador == 0 || traje == 3);
        case 18: return Si(x.Lleva(15) && disfraz != 1, x.Marcado());
        case 19: return Si(x.Lleva(16) && disfraz != 1, x.b->flagsEstado & 0x04);
        case 20: return Si(x.Lleva(17) && disfraz != 2, x.Marcado());
        case 21: return Si(x.Lleva(18) && disfraz != 3, x.Marcado());
        case 26:
            // Of the values from 0 to 6 only 4 passes.
            return Si(traje != 0 && traje != 1 && traje != 2 && traje != 3 && traje != 5 && traje != 6, x.Marcado());
        case 28: return Si(x.Lleva(12) && traje == 3);
        case 48: return Si(x.Lleva(27) && !x.Lleva(60));
        case 55: return Si(x.Lleva(31) && (p.dosisJeringuilla != 0 || p.ampollas != 0));
        case 56: return Si(x.Lleva(32) && traje != 1);
        case 57: return Si(traje == 1);
        case 59: return Si(x.c3 & 0x01);
        case 69: return Si(!(x.b->flagsEstado & 0x04));
        case 74: return Si(x.Lleva(39) && traje != 3, x.Marcado());
        case 75: return Si(x.Lleva(40) && traje != 3, x.Marcado());
        case 76: return Si(traje == 3, x.Marcado());
        case 79: return Si(x.Lleva(49) && traje != 2, x.Marcado());
        case 80: return Si(traje == 2, x.Marcado());
        case 81: return Si(x.Lleva(41), p.municionMetralleta == 0);
        case 83: return Si(x.Lleva(42), p.municionRifleCorto == 0);
        case 86: return Si(x.Lleva(46) || (x.c2 & 0x8000));
        case 87: return Si(x.c3 & 0x2000);
        case 88: return Si(x.c2 & 0x10000, !x.Lleva(50));
        // Here the flag makes the button available, and lacking bit 50 only greys it.
        case 90: return Comida(x);
        case 91: return Si((x.c3 & 0x01) && ArmaApostable(x));
        case 92: return Si(true, !(x.c3 & 0x80000));
        case 93: return Si(x.Lleva(55));
        case 94: return Si(x.Lleva(13));
        case 95: return Si(!x.Lleva(9));
        case 96: {
            bool gris = false;
            // Only the returned value matters here; the grey is discarded. The item covers the
            // case of bombs placed while the activator itself is not usable.
            return Si(activadores != 0 && !panel.EstadoActivador(144, gris));
        }
        case 97:
        case 98:
        case 99:
        case 100: {
            // Ids 97 to 100 give n from 2 to 5. Item 98 gives n = 3: it is available with three or
            // more placed, or with exactly two when element 146 is usable, so the next number
            // appears only after the ones before it.
            const int32_t n = id - 95;
            bool gris = false;
            return Si(activadores >= n || (activadores == n - 1 && panel.EstadoActivador(143 + n, gris)));
        }
        // Either kind of bottle is enough, and element 151 shows the same sum.
        case 103: return Si((x.c3 & 0x10000) && p.botellas + p.botellasDrogadas != 0);
        case 104: return Si(x.Lleva(57));
        case 105: return Si(x.Lleva(58));
        case 109: return Si(x.Lleva(14));
        case 113: return Si(true, !(x.c3 & 0x400000));
        case 115: return Si(x.Lleva(63) && disfraz != 1, x.Marcado());
        default: return {};
    }
}

// Needs unit state. Every item other than these three is unavailable while spying, food included.
Regla ReglaEspia(const Contexto& x, int32_t id) {
    const Bicho* vigilado = x.e->soldadoDistraido;
    // A patrolman cannot be the target, and without a watched soldier items 29 and 30 are off.
    const bool espia = x.Lleva(11) && vigilado && vigilado->tipo != TPB_PATRULLERO;
    // The disguise level is the rank the uniform gave the character.
    const int32_t nivel = x.b->rango, m = x.e->p.palabraEspia;
    switch (id) {
        case 28: return Si(x.b->flagsEstado2 & 0x200);
        // Level 2 works on words 0 and 1, level 3 on 0 to 2. Item 30 is narrower: at level 3 with
        // word 2, item 29 is available and 30 is not.
        case 29: return Si(espia && ((nivel == 2 && (m == 0 || m == 1)) || (nivel == 3 && m >= 0 && m <= 2)));
        case 30: return Si(espia && nivel == 3 && (m == 0 || m == 1));
        default: return {};
    }
}

// Rules for a character in a container's seat. Clothes depend on the same bits as on foot, while
// items 8, 111 and 112 depend on the kind of container and its state.
Regla ReglaSentado(const PanelMochila& panel, const Contexto& x, int32_t id) {
    const Bicho* c = GetContenedor(x.b);
    const int32_t traje = x.Traje(), disfraz = x.Disfraz();
    switch (id) {
        case 8: {
            if (!c || !c->habitaculo) return {};
            bool gris = false;
            // The button stays available whatever the container, and each kind has its own reason
            // to grey it: a vehicle with capability 0x1 whose occupant is not seated, a lift whose
            // first word is not 0, a balloon whose state is not 0.
            if (c->tipo == TPB_VEHICULO)
                gris = (c->habitaculo->capacidades & 0x1) && !IsSentado(x.b);
            else if (c->tipo == TPB_ASCENSOR || c->tipo == FindTipoBichoNombre("TPB_ASCENSOR_INTERESCENARIOS"))
                gris = c->datosTipo && c->datosTipo->palabras[0] != 0;
            else if (EsGlobo(c))
                gris = EstadoGlobo(c) != 0;
            return Si(true, gris);
        }
        case 16: return Si(x.c1 & 0x20);
        case 17: return Si(x.c1 & 0x40);
        case 18: return Si(x.Lleva(15) && disfraz != 1, x.Marcado());
        case 19: return Si(x.Lleva(16) && disfraz != 1, x.Marcado());
        case 20: return Si(x.Lleva(17) && disfraz != 2, x.Marcado());
        case 21: return Si(x.Lleva(18) && disfraz != 3, x.Marcado());
        case 26:
        case 74:
        case 75:
        case 76:
        // These follow the rule on foot unchanged, so their conditions are kept in one place.
        case 115: return ReglaAPie(panel, x, id);
        case 56: return Si(x.Lleva(32) && traje != 1);
        case 57: return Si(traje == 1);
        case 90: return Comida(x);
        // Needs state 0 and the next item state 3 or 4, so the two are not available together.
        case 111: return Si(EsGlobo(c) && EstadoGlobo(c) == 0);
        case 112: {
            if (!EsGlobo(c) || (EstadoGlobo(c) != 3 && EstadoGlobo(c) != 4)) return {};
            const auto* g = dynamic_cast<const ComporGloboAerostatico*>(c->compor);
            // Greyed when the balloon's behaviour says it cannot land at its present position.
            // With any other behaviour the cast gives null and the button is not greyed.
            return Si(true, g && !g->PuedeAterrizar(c->pos));
        }
        default: return {};
    }
}

// Aiming from the object in use. Stand-in: every object allows aiming and no window lets smoke
// through until their data records say so.
bool PermiteApuntar(const Bicho*) { return true; }
bool DejaPasarHumo(const Bicho*) { return false; }

// kTablaLlevados is not consulted here, so a carried item that can be used while aiming needs a
// case of its own, as 38 and 60 have.
Regla ReglaApuntando(const PanelMochila& panel, const Contexto& x, int32_t id) {
    if (!PermiteApuntar(x.e->ventanaMira)) return {};
    const auto& p = x.e->p;
    switch (id) {
        case 1: return Si(x.Lleva(6), p.municionPistola == 0);
        case 3: return Si(x.Lleva(7));
        // The counterpart of item 14 on foot: the same carried bit and ammunition, but it also
        // needs mode flag 0x200 and does not look at traje.
        case 15: return Si(x.Lleva(8) && (x.c3 & 0x200), p.municionFrancotirador == 0);
        case 38: return Si(x.Lleva(23));
        case 45: return Si(x.Lleva(22));
        case 46: return Si(x.Lleva(24), p.municionBazooka == 0);
        case 60: return Si(x.Lleva(33));
        case 73: return Si(x.Lleva(38));
        case 81: return Si(x.Lleva(41), p.municionMetralleta == 0);
        case 83: return Si(x.Lleva(42), p.municionRifleCorto == 0);
        case 90:
        case 91: return ReglaAPie(panel, x, id);
        case 94: return Si(x.Lleva(13));
        case 105: return Si(x.Lleva(58) && DejaPasarHumo(x.e->ventanaMira));
        case 108: return Si(x.Lleva(61));
        case 109: return Si(x.Lleva(14));
        default: return {};
    }
}

// Picks the rule for the situation. Cases that return are final; those that break reach the end,
// where food is the one item still allowed.
Regla ReglaItem(const PanelMochila& panel, const Contexto& x, int32_t situacion, int32_t id) {
    switch (situacion) {
        case SIT_A_PIE: return ReglaAPie(panel, x, id);
        case SIT_ESPIA:
        case SIT_ESPIA_VIGILANDO: return ReglaEspia(x, id);
        case SIT_SENTADO: return ReglaSentado(panel, x, id);
        case SIT_NADANDO:
            if (id == 31) return Si(x.c3 & 0x80);
            break;
        case SIT_BUCEANDO: {
            // This flag splits the underwater items: exactly one of 101 and 102 is available at
            // any time, and 13, 71 and 72 need it clear.
            const bool asomado = x.c2 & 0x100;
            switch (id) {
                case 13: return Si((x.c3 & 0x08) && !asomado);
                case 32: return Si(x.c3 & 0x40);
                case 71: return Si(x.Lleva(36) && !asomado);
                case 72: return Si(x.Lleva(37) && !asomado);
                case 101: return Si(!asomado, !(x.c3 & 0x40));
                case 102: return Si(asomado);
                default: break;
            }
            break;
        }
        case SIT_APUNTANDO: return ReglaApuntando(panel, x, id);
        // Only item 41 stays available, whatever the character carries.
        case SIT_AGARRADO: return Si(id == 41);
        case SIT_SALIENDO:
            if (id == 8) return Si(true);
            break;
        case SIT_ENCARAMADO:
            // As on foot, but flag 0x80 also takes the item away.
            if (id == 14) return Si(x.Lleva(8) && !(x.c2 & 0x80), x.e->p.municionFrancotirador == 0 || x.Traje() == 3);
            if (id == 47) return Si(x.Lleva(25));
            break;
        case SIT_FACHADA:
            if (id == 4) return Si((x.c3 & 0x200000) && !x.Agachado());
            if (id == 5) return Si(x.Agachado());
            if (id == 7 || id == 33) return Si(true);
            break;
        case SIT_CABLE:
        case SIT_TREPANDO:
            if (id == 33) return Si(true);
            break;
        case SIT_LEJOS_DUENO: break;
        default: return {};
    }
    // x.e is tested because SIT_LEJOS_DUENO may arrive without unit state.
    return id == 90 && x.e ? Comida(x) : Regla{};
}

// The number a button shows and whether in red; -1 for none.
int32_t NumeroElemento(const Contexto& x, int32_t elemento, bool& rojo) {
    // Cleared first, so that just the two elements that set it can show red. The switch goes by
    // the element's number, not by the item id the rules use.
    rojo = false;
    const auto& p = x.e->p;
    // 32000 becomes -1, no number; other counts are shown as they are, 0 included.
    auto limitada = [](int32_t n) { return n == kIlimitada ? -1 : n; };
    switch (elemento) {
        case 1: return limitada(p.municionPistola);
        case 2: return limitada(p.municionMetralleta);
        case 3: return limitada(p.municionRifleCorto);
        case 5: return p.cuchillos;
        case 13: return p.bombas;
        case 14: return p.bombasActivas;
        case 19:
        case 20: return p.municionFrancotirador;
        case 38: return p.botellas;
        case 40: return p.granadas;
        case 41: return p.cigarrillos;
        case 44: return PrimeraPalabraDe(x.b, "TPB_BOTIQUIN");
        // Red from one charge down, so 0 is red too, while element 142 is red at exactly 1.
        case 46: rojo = p.cargasSoplete <= 1; return p.cargasSoplete;
        case 48: return p.municionBazooka;
        case 51: return p.minas;
        case 52: return p.minasContraCarro;
        case 63: return p.dosisJeringuilla;
        case 66: return p.molotovs;
        case 70: return limitada(p.municionArpon);
        // The number is read from the carried object only while its flag is set.
        case 73: return (p.flagsObjetos2 & 0x2000) ? PrimeraPalabraDe(x.b, "TPB_PALA") : -1;
        case 142: rojo = p.dosisNarcotico == 1; return p.dosisNarcotico;
        case 151: return p.botellas + p.botellasDrogadas;
        case 155: return p.botesHumo;
        case 157: return p.bombasGas;
        case 159: return p.botellasDrogadas;
        default: return -1;
    }
}

} // namespace ReglasMochila

// Returns whether the element is usable and, in gris, whether it is greyed. The rules depend on
// both, because gris can be true with either answer.
bool PanelMochila::EstadoActivador(int32_t elemento, bool& gris) const {
    using namespace ReglasMochila;
    gris = false;
    const Bicho* b = GetBicho();
    const EstadoInterfazUnidad* e = b ? b->interfaz : nullptr;
    if (!e) return false;
    const Bicho* activador = b->contenido ? b->contenido->FindTipo(FindTipoBichoNombre("TPB_ACTIVADOR")) : nullptr;
    // Both are needed, the object in the character's contents and bit 51; lacking either, no
    // activator element is usable.
    if (!activador || !e->TestBit(51)) return false;
    // The name of the decoy the remote controls; empty when it controls none.
    const Bicho* objetivo =
        activador->datosTipo ? static_cast<const Bicho*>(activador->datosTipo->GetObjeto()) : nullptr;
    const char* token = objetivo ? objetivo->GetNombreToken() : nullptr;
    // A target with an empty name counts as no target.
    const bool conNombre = token && token[0];
    const uint32_t c2 = e->p.flagsMarca;
    if (elemento == 16) {
        // Bit 2 gives the plain button only while no named target is controlled. Otherwise flag
        // 0x200 alone decides: set gives available and grey, clear gives not available.
        if (e->TestBit(2) && !conNombre) return true;
        gris = true;
        return c2 & 0x200;
    }
    if (elemento == 17) {
        // The reverse of element 16 as to the target: a named one is enough here, even without bit
        // 3.
        if (e->TestBit(3) || conNombre) return true;
        gris = true;
        return c2 & 0x400;
    }
    // True when either element 16 or element 17 would be usable without grey.
    if (elemento >= 144 && elemento <= 148) return (e->TestBit(2) && !conNombre) || e->TestBit(3) || conNombre;
    return false;
}

// Writes the items first, then the bars and the life bar, then the two batch buttons, which are
// sent even without a character. It is more than a query: it may also drop the armed item.
void PanelMochila::GetElementos(int32_t& cuenta, ElementoPanel* elementos) {
    using namespace ReglasMochila;
    cuenta = 0;
    const Bicho* b = GetBicho();
    auto Add = [&](const ElementoPanel& e) {
        // With the array full, or with a null array, the element is dropped and the count does not
        // grow.
        if (elementos && cuenta < kMaxElementos) elementos[cuenta++] = e;
    };
    if (b) {
        Contexto x;
        x.b = b;
        x.e = b->interfaz;
        // Without unit state the three words stay 0 and the tests on them fail.
        if (x.e) x.c1 = x.e->p.flagsSituacion, x.c2 = x.e->p.flagsMarca, x.c3 = x.e->p.flagsModos;
        const int32_t situacion = Situacion(x, modoLote);
        // In these situations ReglaItem is not asked at all and each item gets an empty rule.
        const bool todosNo = situacion == SIT_BLOQUEADO || situacion == SIT_NINGUNA || situacion == SIT_EN_VENTANA ||
                             situacion == SIT_OCUPADO || situacion == SIT_SUSPENDIDO;
        // Blocked states keep the armed entry while the unit holds it by flag 0x10000.
        const bool retiene =
            situacion == SIT_SUSPENDIDO || situacion == SIT_AGARRADO || (todosNo && x.e && (x.c1 & 0x10000));
        for (const auto& item : items) {
            const Regla r = todosNo ? Regla{} : ReglaItem(*this, x, situacion, item->id);
            bool rojo = false;
            const int32_t numero = r.disponible && x.e ? NumeroElemento(x, item->elemento, rojo) : -1;
            // On foot, item 91 takes its mark from the unit's flag; the other items are marked
            // when they are the armed one.
            const bool marcado =
                situacion == SIT_A_PIE && item->id == 91 ? (x.c1 & 0x40000000) != 0 : item.get() == armada;
            Add(ElementoPanel::Boton(item->elemento, r.disponible, numero, rojo, marcado, r.gris));
            // An armed item whose button is no longer available is let go, unless the situation
            // retains it. Grey still counts as available, so a pistol without ammunition stays
            // armed.
            if (!r.disponible && item.get() == armada && !retiene) SueltaArmada();
        }
        int32_t valores[3] = {};
        uint8_t mostradas[3] = {};
        if (x.e) {
            const float v[3] = {x.e->p.barraAire, x.e->p.barraAgarre, x.e->p.barraFrio};
            const bool activo = !(b->flagsEstado & Bicho::kFueraDeAccion);
            for (int i = 0; i < 3; ++i) {
                valores[i] = int32_t(v[i]);
                // A bar is hidden while it is exactly 100, except the air bar, which shows even
                // full while diving. The test uses the float: 99.6 is sent as 99 and is shown.
                mostradas[i] = activo && (v[i] != 100.0f || (i == 0 && b->tipoMotor == kBuceando));
            }
        }
        const GestorInterfaz* g = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
        Add(ElementoPanel::Barras(g && g->consola ? 1 : 0, valores, mostradas));
        Add(ElementoPanel::BarraVida(b->vida, b->vidaMaxima));
    }
    // Mode 1 marks the record button and mode 2 the play button. Play needs orders when idle, is
    // off in mode 1 and stays available in mode 2, where record is off.
    const bool conOrdenes = lote && lote->GetNumOrdenes() > 0;
    Add(ElementoPanel::Boton(ElementoPanel::kRecBatch, modoLote != 2, -1, false, modoLote == 1, false));
    Add(ElementoPanel::Boton(ElementoPanel::kPlayBatch, modoLote == 2 || (modoLote == 0 && conOrdenes), -1, false,
                             modoLote == 2, false));
}

// Takes a row of TablaArmasMochila, and a row outside it counts as empty. Items 2, 3, 38, 59 and
// 60 have no count to run out and answer true; 45 answers by its carried bit.
bool PanelMochila::TieneMunicion(int32_t fila) const {
    using namespace ReglasMochila;
    if (fila < 0 || fila >= kNumFilasArmasMochila) return false;
    const Bicho* b = GetBicho();
    const EstadoInterfazUnidad* e = b ? b->interfaz : nullptr;
    if (!e) return false;
    const auto& p = e->p;
    switch (TablaArmasMochila[fila].idItem) {
        case 1: return p.municionPistola != 0;
        case 2:
        case 3:
        case 38:
        case 59:
        case 60: return true;
        case 14: return p.municionFrancotirador != 0;
        case 45: return e->TestBit(22);
        case 46: return p.municionBazooka != 0;
        case 55: return p.dosisJeringuilla != 0;
        case 72: return p.municionArpon != 0;
        case 81: return p.municionMetralleta != 0;
        case 83: return p.municionRifleCorto != 0;
        default: return false;
    }
}

// The action for the armed row. Without a row, unit state or the carried bit it is the plain
// action, 20 while diving and 1 otherwise. A weapon without ammunition gives way to the pistol's
// row: a rifle at 0 with pistol rounds left gives the pistol's action.
int32_t PanelMochila::AccionArma() const {
    using namespace ReglasMochila;
    const Bicho* b = GetBicho();
    const uint32_t estado = b ? b->tipoMotor : 0;
    const int32_t ninguna = estado == kBuceando ? 20 : 1;
    const EstadoInterfazUnidad* e = b ? b->interfaz : nullptr;
    if (filaArma < 0 || filaArma >= kNumFilasArmasMochila || !e || !e->TestBit(TablaArmasMochila[filaArma].bitLlevado))
        return ninguna;
    int32_t c = 0;
    if (TieneMunicion(filaArma))
        c = TablaArmasMochila[filaArma].accion;
    else if (TieneMunicion(filaPistola))
        c = TablaArmasMochila[filaPistola].accion;
    else
        return ninguna;
    const int32_t idArma = TablaArmasMochila[filaArma].idItem;
    // Under water only item 72 keeps its action.
    if (estado == kBuceando) return idArma == 72 ? c : 20;
    // While climbing only item 14 keeps its action, and only with flag 0x80 clear; the rest give
    // 13.
    if (estado == kTrepando) return ((e->p.flagsMarca & 0x80) || idArma != 14) ? 13 : c;
    return c;
}

// The default action by priority: container, window, aiming, tank seats, spying, leaving, and last
// the motor type. The first match returns, so each test may assume that the ones before it failed.
int32_t PanelMochila::EligeAccion() const {
    using namespace ReglasMochila;
    if (indiceAliado == GetIndiceComandoToken("VAZIRI")) return 2;
    const Bicho* b = GetBicho();
    // The fallback that many branches return: 3 in mode C, otherwise 2 for ally 9 and 1 for the
    // rest.
    int32_t c = modoC ? 3 : (indiceAliado == 9 ? 2 : 1);
    if (!b) return c;
    const EstadoInterfazUnidad* e = b->interfaz;
    const uint32_t c1 = e ? e->p.flagsSituacion : 0, c3 = e ? e->p.flagsModos : 0;
    if (const Bicho* cont = GetContenedor(b)) {
        const Habitaculo* h = cont->habitaculo;
        // A container without a compartment reads as -1 and takes the fallback. Every branch
        // returns, so the tests below apply only outside a container.
        switch (h ? h->tipo : -1) {
            case 0:
            case 1:
            case 4:
            case 5:
            case 6:
            case 9:
                // Mode A gives 14 only with a capability value of at least 0x80 and an ally among
                // the occupants; otherwise being seated decides between 12 and the fallback.
                if (modoA && h->capacidades >= 0x80 && HasOcupanteAliado(h)) return 14;
                return IsSentado(b) ? 12 : c;
            case 7:
            case 8: return 21;
            case HAB_ASCENSOR: return 13;
            case HAB_GLOBO: {
                const int32_t n = cont->datosTipo ? cont->datosTipo->palabras[0] : 0;
                return n == 3 || n == 4 ? 12 : c;
            }
            default: return c;
        }
    }
    if (b->ventana) {
        if (c1 & 0x1000) return 29;
        // Mode C wins over mode A here, and with neither the action is 59.
        if (c1 & 0x80000f00) return modoC ? 5 : modoA ? AccionArma() : 59;
        return c;
    }
    if ((e && e->ventanaMira) || (c1 & 0x80000f00)) return 59;
    if (b->asientoArtillero) return 14;
    if (b->asientoConductor) return 12;
    if ((b->flagsEstado2 & 0x100) && e && e->soldadoDistraido) return 18;
    if (c1 & 0xc0000) return 1;
    switch (b->tipoMotor) {
        case FST_ANDANDO:
        case FST_AGACHADO:
        case FST_PEGADO_PARED: return modoA ? AccionArma() : c;
        case 2:
        case 14:
        case 15:
        case 41: return 13;
        case kPasandoCable: return 30;
        case FST_NADANDO: return modoC ? 81 : 16;
        case kBuceando: return modoA ? AccionArma() : modoC ? 4 : 20;
        case kTrepando:
            if (modoA) {
                const int32_t a = AccionArma();
                // A 1 from AccionArma means no weapon could be used, and the climbing action 13
                // replaces it.
                if (a != 1) return a;
            }
            return 13;
        case FST_LLEVANDO_ALGO: {
            const Bicho* llevado = e ? e->muertoLlevado : nullptr;
            // Needs mode C and a carried body that is out of action or has flag bit 27; any other
            // load gives the fallback.
            if (modoC && llevado &&
                ((llevado->flagsEstado & Bicho::kFueraDeAccion) || (llevado->flagsEstado & (1u << 27))))
                return 89;
            return c;
        }
        case 36:
        case 37:
            if (c3 & 0x800) return 61;
            if (c3 & 0x1000) return 60;
            return c;
        default: return c;
    }
}

// Builds the state that PasoEstadoCara compares and sends: a base sequence from the mood and an
// event from the gesture, each with its own timing.
void PanelMochila::GetEstadoCara(EstadoCara& cara) const {
    const Bicho* b = GetBicho();
    const EstadoInterfazUnidad* e = b ? b->interfaz : nullptr;
    const int32_t humor = e ? e->humorRetrato : 0, gesto = e ? e->gestoRetrato : -1;
    int32_t base = humor == 1 ? 3 : humor == 3 ? 5 : humor == 6 ? 8 : humor == 7 ? 9 : 1;
    static constexpr int32_t kEventos[8] = {2, 3, 4, 5, 6, 7, 8, 10};
    // Gesture 0 gives event 2 and gesture 7 gives 10; anything outside 0 to 7, including the -1
    // used without unit state, gives 1.
    int32_t evento = gesto >= 0 && gesto < 8 ? kEventos[gesto] : 1;
    // An ally without the chosen sequence falls back to base 1 or event 2. This is done before the
    // fields are filled, so the key, flags and delays belong to the sequence finally used.
    if (GetSecuenciaCara(indiceAliado, base) == -1) base = 1;
    if (GetSecuenciaCara(indiceAliado, evento) == -1) evento = 2;
    cara.clave = GetClaveSecuenciaCara(indiceAliado, base);
    cara.secuenciaBase = GetSecuenciaCara(indiceAliado, base);
    cara.secuenciaEvento = GetSecuenciaCara(indiceAliado, evento);
    cara.indiceSecuencia = e ? e->nivelVida : 0;
    cara.byteBase = base == 1 || base == 5 || base == 8 || base == 9;
    // Events 4, 6 and 7, from gestures 2, 4 and 5, are the one-shot ones, which PasoEstadoCara can
    // send without waiting for the idle count.
    cara.byteUnaVez = evento == 4 || evento == 6 || evento == 7;
    cara.retardoMinimo = GetDatoSecuenciaCara(indiceAliado, base);
    cara.largoEvento = GetDatoSecuenciaCara(indiceAliado, evento);
}
