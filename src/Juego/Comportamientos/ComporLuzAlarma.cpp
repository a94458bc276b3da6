// Alarm beacons: switching by the mission's alarm, the pulse and the saved block.
#include "Juego/Comportamientos/ComporLuzAlarma.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

void ComporLuzAlarma::SetEncendida(int32_t valor) {
    encendida = valor;
    datos.palabras[0] = valor;
}

void ComporLuzAlarma::PostInit() {
    if (!activo || !bicho) return;
    bicho->tipo = kTipoLuzAlarma;
    bicho->datosTipo = &datos;
}

void ComporLuzAlarma::PostCargaPartida() { PostInit(); }

void ComporLuzAlarma::Libera() {
    SetEncendida(0);
    contador = nivel = 0;
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    Compor::Libera();
}

void ComporLuzAlarma::Update() {
    if (!activo || !encendida) return;
    nivel = contador < 0 ? -contador : contador;
    if (++contador > kNivelMaximo) contador = -kNivelMaximo;
}

void ComporLuzAlarma::Mensaje(int32_t evento, intptr_t) {
    if (!activo) return;
    if (evento == MSG_ENCENDER) {
        SetEncendida(1);
        contador = -kNivelMaximo;
        if (g_Mundo && bicho) g_Mundo->AddBichoAListas(bicho, kListaTick);
    } else if (evento == MSG_APAGAR) {
        SetEncendida(0);
        nivel = 0;
        if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, kListaTick);
    }
}

int ComporLuzAlarma::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 1;
    if (!AbreBloque(grabar, s, resultado, [this] {
            SetEncendida(0);
            contador = nivel = 0;
        }))
        return resultado;
    s->SerializaInt32(grabar, encendida);
    s->SerializaInt32(grabar, contador);
    if (!s->HayError() && !grabar &&
        (encendida < 0 || encendida > 1 || contador < -kNivelMaximo || contador > kNivelMaximo))
        s->MarcaError("saved beacon state out of range");
    if (s->HayError()) {
        Libera();
        return 1;
    }
    if (!grabar) {
        SetEncendida(encendida);
        PostCargaPartida();
    }
    return 0;
}
