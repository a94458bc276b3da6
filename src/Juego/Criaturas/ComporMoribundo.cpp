// The dying man: the still/writhing cycle and its moans, appearing on an event, dying when tended
// to, and his saved block.
#include "Juego/Criaturas/ComporMoribundo.h"

#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// Drives a man who alternates between a quiet and a restless animation until a message marks him
// dead. Init reads his event codes, SetBicho prepares the owner, and PostInit looks up the dog.
// Update then registers him for mission events and runs two nested countdowns, frames within an
// animation and animations within a phase. Mensaje works beside that loop: it makes a hidden owner
// visible or sets muerto, which stops the countdowns. Serializa carries the same counters through
// a save.
constexpr int32_t kGemidos[ComporMoribundo::kNumGemidos] = {IdCuatroLetras("MOD1"), IdCuatroLetras("MOQU"),
                                                            IdCuatroLetras("MOD2")};
constexpr int32_t kGemidoQuieto = IdCuatroLetras("MOTO");
constexpr const char* kTokenPerro = "VAZIRI";

ID_ANIMACION(MORIBUNDO_QUIETO);
ID_ANIMACION(MORIBUNDO_INQUIETO);
ID_ANIMACION(MORIBUNDO_MORIR);

int32_t LeeCodigo(NodoMsb* p, const char* tag) {
    char t[ComporMoribundo::kLargoNombre] = {};
    p->GetCadenaTag(tag, t, ComporMoribundo::kLargoNombre, "");
    return IdCuatroLetras(t);
}

} // namespace

ComporMoribundo::~ComporMoribundo() {
    Limpia();
    DestroyBase();
}

// Resets what this class adds and leaves the base alone. The phase goes back to FASE_QUIETO, which
// is 1, so zero-filling would not do; perro is dropped, not deleted.
void ComporMoribundo::Limpia() {
    evento = eventoAparecer = 0;
    registrado = 0;
    cuentaFase = cuentaAnimacion = 0;
    reservado[0] = reservado[1] = 0;
    fase = FASE_QUIETO;
    std::memset(nombre, 0, sizeof nombre);
    perro = nullptr;
    muerto = 0;
    indiceGemido = 0;
    ultimoGemido = 0;
}

void ComporMoribundo::Libera() {
    Compor::Libera();
    Limpia();
}

// Starts from Libera, so an instance can be initialised again. A null node leaves both event codes
// at 0: he starts visible and fires nothing when tended.
int ComporMoribundo::Init(NodoMsb* p) {
    Libera();
    if (int r = Compor::Init(p)) return r;
    if (p) {
        eventoAparecer = LeeCodigo(p, "EVENTOAPARECER");
        evento = LeeCodigo(p, "EVENTO");
    }
    for (int32_t c : kGemidos) PrecargaSonido(c);
    PrecargaSonido(kGemidoQuieto);
    return 0;
}

int ComporMoribundo::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (!bicho) return r;
    bicho->flagsControl |= kFlagInteractuable;
    bicho->SetAnimacion(MORIBUNDO_QUIETO, -1.0f, 1.0f);
    cuentaAnimacion = bicho->GetFramesAnimacion(MORIBUNDO_QUIETO);
    cuentaFase = kCiclosPorFase;
    if (eventoAparecer) bicho->SetVisible(false);
    return r;
}

void ComporMoribundo::QuitaBicho() { Compor::QuitaBicho(); }

void ComporMoribundo::PostInit() { perro = BuscaBicho(kTokenPerro); }

// Any phase but FASE_INQUIETO gives the still moan whatever the index; an index outside 0 to 2
// gives 0.
int32_t ComporMoribundo::ClaveGemido(int32_t f, int32_t indice) {
    if (f != FASE_INQUIETO) return kGemidoQuieto;
    return indice >= 0 && indice < kNumGemidos ? kGemidos[indice] : 0;
}

void ComporMoribundo::AnimaFase() {
    const int32_t anim = fase == FASE_INQUIETO ? MORIBUNDO_INQUIETO : MORIBUNDO_QUIETO;
    bicho->SetAnimacion(anim, -1.0f, 1.0f);
    cuentaAnimacion = bicho->GetFramesAnimacion(anim);
}

void ComporMoribundo::Update() {
    if (!activo || !bicho) return;
    // Registration stands before the visibility test because a hidden man must be registered to
    // receive the event that shows him. The flag is saved, so a restored 1 skips this step.
    if (!registrado) {
        if (g_Mundo && g_Mundo->mision) g_Mundo->mision->AddReceptorEvento(eventoAparecer, bicho);
        registrado = 1;
    }
    if (muerto || !bicho->visibleDeseado) return;
    // With a 30-frame animation, 29 calls return here and the 30th goes on.
    if (--cuentaAnimacion > 0) return;
    bool gime = false;
    // Two animations make a phase: the first end takes the count from 2 to 1 and replays the same
    // animation, the second reaches 0 and switches.
    if (--cuentaFase <= 0) {
        fase = fase == FASE_QUIETO ? FASE_INQUIETO : FASE_QUIETO;
        cuentaFase = kCiclosPorFase;
        gime = true;
    }
    const int32_t clave = ClaveGemido(fase, indiceGemido);
    AnimaFase();
    if (!gime) return;
    PlaySonidoEnPos(clave, Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario, nullptr,
                    kVolumenGemido);
    ultimoGemido = clave;
    // Changes to restless use indices 0, 1, 2, 0 and so on; changes to quiet leave the index where
    // it is.
    if (fase == FASE_INQUIETO) indiceGemido = (indiceGemido + 1) % kNumGemidos;
}

void ComporMoribundo::Mensaje(int32_t codigo, intptr_t parametro) {
    if (!activo || !bicho) return;
    if (codigo == MSG_EVENTO_MISION) {
        // The nonzero test keeps a mission event of code 0 from matching a man without an
        // appearing event.
        if (eventoAparecer && int32_t(parametro) == eventoAparecer) bicho->SetVisible(true);
        return;
    }
    // Only the first tending counts: a dead man fires nothing more.
    if (codigo != kMensajeInteraccion || muerto) return;
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
    bicho->flagsControl &= ~kFlagInteractuable;
    if (perro) perro->NotifyEvento(kMensajeAlPerro, parametro);
    bicho->SetAnimacion(MORIBUNDO_MORIR, -1.0f, 1.0f);
    bicho->AddGraficoEscena();
    // Makes Update return early, so AnimaFase cannot replace the death animation.
    muerto = 1;
}

int ComporMoribundo::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] { Limpia(); })) return resultado;
    // Takes null when there is no reason of its own to add; either way the object is released, so
    // no half-read state stays behind.
    auto falla = [this, s](const char* porque) {
        if (porque) s->MarcaError(porque);
        Libera();
        return 1;
    };
    uint8_t relleno[3] = {};
    s->SerializaInt32(grabar, evento);
    s->SerializaInt32(grabar, eventoAparecer);
    s->SerializaUint8(grabar, registrado);
    s->Serializa(grabar, relleno, sizeof relleno);
    s->SerializaInt32(grabar, cuentaFase);
    s->SerializaInt32(grabar, cuentaAnimacion);
    s->SerializaInt32(grabar, reservado[0]);
    s->SerializaInt32(grabar, reservado[1]);
    s->SerializaInt32(grabar, fase);
    if (s->HayError() || SerializaNombre(grabar, nombre, s) || SerializaRefBicho(grabar, perro, s))
        return falla(nullptr);
    s->SerializaUint8(grabar, muerto);
    s->SerializaInt32(grabar, indiceGemido);
    if (s->HayError()) return falla(nullptr);
    // Values just read are checked before use, since indiceGemido selects from a table of three
    // and the phase picks the animation.
    if (!grabar) {
        if (registrado > 1 || muerto > 1) return falla("saved dying man flag out of range");
        if (fase != FASE_QUIETO && fase != FASE_INQUIETO) return falla("saved dying man phase out of range");
        if (indiceGemido < 0 || indiceGemido >= kNumGemidos) return falla("saved dying man moan out of range");
        if (cuentaFase < 0 || cuentaFase > kCiclosPorFase || cuentaAnimacion < 0)
            return falla("saved dying man countdown out of range");
    }
    return 0;
}
