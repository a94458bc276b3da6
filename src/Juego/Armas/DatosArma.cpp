// Stand-in weapon data: the record's saved form and the empty lookup.
#include "Juego/Armas/DatosArma.h"

#include "utils/StreamGrabacion.h"

bool DatosArma::FindPorNombre(DatosArma& salida, const char*) {
    salida = DatosArma{};
    return false;
}

int DatosArma::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    s->SerializaInt32(grabar, arma);
    s->SerializaInt32(grabar, bando);
    s->SerializaInt32(grabar, uniforme);
    s->SerializaUint8(grabar, hielo);
    s->SerializaUint8(grabar, japones);
    s->SerializaUint8(grabar, ss);
    s->SerializaUint8(grabar, sinVozDeImpacto);
    s->SerializaInt32(grabar, rango);
    s->SerializaUint32(grabar, codigoTexto);
    return s->HayError() ? 1 : 0;
}
