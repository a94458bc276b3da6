// Radios: reading, the event fired on use and the saved block.
#include "Juego/Comportamientos/ComporRadio.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

int ComporRadioSimple::Init(NodoMsb* p) {
    evento = 0;
    std::memset(textoAyuda, 0, sizeof textoAyuda);
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    char ev[kLargoTexto] = {};
    p->GetCadenaTag("EVENTO_QUE_LANZA", ev, kLargoTexto, "");
    evento = IdCuatroLetras(ev);
    p->GetCadenaTag("TOOLTIP", textoAyuda, kLargoTexto, "");
    return 0;
}

int ComporRadioSimple::SetBicho(Bicho* dueno) {
    if (!activo || !dueno) return 1;
    if (int r = Compor::SetBicho(dueno)) return r;
    PostCargaPartida();
    dueno->flagsB |= kFlagRadio;
    return 0;
}

void ComporRadioSimple::PostCargaPartida() {
    if (bicho) bicho->tipo = kTipoRadioSimple;
}

void ComporRadioSimple::PostInit() {
    if (activo && bicho && textoAyuda[0]) bicho->codigoAyuda = uint32_t(IdCuatroLetras(textoAyuda));
}

void ComporRadioSimple::Mensaje(int32_t codigo, intptr_t) {
    if (activo && codigo == MSG_USADO && evento && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(evento);
}

int ComporRadioSimple::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            evento = 0;
            std::memset(textoAyuda, 0, sizeof textoAyuda);
        }))
        return resultado;
    s->SerializaInt32(grabar, evento);
    s->Serializa(grabar, textoAyuda, kLargoTexto);
    if (!grabar) textoAyuda[kLargoTexto - 1] = 0;
    if (s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar) PostCargaPartida();
    return 0;
}
