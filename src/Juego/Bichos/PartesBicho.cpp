// The smaller parts' readers and per-tick steps.
#include "Juego/Bichos/PartesBicho.h"

#include "Juego/Bichos/Bicho.h"
#include "utils/NodoMsb.h"

#include <cstring>

int TipoAproximacion::Load(const NodoMsb* nodo) {
    tipo = uint32_t(nodo->GetIntTag("TIPO", 0));
    puntos.clear();
    if (const NodoMsb* l = nodo->FindTag("PUNTOS")) {
        const int32_t n = l->GetNumElementos();
        puntos.resize(size_t(n > 0 ? n : 0));
        for (int32_t i = 0; i < n; i++) {
            PuntoAproximacion& p = puntos[size_t(i)];
            l->GetElemento(i)->GetVector3(p.pos[0], p.pos[1], p.pos[2]);
        }
    }
    cargado = 1;
    return 0;
}

int EstadoLogico::Load(const NodoMsb* nodo, Bicho* d) {
    dueno = d;
    actual = pendiente = nodo->GetIntTag("ESTADO", 0);
    valido = 1;
    return 0;
}
