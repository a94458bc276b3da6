// The sabotageable helm.
#include "Juego/Comportamientos/ComporTimonZeroSaboteable.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

// Makes an entity a helm that can be sabotaged once. SetBicho attaches the type data and raises
// the two offer bits; the first MSG_USADO lowers them, records the sabotage and launches the
// mission event read by Init. The enabled flag is separate state, switched by its own message.
ComporTimonZeroSaboteable::~ComporTimonZeroSaboteable() { DestroyBase(); }

void ComporTimonZeroSaboteable::Limpia() {
    datos.habilitado = 0;
    saboteado = 0;
    evento = 0;
}

void ComporTimonZeroSaboteable::Libera() {
    Limpia();
    Compor::Libera();
}

int ComporTimonZeroSaboteable::Init(NodoMsb* parametros) {
    Limpia();
    Compor::Init(parametros);
    if (!parametros) return 0;
    char t[5] = {};
    parametros->GetCadenaTag("EVENTO_A_LANZAR", t, int32_t(sizeof t), "");
    evento = IdCuatroLetras(t);
    return 0;
}

int ComporTimonZeroSaboteable::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = kTipo;
    dueno->datosTipo = &datos;
    dueno->flagsB |= kBitSabotaje;
    dueno->flagsA |= kBitCortable;
    return 0;
}

// The type data is withdrawn only if it is still this helm's, and before the base call, while
// bicho is still at hand. Otherwise the entity would keep a pointer into this component.
void ComporTimonZeroSaboteable::QuitaBicho() {
    if (bicho && bicho->datosTipo == &datos) {
        bicho->tipo = 0;
        bicho->datosTipo = nullptr;
    }
    Compor::QuitaBicho();
}

void ComporTimonZeroSaboteable::Mensaje(int32_t codigo, intptr_t parametro) {
    if (!activo) return;
    if (codigo == kMsgHabilita) {
        datos.habilitado = parametro != 0 ? 1 : 0;
        return;
    }
    if (codigo != MSG_USADO || saboteado) return;
    // Set before the event is launched, so a further use message is ignored.
    saboteado = 1;
    if (bicho) {
        bicho->flagsB &= ~kBitSabotaje;
        bicho->flagsA &= ~kBitCortable;
    }
    if (evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
}

int ComporTimonZeroSaboteable::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { Limpia(); })) return r;
    s->SerializaUint8(grabar, datos.habilitado);
    s->SerializaUint8(grabar, saboteado);
    s->SerializaInt32(grabar, evento);
    // The range check applies when saving as well as loading; both flags must be 0 or 1.
    if (s->HayError() || datos.habilitado > 1 || saboteado > 1) {
        Libera();
        return 1;
    }
    if (!grabar && bicho) {
        bicho->tipo = kTipo;
        bicho->datosTipo = &datos;
    }
    return 0;
}
