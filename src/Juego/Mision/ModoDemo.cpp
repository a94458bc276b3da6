// Demo mode.
#include "Juego/Mision/ModoDemo.h"

#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/Mision.h"
#include "utils/NodoMsb.h"
#include "utils/TablaCadenas.h"

#include <initializer_list>

using namespace grabacion_mision;

// Holds the demo settings and runs the countdown: Load fills them, Arranca launches the start
// event and sets the count, and Tick lowers it until terminado is raised. A missing section still
// counts as loaded, with the demo off; time and event are read only when it is on.
int ModoDemo::Load(const NodoMsb* nodo) {
    Clear();
    cargado = 1;
    if (!nodo) return 0;
    activo = nodo->GetBoolTag("HAYMODODEMO", false) ? 1 : 0;
    if (activo) {
        tiempo = nodo->GetIntTag("TIEMPODEMO", 0);
        if (const NodoMsb* e = nodo->FindTag("EVENTOALINICIO")) {
            char texto[5];
            e->CopyCadena(texto, sizeof texto);
            eventoInicio = EmpaquetaIdTexto(texto);
            hayEventoInicio = 1;
        }
    }
    return 0;
}

void ModoDemo::Arranca(Mision* mision) {
    if (hayEventoInicio && mision) mision->LanzaEvento(eventoInicio);
    corriendo = 1;
    cuenta = tiempo;
}

void ModoDemo::Tick() {
    if (!corriendo) return;
    // A time of 3 ends on the third tick; a time of 0 ends on the first.
    if (--cuenta <= 0) {
        corriendo = 0;
        terminado = 1;
    }
}

int ModoDemo::Serializa(int grabar, StreamGrabacion* s) {
    for (uint8_t* b : {&cargado, &corriendo, &terminado, &activo, &hayEventoInicio}) s->SerializaUint8(grabar, *b);
    Relleno(grabar, 3, s);
    s->SerializaInt32(grabar, tiempo);
    s->SerializaInt32(grabar, cuenta);
    s->SerializaInt32(grabar, eventoInicio);
    return s->HayError() ? 1 : 0;
}
