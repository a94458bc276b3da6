// The 2D animator stand-in: its description reader.
#include "Juego/Animacion/RepresentacionObjeto.h"

#include "utils/NodoMsb.h"

int RepresentacionObjeto::Load(const NodoMsb* nodo, int32_t esc) {
    escenario = esc;
    nodo->GetCadenaTag("NOMBRE", nombre, sizeof(nombre), "");
    return 0;
}
