// The time bomb.
#include "Juego/Comportamientos/ComporBombaRetardo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kExplosionBomba = 3;
constexpr int32_t kTamanoEfecto = 2;
// Sets one low bit per category, so a world with 5 categories would give 0x1F. Explota uses it to
// take the bomb out of the whole set of lists in one call.
constexpr uint32_t kListasBombaRetardo = (1u << Mundo::kNumCategorias) - 1;

int32_t LeeIdBombaRetardo(const NodoMsb* p, const char* tag) {
    char t[32] = {};
    p->GetCadenaTag(tag, t, int32_t(sizeof t), "");
    return IdCuatroLetras(t);
}

} // namespace

ComporBombaRetardo::~ComporBombaRetardo() { DestroyBase(); }

// These defaults match the ones Init passes for its tags, so a bomb whose tags are left out ends
// up the same as a cleared one. Keep both places in step.
void ComporBombaRetardo::Limpia() {
    encendida = explotada = 0;
    numBrazos = 5;
    numTrozos = 3;
    // The whole 70-byte buffer goes into the save, so the bytes after the text are zeroed and do
    // not carry old contents along.
    std::memset(trozos, 0, sizeof trozos);
    std::snprintf(trozos, sizeof trozos, "%s", "CscTierra");
    eventoQueLanza = eventoExplota = 0;
}

void ComporBombaRetardo::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporBombaRetardo::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    if (!parametros) return 0;
    numBrazos = parametros->GetIntTag("NUM_BRAZOS", 5);
    numTrozos = parametros->GetIntTag("NUM_TROZOS", 3);
    std::memset(trozos, 0, sizeof trozos);
    parametros->GetCadenaTag("TROZOS", trozos, kLargoTrozos, "CscTierra");
    eventoQueLanza = LeeIdBombaRetardo(parametros, "EVENTO_QUE_LANZA");
    eventoExplota = LeeIdBombaRetardo(parametros, "EVENTO_QUE_ME_HACE_EXPLOTAR");
    return 0;
}

int ComporBombaRetardo::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_BOMBA_RETARDO;
    dueno->flagsB |= kBitBomba;
    return 0;
}

void ComporBombaRetardo::QuitaBicho() {
    if (bicho) bicho->flagsB &= ~kBitBomba;
    Compor::QuitaBicho();
}

// An event id of 0 means no event: nothing is registered here, and Mensaje tests the same id
// before it explodes.
void ComporBombaRetardo::PostInit() {
    if (bicho && eventoExplota && g_Mundo && g_Mundo->mision) g_Mundo->mision->AddReceptorEvento(eventoExplota, bicho);
}

void ComporBombaRetardo::Update() {
    if (explotada && bicho && g_Mundo) g_Mundo->AddBichoABorrar(bicho);
}

// Needs a non-null bicho; Mensaje checks it before calling. Without a world the blast, effect and
// list removal are skipped, but the sound, the noise and the state change still happen.
void ComporBombaRetardo::Explota() {
    if (g_Mundo) {
        g_Mundo->AddExplosion(bicho->pos, bicho->poligono, kExplosionBomba, bicho);
        g_Mundo->AddEfectoExplosion(bicho->pos, bicho->poligono, kTamanoEfecto);
        g_Mundo->QuitaBichoDeListas(bicho, kListasBombaRetardo);
    }
    PlaySonidoEnPos(IdCuatroLetras("EXB1"), Vec3{bicho->pos[0], bicho->pos[1], bicho->pos[2]}, bicho->escenario,
                    nullptr, 0.75f);
    AddRuido(IdCuatroLetras("EXPL"), bicho->pos, bicho->poligono, bicho);
    // The entity outlives this call, since its removal is queued by the next Update, so it is
    // hidden at once.
    bicho->SetVisible(false);
    bicho->flagsB &= ~kBitBomba;
    encendida = 0;
    explotada = 1;
}

void ComporBombaRetardo::Mensaje(int32_t evento, intptr_t) {
    if (evento == MSG_USADO && !encendida) {
        encendida = 1;
        explotada = 0;
        // Fired after both flags are written: if the mission answers during this call with the
        // exploding event, Explota's final state is not overwritten on return.
        if (eventoQueLanza && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(eventoQueLanza);
    } else if (evento == MSG_EVENTO_MISION && eventoExplota && !explotada && bicho) {
        Explota();
    }
}

int ComporBombaRetardo::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaUint8(grabar, encendida);
    s->SerializaUint8(grabar, explotada);
    s->SerializaInt32(grabar, numBrazos);
    s->SerializaInt32(grabar, numTrozos);
    s->Serializa(grabar, trozos, kLargoTrozos);
    s->SerializaInt32(grabar, eventoQueLanza);
    s->SerializaInt32(grabar, eventoExplota);
    if (s->HayError()) {
        Libera();
        return 1;
    }
    // Loaded bytes may fill the 70 places without a terminator, so the last one is forced to zero.
    trozos[kLargoTrozos - 1] = 0;
    if (!grabar && bicho) {
        bicho->tipo = TPB_BOMBA_RETARDO;
    }
    return 0;
}
