// The pedestrian motor: its state table and state machine, description, release and accessors.
#include "Juego/MotorPeaton/MotorPeaton.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/MotorPeaton/LineaAltura.h"
#include "Juego/MotorPeaton/NombresAnimPeaton.h"
#include "Juego/MotorPeaton/TablaEstadosBicho.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/ClaveCuatro.h"
#include "utils/NodoMsb.h"

#include <cmath>
#include <cstring>

namespace {

// The steps built so far; the other rows with a step step nothing until theirs are.
constexpr void (MotorPeaton::*PasoDe(int32_t estado))() {
    // Each number maps to the function that does a tick of that state's work. The table builds its
    // rows from this, so a new step needs a case here as well as a nonzero step column in its row.
    switch (estado) {
        case 137: return &MotorPeaton::PasoEstado137;
        case 28: return &MotorPeaton::PasoGirarYAvanzarE;
        case 35: return &MotorPeaton::PasoEstado35;
        case 37: return &MotorPeaton::PasoEstado37;
        case 36: return &MotorPeaton::PasoEstado36;
        case 38: return &MotorPeaton::PasoEstado38;
        case 39: return &MotorPeaton::PasoEstado39;
        case 40: return &MotorPeaton::PasoEstado40;
        case 41: return &MotorPeaton::PasoEstado41;
        case 42: return &MotorPeaton::PasoEstado42;
        case 43: return &MotorPeaton::PasoEstado43;
        case 148: return &MotorPeaton::PasoEstado148;
        case 44: return &MotorPeaton::PasoEstado44;
        case 45: return &MotorPeaton::PasoEstado45;
        case 46: return &MotorPeaton::PasoEstado46;
        case 47: return &MotorPeaton::PasoEstado47;
        case 48: return &MotorPeaton::PasoEstado48;
        case 130: return &MotorPeaton::PasoEstado130;
        // The number in a step's name does not always match its state: state 23 runs
        // PasoGiroEstado24 and state 27 runs PasoCuentaEstado25. The case label is what counts.
        case 23: return &MotorPeaton::PasoGiroEstado24;
        case 26: return &MotorPeaton::PasoEstado26;
        case 27: return &MotorPeaton::PasoCuentaEstado25;
        case 132: return &MotorPeaton::PasoEstado132;
        case 139: return &MotorPeaton::PasoEstado139;
        case 140: return &MotorPeaton::PasoEstado140;
        case 141: return &MotorPeaton::PasoEstado141;
        case 9: return &MotorPeaton::PasoEstado9;
        case 10: return &MotorPeaton::PasoEstado10;
        case 11: return &MotorPeaton::PasoEstado11;
        case 49: return &MotorPeaton::PasoEstado49;
        case 50: return &MotorPeaton::PasoEstado50;
        case 51: return &MotorPeaton::PasoEstado51;
        case 53: return &MotorPeaton::PasoEstado53;
        case 54: return &MotorPeaton::PasoEstado54;
        case 55: return &MotorPeaton::PasoEstado55;
        case 56: return &MotorPeaton::PasoEstado56;
        case 57: return &MotorPeaton::PasoEstado57;
        case 58: return &MotorPeaton::PasoEstado58;
        case 59: return &MotorPeaton::PasoEstado59;
        case 60:
        case 158: return &MotorPeaton::PasoEstado60;
        case 61: return &MotorPeaton::PasoEstado61;
        case 62: return &MotorPeaton::PasoEstado62;
        case 63: return &MotorPeaton::PasoEstado63;
        case 64: return &MotorPeaton::PasoEstado64;
        case 65: return &MotorPeaton::PasoEstado65;
        case 144: return &MotorPeaton::PasoEstado144;
        case 145: return &MotorPeaton::PasoEstado145;
        case 146: return &MotorPeaton::PasoEstado146;
        case 147: return &MotorPeaton::PasoEstado147;
        case 138: return &MotorPeaton::PasoEstado138;
        case 150: return &MotorPeaton::PasoEstado150;
        case 151: return &MotorPeaton::PasoEstado151;
        case 152: return &MotorPeaton::PasoEstado152;
        case 169: return &MotorPeaton::PasoEstado169;
        case 170: return &MotorPeaton::PasoEstado170;
        case 171: return &MotorPeaton::PasoEstado171;
        case 173: return &MotorPeaton::PasoEstado173;
        case 3: return &MotorPeaton::PasoEstado3;
        case 160: return &MotorPeaton::PasoEstado160;
        case 162: return &MotorPeaton::PasoEstado162;
        case 164: return &MotorPeaton::PasoEstado164;
        case 163: return &MotorPeaton::PasoEstado163;
        case 161: return &MotorPeaton::PasoEstado161;
        case 153: return &MotorPeaton::PasoEstado153;
        case 154: return &MotorPeaton::PasoEstado154;
        case 155: return &MotorPeaton::PasoEstado155;
        case 156: return &MotorPeaton::PasoEstado156;
        case 157: return &MotorPeaton::PasoEstado157;
        case 159: return &MotorPeaton::PasoEstado159;
        case 165: return &MotorPeaton::PasoEstado165;
        case 166: return &MotorPeaton::PasoEstado166;
        case 167: return &MotorPeaton::PasoEstado167;
        case 168: return &MotorPeaton::PasoEstado168;
        case 2: return &MotorPeaton::PasoEstado2;
        case 4: return &MotorPeaton::PasoEstado4;
        case 5: return &MotorPeaton::PasoEstado5;
        case 6: return &MotorPeaton::PasoEstado6;
        case 7: return &MotorPeaton::PasoEstado7;
        case 8: return &MotorPeaton::PasoEstado8;
        case 133: return &MotorPeaton::PasoEstado133;
        case 134: return &MotorPeaton::PasoEstado134;
        case 135: return &MotorPeaton::PasoEstado135;
        case 29: return &MotorPeaton::PasoEstado29;
        case 30: return &MotorPeaton::PasoEstado30;
        case 31: return &MotorPeaton::PasoEstado31;
        case 32: return &MotorPeaton::PasoEstado32;
        case 33: return &MotorPeaton::PasoEstado33;
        case 34: return &MotorPeaton::PasoEstado34;
        case 87: return &MotorPeaton::PasoEstado87;
        case 88: return &MotorPeaton::PasoEstado88;
        case 89: return &MotorPeaton::PasoEstado89;
        case 90: return &MotorPeaton::PasoEstado90;
        case 123: return &MotorPeaton::PasoEstado123;
        case 124: return &MotorPeaton::PasoSaltoAlAgua;
        case 125: return &MotorPeaton::PasoEstado125;
        case 126: return &MotorPeaton::PasoSaltoAlAgua;
        case 127: return &MotorPeaton::PasoSaltoAlAgua;
        case 128: return &MotorPeaton::PasoEstado128;
        case 129: return &MotorPeaton::PasoEstado129;
        // The nine states 12 to 20 form three runs of three numbers that share their steps by
        // position. States 15, 16 and 17, for instance, take the Espera, Baja and Fin steps, just
        // as 12, 13 and 14 do.
        case 12:
        case 15:
        case 18: return &MotorPeaton::PasoCaidaHeridoEspera;
        case 13:
        case 16:
        case 19: return &MotorPeaton::PasoCaidaHeridoBaja;
        case 14:
        case 17:
        case 20: return &MotorPeaton::PasoCaidaHeridoFin;
        case 80:
        case 92: return &MotorPeaton::PasoEstado80;
        case 81:
        case 82: return &MotorPeaton::PasoEstado81;
        case 83: return &MotorPeaton::PasoEstado83;
        case 84: return &MotorPeaton::PasoEstado84;
        case 91: return &MotorPeaton::PasoEstado91;
        case 122: return &MotorPeaton::PasoEstado122;
        case 93: return &MotorPeaton::PasoEstado93;
        case 94: return &MotorPeaton::PasoEstado94;
        case 95: return &MotorPeaton::PasoEstado95;
        case 96: return &MotorPeaton::PasoEstado96;
        case 97: return &MotorPeaton::PasoEstado97;
        case 98: return &MotorPeaton::PasoEstado98;
        case 99:
        case 100: return &MotorPeaton::PasoGiroBarra;
        case 103: return &MotorPeaton::PasoEstado103;
        case 104: return &MotorPeaton::PasoEstado104;
        case 105: return &MotorPeaton::PasoEstado105;
        case 106: return &MotorPeaton::PasoEstado106;
        case 109: return &MotorPeaton::PasoEstado109;
        case 136: return &MotorPeaton::PasoEstado136;
        case 180: return &MotorPeaton::PasoEstado180;
        case 177: return &MotorPeaton::PasoEstado177;
        case 172: return &MotorPeaton::PasoEstado172;
        case 174: return &MotorPeaton::PasoEstado174;
        case 175: return &MotorPeaton::PasoEstado175;
        case 176: return &MotorPeaton::PasoEstado176;
        case 178: return &MotorPeaton::PasoEstado178;
        case 179: return &MotorPeaton::PasoEstado179;
        case 66: return &MotorPeaton::PasoEstado66;
        case 67: return &MotorPeaton::PasoEstado67;
        case 68: return &MotorPeaton::PasoEstado68;
        case 69: return &MotorPeaton::PasoEstado69;
        case 70: return &MotorPeaton::PasoEstado70;
        case 71: return &MotorPeaton::PasoEstado71;
        case 73: return &MotorPeaton::PasoEstado73;
        case 74: return &MotorPeaton::PasoEstado74;
        case 75: return &MotorPeaton::PasoEstado75;
        case 76: return &MotorPeaton::PasoEstado76;
        case 77: return &MotorPeaton::PasoEstado77;
        case 78: return &MotorPeaton::PasoEstado78;
        case 79: return &MotorPeaton::PasoEstado79;
        case 21: return &MotorPeaton::PasoEstado21;
        case 22: return &MotorPeaton::PasoEstado22;
        case 110: return &MotorPeaton::PasoEstado110;
        case 111: return &MotorPeaton::PasoEstado111;
        case 112: return &MotorPeaton::PasoEstado112;
        case 113: return &MotorPeaton::PasoEstado113;
        case 114: return &MotorPeaton::PasoEstado114;
        case 115: return &MotorPeaton::PasoEstado115;
        case 116: return &MotorPeaton::PasoEstado116;
        case 117: return &MotorPeaton::PasoEstado117;
        case 118: return &MotorPeaton::PasoEstado118;
        case 119: return &MotorPeaton::PasoEstado119;
        case 120: return &MotorPeaton::PasoEstado120;
        case 121: return &MotorPeaton::PasoEstado121;
        // A state with no case gets a null step, which EjecutaPaso tests for before calling.
        default: return nullptr;
    }
}

// Rows are stored by position: E uses the state number just to pick the step and does not keep it
// in the row. The .def file must therefore list its states in order from 0 with no gap, or GetFila
// would return another state's row. A zero in the step column gives a null step even when PasoDe
// has a case for that state.
constexpr FilaEstadoPeaton kTablaEstados[MotorPeaton::kNumEstados] = {
#define E(estado, actividad, fallback, flags, paso) {actividad, fallback, flags, paso, paso ? PasoDe(estado) : nullptr},
#include "Juego/MotorPeaton/EstadosPeaton.def"
#undef E
};

// Init preloads these in order and returns 1 at the first one that fails.
const int32_t kSonidosPrecarga[] = {ClaveCuatro("ZAMB"), ClaveCuatro("SAHI"), ClaveCuatro("NDR4"), ClaveCuatro("BUZ1"),
                                    ClaveCuatro("BUZ3")};

} // namespace

// The valid range is 0 to 181, so -1 or 182 gets row 143. Just the row is replaced: estadoPeaton
// keeps the number it was given.
const FilaEstadoPeaton& MotorPeaton::GetFila(int32_t e) {
    // A state comes from the code or from a checked save; keep an out-of-range one harmless.
    return kTablaEstados[(e >= 0 && e < kNumEstados) ? e : 143];
}

MotorPeaton::MotorPeaton() {
    puntosCamino.reserve(4);
    // Room for the ten detour points an advance may plan plus its target, 11 in all, so a full
    // plan fits without the list growing.
    puntosAvance.reserve(kMaxDesvios + 1);
    peticionAnim = PeticionAnim{};
    TablaEstadosBicho::Get();
}

MotorPeaton::~MotorPeaton() {
    if (cargado) LiberaPropio();
    puntosAvance.clear();
    puntosCamino.clear();
    peticionAnim.quieto = peticionAnim.avance = peticionAnim.giro = 0;
    peticionAnim.anim = -1;
}

// May be called repeatedly, as Init does through ResetPeaton and again when the base fails: the
// pointer is nulled after the delete, and deleting null does nothing. Clearing the lists keeps
// their reserved capacity. The height line is the one object deleted here; the bodies, cables and
// polygons the motor points at are left alone.
void MotorPeaton::LiberaPropio() {
    puntosAvance.clear();
    puntosCamino.clear();
    delete lineaAltura;
    lineaAltura = nullptr;
}

// An unloaded motor answers 0 without touching anything. Otherwise the pedestrian part is freed
// first and the result is that of the base.
int MotorPeaton::Release() {
    if (!cargado) return 0;
    LiberaPropio();
    return Motor::Release();
}

void MotorPeaton::ResetPeaton() {
    // Must come before the fields are reset, because it needs the old lineaAltura pointer to free
    // it.
    LiberaPropio();
    // The copy lets the request's loaded mark and its body pointer survive the reset; its other
    // fields return to their defaults below.
    PeticionAnim peticion = peticionAnim;
    ResetFachada();
    // Everything but the list storage and the owned marker (freed above) goes back to its reset.
    flagsSectorTemp = ticksSectorTemp = 0;
    sectorTemp = nullptr;
    alturaCorteNormal = 0;
    estadoPeaton = estadoPausa = 0;
    comienzaAgachado = 0;
    bytesContacto[0] = bytesContacto[1] = 0;
    escala = gancho = objetoUso = nullptr;
    posObjeto = PosMundo{};
    for (Bicho*& b : bichosMov) b = nullptr;
    barra = nullptr;
    puntoAterrizaje = PosMundo{};
    aristaAccion = nullptr;
    tramo = poligonoAterrizaje = poligonoMov = poligonoPunto2 = nullptr;
    aristaTramo = nullptr;
    std::memset(imagenMov, 0, sizeof imagenMov);
    RecorreImagenMov(false); // every image field from zero bytes
    // The nonzero defaults have to follow the unpacking above, which fills the image's fields from
    // zero bytes. Set any earlier, such a value would be lost.
    puedeApartarse = listo = 1;
    animCaida = -1;
    estadoBicho = estadoFisico = 1;
    // 19 is the value SetEstado treats as no change, so the motor has no activity of its own until
    // a state whose row names another one is entered.
    actividad = 19;
    posicionFinal = PosMundo{};
    pasoMov = PasoMotor{};
    peticionAnim = PeticionAnim{};
    peticionAnim.cargado = peticion.cargado;
    peticionAnim.bicho = peticion.bicho;
    std::memset(imagenFin, 0, sizeof imagenFin);
    // The same order as for the first image: zeros are unpacked first, then the values that do not
    // start at zero are set.
    RecorreImagenFin(false);
    velAngular = GradosAAnguloMotor(15.0);
    radioCuerpo = 12.0f;
    encaraEscalas = esquivarPersonajes = 1;
    velTrepar = 2.0f;
    ticksBurbujas = 75;
    distanciaReposo = 1.0e8f;
    posFachada = PosMundo{};
    for (PoligonoSuelo*& p : sectoresFachada) p = nullptr;
    fachadas[0] = fachadas[1] = nullptr;
    sectorFachadaB = nullptr;
    explosionRecibida = bichoDelante = bichoGancho = nullptr;
    bichosVentana[0] = bichosVentana[1] = nullptr;
    objetoMovBicho = nullptr;
    objetoMovCable = nullptr;
    obstaculoDesvio = Ocupante{};
    posObstaculo[0] = posObstaculo[1] = posObstaculo[2] = 0;
    obstaculoPendiente = obstaculoEsBicho = 0;
    listoPausa = ladoDesplazar = hundirCuerpo = 0;
}

// Returns 0 on success and nonzero on failure. It releases and resets first, so a motor already in
// use can be initialised again. The node may be null, in which case the defaults apply.
int MotorPeaton::Init(NodoMsb* nodo, Bicho* b) {
    Release();
    ResetPeaton();
    peticionAnim = PeticionAnim{};
    // On failure this goes straight to the base's Release, since this class's own version returns
    // at once when cargado is not set.
    if (Motor::Init(nodo, b)) {
        LiberaPropio();
        Motor::Release();
        return 1;
    }
    // Both turn values are given in degrees and converted to the motor's angle units. A null node
    // gives the same numbers as the fallbacks passed to the lookups: 15 and 5 degrees, top speed 5
    // and acceleration 0.1.
    velAngularMax = GradosAAnguloMotor(nodo ? double(nodo->GetFloatTag("VELANGULARMAX", 15)) : 15.0);
    acelAngular = GradosAAnguloMotor(nodo ? double(nodo->GetFloatTag("ACELANGULAR", 5)) : 5.0);
    velMax = nodo ? nodo->GetFloatTag("VELMAX", 5.0f) : 5.0f;
    acel = nodo ? nodo->GetFloatTag("ACEL", 0.1f) : 0.1f;
    // Just the value 1 turns this on; 2 would count as off. ATRAVIESAALAMBRADAS is read the same
    // way.
    comienzaAgachado = nodo && nodo->GetIntTag("COMIENZAAGACHADO", 0) == 1;
    encaraEscalas = nodo ? nodo->GetBoolTag("ENCARAESCALAS", true) : 1;
    if (nodo && nodo->GetIntTag("ATRAVIESAALAMBRADAS", 0) == 1) flags |= kAtraviesaAlambradas;
    int r = 0;
    if (NodoMsb* t = nodo ? nodo->FindTag("ANIMALES_TORSIONABLES") : nullptr) r = LeeTorsion(t);
    // Runs after the base has been given the owner, because the request is tied to dueno. A
    // torsion error skips it, so r holds the first failure.
    if (r == 0) r = peticionAnim.Init(dueno);
    if (r != 0) {
        cargado = 0;
        return r;
    }
    velocidad = 0;
    // Needs the animation request initialised above, since the resting state asks for its
    // animations.
    SetEstadoReposo();
    tipoMotor = 0;
    for (int32_t clave : kSonidosPrecarga)
        if (PrecargaSonido(clave) != 0) return 1;
    return 0;
}

// The state machine.

void MotorPeaton::SetEstado(int32_t e) {
    // Changes the pedestrian state but not estado, the result of the order, which callers set
    // themselves. The number is stored as given, even when GetFila substitutes another row for it.
    estadoPeaton = e;
    const FilaEstadoPeaton& f = GetFila(e);
    if (f.actividad != 19) actividad = f.actividad;
    // kActivo follows the row's step mark, not the function pointer, so a state marked as having a
    // step counts as active even if that pointer is null.
    if (f.tienePaso)
        flags |= kActivo;
    else
        flags &= ~kActivo;
}

// Ends the current order as failed: stops the turn, advance and free animation, lets go of what
// the activity holds, then enters the fallback state.
void MotorPeaton::Abortar() {
    // The failed state's fallback, before the clean-up changes the state.
    const int32_t fallback = GetFila(estadoPeaton).fallback;
    estado = ESTADO_FALLIDO;
    SetMarcaSalto(false);
    peticionAnim.SetGiro(0, 0);
    if (dueno) dueno->SetArticulacion6(0);
    peticionAnim.SetAvance(0);
    if (!desactivado) peticionAnim.StopAnim();
    DejaActividad();
    // The clean-up may have stood the owner at rest; the order still failed.
    estado = ESTADO_FALLIDO;
    // Comes last so that the fallback replaces whatever state the clean-up left, and its row can
    // set the activity.
    SetEstado(fallback);
}

// A state whose row carries the deferral flag cannot be cut short here: the abort is just noted,
// and both the state and the order result stay as they are. In other states it happens at once.
void MotorPeaton::AbortarDiferido() {
    if (GetFila(estadoPeaton).flags & FL_PEATON_ABORTO_DIFERIDO) {
        abortoPendiente = 1;
        return;
    }
    Abortar();
}

void MotorPeaton::SetEstadoQuieto() {
    SetEstado(141);
    estado = ESTADO_HECHO;
    // Clears any leftover rise or fall speed. The horizontal velocity is not touched here.
    velVertical = 0;
}

// The state number and tendido work together: GetAnimacionEstado returns animCaida when both hold,
// and -1 otherwise.
void MotorPeaton::EntraEstado1() {
    SetEstado(1);
    listo = 0;
    tendido = 1;
}

void MotorPeaton::EjecutaPaso() {
    const FilaEstadoPeaton& f = GetFila(estadoPeaton);
    // The step may change the state while it runs. The table is constant, so f stays valid, and
    // the new state's step waits for the next call. Both tests are needed because a row can be
    // marked as having a step while its pointer is null.
    if (f.tienePaso && f.paso) (this->*f.paso)();
}

// Flag queries.

intptr_t MotorPeaton::IsEstadoFlag3(const ArgsMotor&) {
    return (GetFila(estadoPeaton).flags & FL_PEATON_FUERA_DE_SUELO) != 0;
}

intptr_t MotorPeaton::IsEstadoFlag7(const ArgsMotor&) { return (GetFila(estadoPeaton).flags & FL_PEATON_FLAG7) != 0; }

// Inverted compared with its neighbours: it answers 1 when the committed flag is clear.
intptr_t MotorPeaton::IsEstadoFlag8(const ArgsMotor&) {
    return (GetFila(estadoPeaton).flags & FL_PEATON_COMPROMETIDO) == 0;
}

intptr_t MotorPeaton::IsEstadoFlag2(const ArgsMotor&) {
    // The row's moving flag settles it. Failing that, the animator decides: movement class 1
    // counts, and so does a class in which the wounded look cannot be shown. With no owner or
    // animator the answer is 0.
    if (GetFila(estadoPeaton).flags & FL_PEATON_MOVIENDO) return 1;
    if (dueno && dueno->animador) {
        const int32_t codigo = dueno->animador->GetClaseMovimiento();
        return codigo == 1 || !dueno->animador->PuedeMostrarHerido(codigo);
    }
    return 0;
}

intptr_t MotorPeaton::IsEstadoInterrumpible(const ArgsMotor&) {
    // In activity 11 the state row is ignored. The entry of the physical state being applied
    // decides, and it allows an interruption when its final activity is 0.
    if (actividad == 11) return TablaEstadosBicho::Get().GetEntrada(estadoBicho).actividadFinal == 0;
    return (GetFila(estadoPeaton).flags & FL_PEATON_INTERRUMPIBLE) != 0;
}

// Despite the name this does not look at estadoPeaton. It reads the requests already applied to
// the animator: advance code 21 or idle code 7.
intptr_t MotorPeaton::IsEstado21(const ArgsMotor&) {
    return peticionAnim.avanceAplicado == 21 || peticionAnim.quietoAplicado == 7;
}

intptr_t MotorPeaton::PuedeAccion(const ArgsMotor& a) {
    // The argument words carry pointers as integers, so v[2] must really hold a floor polygon. The
    // point in v[1] is just tested for being present, and the requested state in v[0] plays no
    // part in the answer.
    const auto* poligono = reinterpret_cast<const PoligonoSuelo*>(a.v[2]);
    return a.v[1] && poligono && (poligono->flags & PoligonoSuelo::kTransitable) ? 1 : 0;
}

// Accessors.

float MotorPeaton::GetVelocidad() {
    // The length of the horizontal movement vector, so (3, 4) gives 5. It differs from
    // GetVelocidadMax, which returns the set speed velocidad, and it leaves out velVertical.
    return std::sqrt(velocidadMov[0] * velocidadMov[0] + velocidadMov[1] * velocidadMov[1]);
}

// Stores the current game tick for GetTickMarca to return; the answer here is 0, not the tick.
intptr_t MotorPeaton::SetTickMarca(const ArgsMotor&) {
    tickMarca = GetTickJuego();
    return 0;
}

// A difference of exactly 30 degrees does not count as facing, and without an owner the answer is
// false.
bool MotorPeaton::IsEncarado() const { return dueno && DifAngulo(dueno->angulo, anguloDestino) < 30 * kUnGrado; }

// The sign of frames chooses the length: 12 sets 12 frames, a negative value takes the animation's
// own count (1 without an owner), and 0 keeps the previous framesAnim. The length is updated even
// while the motor is disabled; just the animation request is held back.
void MotorPeaton::PlayAnim(int32_t id, int32_t frames) {
    if (frames > 0)
        framesAnim = frames;
    else if (frames < 0)
        framesAnim = dueno ? dueno->GetFramesAnimacion(id) : 1;
    if (!desactivado) peticionAnim.SetAnim(id);
}

void MotorPeaton::StopAnim() {
    if (!desactivado) peticionAnim.StopAnim();
}
