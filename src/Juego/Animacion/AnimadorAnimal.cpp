// Animal animators: requests, the entering of states with their cross-fades, and the advance by
// distance and turn.
#include "Juego/Animacion/AnimadorAnimal.h"

#include "Juego/Animacion/DefinicionAnimacion.h"
#include "Juego/Animacion/InstanciaModelo.h"
#include "Juego/Animacion/ModeloAnimacion.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "utils/StreamGrabacion.h"

#include <cmath>

namespace {

// A cross-fade between two keys: animation states from LIBRE, kinds from the other states.
struct Transicion {
    // In the kind tables the two ends can belong to different states: kQuietoAvance goes from a
    // standing kind to a moving one, kAvanceQuieto the other way round. The same number therefore
    // means different animations depending on the table.
    int32_t desde, hacia, ticks;
    bool sincronizada;
};

// Names stand in for ids here because FindIdAnimacion supplies the ids at run time; BuscaLibre
// turns these rows into Transicion rows.
struct TransicionNombrada {
    const char* desde;
    const char* hacia;
    int32_t ticks;
    bool sincronizada;
};

// One-off to one-off, by animation name.
constexpr TransicionNombrada kLibreLibre[] = {
    {"CONDUCE_WILLIS", "CONDUCE_WILLIS_MA", 5, true},
    {"CONDUCE_WILLIS_MA", "CONDUCE_WILLIS", 5, true},
    {"CONDUCE_KUBEL", "CONDUCE_KUBEL_MA", 5, true},
    {"CONDUCE_KUBEL_MA", "CONDUCE_KUBEL", 5, true},
    {"CONDUCE_LANCHA_MOTORA", "CONDUCE_LANCHA_MOTORA_MA", 5, true},
    {"CONDUCE_LANCHA_MOTORA_MA", "CONDUCE_LANCHA_MOTORA", 5, true},
    {"VA_APUNTAR_FUSIL", "VA_A_EN_TIERRA", 5, true},
    {"NADAR_A_QUIETO_NADAR", "QUIETO_NADAR_A_NADAR", 5, true},
    {"QUIETO_NADAR_A_NADAR", "NADAR_A_QUIETO_NADAR", 5, true},
    {"CORRER_FRENADA", "SALTO_BARANDA_T1", 3, true},
    {"CORRER_FRENADA", "SALTITO", 0, true},
    {"CORRER_FRENADA", "ENCARAMARSE", 0, true},
};

// Kinds 1 to 7 and 8 to 11 form two groups with no row between them. A missing pair, such as 1 to
// 8 or 7 to 2, is not an error: Busca gives null and the new animation starts without a
// cross-fade.
constexpr Transicion kAvanceAvance[] = {
    {1, 2, 5, true},  {1, 3, 5, true},  {1, 7, 5, true},  {1, 4, 5, true}, {1, 5, 5, true},  {1, 6, 5, true},
    {8, 9, 5, true},  {8, 10, 5, true}, {8, 11, 5, true}, {9, 8, 5, true}, {9, 10, 5, true}, {10, 8, 5, true},
    {10, 9, 5, true}, {2, 1, 5, true},  {2, 3, 5, true},  {2, 4, 5, true}, {2, 5, 5, true},  {2, 6, 5, true},
    {3, 1, 5, true},  {3, 2, 5, true},  {3, 4, 5, true},  {3, 5, 5, true}, {3, 6, 5, true},  {7, 1, 5, true},
    {7, 4, 5, true},  {4, 5, 5, true},  {4, 6, 5, true},  {4, 7, 5, true}, {4, 1, 5, true},  {4, 2, 5, true},
    {4, 3, 5, true},  {5, 4, 5, true},  {5, 6, 5, true},  {5, 1, 5, true}, {5, 2, 5, true},  {5, 3, 5, true},
    {6, 4, 5, true},  {6, 5, 5, true},  {6, 1, 5, true},  {6, 2, 5, true}, {6, 3, 5, true},
};

// Standing kind 1 leads to moving kinds 1 to 7, and standing kind 2 to the swimming kinds 8 to 11.
constexpr Transicion kQuietoAvance[] = {
    {1, 1, 3, false}, {1, 2, 3, false}, {1, 3, 3, false}, {1, 4, 3, false},  {1, 5, 3, false},  {1, 6, 3, false},
    {1, 7, 3, false}, {2, 8, 3, false}, {2, 9, 3, false}, {2, 10, 3, false}, {2, 11, 3, false},
};

// Stopping takes 10 ticks from kinds 1 to 3 and 15 from kinds 4 to 7. Kinds 8 to 11 have no row,
// so they stop without a cross-fade.
constexpr Transicion kAvanceQuieto[] = {
    {1, 1, 10, false}, {2, 1, 10, false}, {3, 1, 10, false}, {4, 1, 15, false},
    {5, 1, 15, false}, {6, 1, 15, false}, {7, 1, 15, false},
};

// The result points into the table itself, so the table must outlive the call; the ones passed
// here are all static. Null means that no row matches, which Lanza accepts.
template <size_t N> const Transicion* Busca(const Transicion (&tabla)[N], int32_t desde, int32_t hacia) {
    for (const Transicion& t : tabla)
        if (t.desde == desde && t.hacia == hacia) return &t;
    return nullptr;
}

const Transicion* BuscaLibre(int32_t desde, int32_t hacia) {
    constexpr size_t n = sizeof kLibreLibre / sizeof kLibreLibre[0];
    // The names are looked up once, on the first call, and the ids are kept for the rest of the
    // run. Whatever FindIdAnimacion answers then is final.
    static const auto ids = [] {
        struct Ids {
            Transicion t[n];
        } r{};
        for (size_t i = 0; i < n; i++)
            r.t[i] = {FindIdAnimacion(kLibreLibre[i].desde), FindIdAnimacion(kLibreLibre[i].hacia),
                      kLibreLibre[i].ticks, kLibreLibre[i].sincronizada};
        return r;
    }();
    // An unknown name never matches a state.
    if (desde == -1) return nullptr;
    return Busca(ids.t, desde, hacia);
}

// The kinds' animations; -1 plays nothing.
int32_t AnimacionGiro(int32_t tipo) {
    static const int32_t andar = FindIdAnimacion("ANDAR"), nadar = FindIdAnimacion("NADAR");
    if (tipo == 1 || tipo == 2) return andar;
    if (tipo == 3 || tipo == 4) return nadar;
    return -1;
}

// Several kinds share one animation and differ in their stride: kinds 1 and 2 both play ANDAR, but
// Zancada gives them 80 and 60 units.
int32_t AnimacionAvance(int32_t tipo) {
    static const int32_t ids[] = {FindIdAnimacion("ANDAR"), FindIdAnimacion("CORRER"), FindIdAnimacion("RETROCEDER"),
                                  FindIdAnimacion("NADAR"), FindIdAnimacion("NADAR_HACIA_ATRAS")};
    if (tipo >= 1 && tipo <= 3) return ids[0];
    if (tipo >= 4 && tipo <= 6) return ids[1];
    if (tipo == 7) return ids[2];
    if (tipo >= 8 && tipo <= 10) return ids[3];
    if (tipo == 11) return ids[4];
    return -1;
}

int32_t AnimacionQuieto(int32_t tipo) {
    static const int32_t pie = FindIdAnimacion("QUIETO_DE_PIE"), agua = FindIdAnimacion("QUIETO_EN_AGUA_ELEFANTE");
    if (tipo == 1) return pie;
    if (tipo == 2) return agua;
    return -1;
}

// Units of travel per run through a moving kind's frames; 0 for kinds without an animation.
float Zancada(int32_t tipo) {
    switch (tipo) {
        case 1:
        case 4:
        case 7:
        case 8:
        case 11: return 80.0f;
        case 2:
        case 3:
        case 5:
        case 6:
        case 9:
        case 10: return 60.0f;
        default: return 0.0f;
    }
}

// A binary angle's signed size in degrees.
double Grados(uint32_t a) { return double(int32_t(a)) * (180.0 / 2147483648.0); }

// The magnitude of a binary angle: at or above half a turn it is taken from the other side.
uint32_t Magnitud(uint32_t a) { return a >= 0x80000000u ? 0u - a : a; }

} // namespace

// After a reset, standing kind 1 counts as already requested and current, so CambiaAQuieto(1)
// returns without starting an animation.
void AnimadorAnimal::ResetCampos() {
    estado = QUIETO;
    indefinido = 0;
    peticionLibre = -1;
    inicioLibre = -1.0f;
    velocidadLibre = 1.0f;
    peticionGiro = 0;
    anguloGiro = 0;
    anguloReferencia = 0;
    peticionAvance = 0;
    peticionQuieto = 1;
    libreActual = -1;
    giroActual = 0;
    avanceActual = 0;
    quietoActual = 1;
}

// The result is read from cargado after the attempt, not from the base's return value: 0 means
// loaded, 1 means not loaded, including when the token or the node is null.
int AnimadorAnimal::Init(const char* token, NodoMsb* nodo, int32_t escena, uint8_t sombra) {
    Libera();
    ResetCampos();
    if (token && nodo) Animador::Init(token, nodo, escena, sombra);
    return cargado ? 0 : 1;
}

// Does nothing when nothing is loaded, which lets Init and the destructor call it without checking
// first.
void AnimadorAnimal::Libera() {
    if (cargado) Animador::Libera();
}

const char* AnimadorAnimal::GetNombreEstado() const {
    static const char* const nombres[4][2] = {{"LIBRE", "LIBRE  (Indef)"},
                                              {"GIRO", "GIRO   (Indef)"},
                                              {"AVANCE", "AVANCE (Indef)"},
                                              {"QUIETO", "QUIETO (Indef)"}};
    // The state is also read back from recordings by Serializa, so its range is checked before it
    // indexes the table.
    if (estado < LIBRE || estado > QUIETO) return "DESCONOCIDO";
    return nombres[estado][indefinido ? 1 : 0];
}

// One-off requests have the highest priority: they enter LIBRE from any state, and asking for the
// animation already playing starts it again. An id of -1 is ignored; QuitaAnimacion is what ends a
// one-off.
void AnimadorAnimal::SetAnimacion(int32_t animacion, float inicio, float velocidad) {
    if (animacion == -1) return;
    peticionLibre = animacion;
    inicioLibre = inicio;
    velocidadLibre = velocidad;
    CambiaALibre(animacion, inicio);
}

void AnimadorAnimal::SetVelocidad(float velocidad) { velocidadLibre = velocidad < 0.0f ? 0.0f : velocidad; }

// Nothing new starts here. The state is only marked as ended, which stops Update and lets the next
// turning, moving or standing request take over.
void AnimadorAnimal::QuitaAnimacion() {
    peticionLibre = -1;
    inicioLibre = -1.0f;
    if (estado == LIBRE) indefinido = 1;
}

void AnimadorAnimal::SetAnimNivel1(int32_t tipo, int32_t anguloPedido) {
    anguloGiro = uint32_t(anguloPedido);
    if (tipo == 0) {
        peticionGiro = 0;
        if (estado == GIRO) indefinido = 1;
        return;
    }
    // A running one-off holds the turn back; the request is still stored below, but only a later
    // call can start it.
    if (estado != LIBRE || (indefinido && peticionLibre == -1)) CambiaAGiro(tipo, uint32_t(anguloPedido));
    // Stored after the change of state, because CambiaAGiro compares the new kind with the
    // previous request to tell whether it is already in force.
    peticionGiro = tipo;
}

void AnimadorAnimal::SetAnimNivel2(int32_t tipo) {
    if (tipo == 0) {
        // Clearing the request also matters for restarting: the same kind asked for again no
        // longer equals peticionAvance, so CambiaAAvance enters the state anew.
        peticionAvance = 0;
        if (estado == AVANCE) indefinido = 1;
        return;
    }
    // Moving replaces moving or standing at once, but a turn or a one-off must have ended, with no
    // request of either left.
    if (estado == AVANCE || estado == QUIETO || (indefinido && peticionLibre == -1 && peticionGiro == 0))
        CambiaAAvance(tipo);
    peticionAvance = tipo;
}

void AnimadorAnimal::SetAnimNivel3(int32_t tipo) {
    // Standing has the lowest priority: any other state must have ended and no higher request may
    // remain. Unlike the levels above, it has no kind 0 that ends it.
    if (estado == QUIETO || (indefinido && peticionLibre == -1 && peticionGiro == 0 && peticionAvance == 0))
        CambiaAQuieto(tipo);
    peticionQuieto = tipo;
}

namespace {

// Starts a state's animation with the table's cross-fade, or with none.
int Lanza(Animador& a, int32_t animacion, const Transicion* t, float inicio) {
    // A row with 0 ticks, such as CORRER_FRENADA to SALTITO, asks for no blend but still passes on
    // its synchronised flag, so it differs from having no row.
    if (t) return a.PlayAnimacion(animacion, true, t->ticks != 0, t->ticks, t->sincronizada, inicio, true);
    return a.PlayAnimacion(animacion, false, false, 0, false, inicio, true);
}

} // namespace

void AnimadorAnimal::CambiaALibre(int32_t animacion, float inicio) {
    // Looked up before the state and libreActual are overwritten, since the row depends on the
    // animation being left.
    const Transicion* t = estado == LIBRE ? BuscaLibre(libreActual, animacion) : nullptr;
    estado = LIBRE;
    libreActual = animacion;
    indefinido = 0;
    if (animacion == -1) return;
    Lanza(*this, animacion, t, inicio);
    AplicaPorTick(inicio);
    // Manually advanced animations take their fraction on entry too, without waiting for Update.
    if (animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL)) AplicaFraccion();
}

void AnimadorAnimal::CambiaAGiro(int32_t tipo, uint32_t anguloPedido) {
    // A repeated request for the turn in force lets its animation run on instead of restarting it.
    if (estado == GIRO && tipo == peticionGiro) return;
    estado = GIRO;
    indefinido = 0;
    giroActual = tipo;
    const int32_t animacion = AnimacionGiro(tipo);
    if (animacion != -1) {
        anguloReferencia = kAnguloReferencia;
        Lanza(*this, animacion, nullptr, -1.0f);
    }
    // Only the size of the turn is kept: a request of -90 degrees, 0xC0000000, is stored as
    // 0x40000000.
    anguloGiro = Magnitud(anguloPedido);
}

void AnimadorAnimal::CambiaAAvance(int32_t tipo) {
    if (estado == AVANCE && tipo == peticionAvance) {
        avanceActual = tipo;
        return;
    }
    const Transicion* t = nullptr;
    if (estado == AVANCE)
        t = Busca(kAvanceAvance, avanceActual, tipo);
    else if (estado == QUIETO)
        t = Busca(kQuietoAvance, quietoActual, tipo);
    // The old state is remembered because the adjustment after a turn has to come after the new
    // animation has started.
    const int32_t antes = estado;
    estado = AVANCE;
    avanceActual = tipo;
    indefinido = 0;
    const int32_t animacion = AnimacionAvance(tipo);
    if (animacion != -1) Lanza(*this, animacion, t, -1.0f);
    // Coming out of a turn, the start time depends on the last change of angle. A change from 8 to
    // 16 gives 8, below half a turn, so time 12; from 16 to 8 wraps to a huge value and gives 0.
    // No change counts as the first case.
    if (antes == GIRO) SetTiempo(angulo - anguloAnterior < 0x80000000u ? 12.0f : 0.0f);
}

void AnimadorAnimal::CambiaAQuieto(int32_t tipo) {
    if (estado == QUIETO && tipo == peticionQuieto) return;
    // avanceActual still holds the last moving kind after its request is cleared, so the
    // cross-fade can be chosen even when the movement has already ended.
    const Transicion* t = estado == AVANCE ? Busca(kAvanceQuieto, avanceActual, tipo) : nullptr;
    quietoActual = tipo;
    estado = QUIETO;
    indefinido = 0;
    const int32_t animacion = AnimacionQuieto(tipo);
    if (animacion != -1) Lanza(*this, animacion, t, -1.0f);
}

void AnimadorAnimal::UpdateGiro() {
    CompensaAnguloVisual(anguloReferencia, anguloGiro);
    float avance = 0.0f;
    // The test for a zero angle also protects the division below.
    if (peticionGiro >= 1 && peticionGiro <= 4 && anguloGiro != 0) {
        uint32_t d = anguloAnterior - angulo;
        if (d == 0x80000000u) d = 0x7FFFFFFFu;
        const double girado = std::fabs(Grados(d));
        // The frames are spread over the requested turn: with 20 frames and 90 degrees requested,
        // turning 9 degrees in this step advances 2 frames. The direction does not matter.
        avance = float(std::fabs(double(numFrames) / std::fabs(Grados(anguloGiro))) * girado);
    }
    AvanzaAnimacion(avance);
    PasoMezcla();
}

void AnimadorAnimal::UpdateAvance() {
    float zancada = Zancada(peticionAvance);
    // The animation's own stride replaces the kind's unless it is -1. With a stride of 80 and 20
    // frames, moving 8 units advances 2 frames.
    if (animacionActual && animacionActual->pasoAvancePorValor != -1.0f) zancada = animacionActual->pasoAvancePorValor;
    const float dx = pos[0] - posAnterior[0], dy = pos[1] - posAnterior[1];
    // A stride of 0 (or a kind without one) advances nothing.
    AvanzaAnimacion(zancada > 0.0f ? std::sqrt(dx * dx + dy * dy) / zancada * numFrames : 0.0f);
    PasoMezcla();
}

void AnimadorAnimal::Update() {
    // An ended state stays frozen until one of the setters enters a state again.
    if (indefinido || empezada) return;
    const bool manual = animacionActual && (animacionActual->flags & ANIM_AVANCE_MANUAL);
    switch (estado) {
        case LIBRE:
            if (manual)
                AplicaFraccion();
            else
                AvanzaAnimacion(velocidadLibre);
            PasoMezcla();
            // Such an animation ends itself on reaching its end, with the same effect as
            // QuitaAnimacion. Clearing the request is what lets the lower levels start.
            if (animacionActual && (animacionActual->flags & ANIM_PONERYOLVIDAR) && IsSecuenciaAlFinal()) {
                peticionLibre = -1;
                inicioLibre = -1.0f;
                if (estado == LIBRE) indefinido = 1;
            }
            break;
        case GIRO: UpdateGiro(); break;
        case AVANCE: UpdateAvance(); break;
        case QUIETO:
            if (manual) {
                AplicaFraccion();
            } else {
                const float paso = animacionActual ? animacionActual->pasoAvancePorValor : 0.0f;
                // A negative step means one frame per tick, while 0 holds the frame; without an
                // animation the step is 0.
                AvanzaAnimacion(paso >= 0.0f ? paso : 1.0f);
            }
            PasoMezcla();
            break;
        default: break;
    }
}

int AnimadorAnimal::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    // Reset before reading, so that a base read that fails or loads nothing leaves default values,
    // not those of the earlier state.
    if (!grabar) ResetCampos();
    const int r = Animador::Serializa(grabar, s);
    // An animator that is not loaded writes and reads no block of its own, so both directions must
    // agree on cargado at this point.
    if (r || !cargado) return r;
    s->SerializaInt32(grabar, estado);
    // Three filler bytes bring the one-byte flag up to a full word: 4 + 1 + 3 + 12 fields of 4
    // bytes make the 56 of kTamanoBloque. Changing the order or size of a field breaks existing
    // recordings.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, indefinido);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, peticionLibre);
    s->SerializaFloat(grabar, inicioLibre);
    s->SerializaFloat(grabar, velocidadLibre);
    s->SerializaInt32(grabar, peticionGiro);
    s->SerializaUint32(grabar, anguloGiro);
    s->SerializaUint32(grabar, anguloReferencia);
    s->SerializaInt32(grabar, peticionAvance);
    s->SerializaInt32(grabar, peticionQuieto);
    s->SerializaInt32(grabar, libreActual);
    s->SerializaInt32(grabar, giroActual);
    s->SerializaInt32(grabar, avanceActual);
    s->SerializaInt32(grabar, quietoActual);
    // Errors are checked once, after the whole block. A failure unloads the animator when writing
    // as well as when reading.
    if (!s->HayError()) return 0;
    Libera();
    return 1;
}
