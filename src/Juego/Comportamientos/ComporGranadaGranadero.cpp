// The grenadier's grenades.
#include "Juego/Comportamientos/ComporGranadaGranadero.h"

#include "Juego/Bichos/Bicho.h"
#include "utils/StreamGrabacion.h"

ComporGranadaGranadero::~ComporGranadaGranadero() { DestroyBase(); }

void ComporGranadaGranadero::Libera() {
    datos.palabras[1] = 0;
    Compor::Libera();
}

int ComporGranadaGranadero::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    // Word 1 must be set after the reset, which would wipe it. If the base fails, the old data
    // stays as it was.
    datos = DatosEspecificos();
    datos.palabras[1] = kGranadasIlimitadas;
    return 0;
}

int ComporGranadaGranadero::SetBicho(Bicho* dueno) {
    const int r = Compor::SetBicho(dueno);
    if (r || !dueno) return r;
    dueno->tipo = kTipoGranadaGranadero;
    dueno->datosTipo = &datos;
    dueno->flagsC |= kBitArma;
    return 0;
}

void ComporGranadaGranadero::QuitaBicho() {
    // The pointer goes only while it still points at this object's data, so item data attached by
    // another component survives.
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

int ComporGranadaGranadero::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { datos = DatosEspecificos(); })) return r;
    s->SerializaInt32(grabar, datos.palabras[0]);
    s->SerializaInt32(grabar, datos.palabras[1]);
    s->SerializaUint8(grabar, datos.flagA);
    // A count below 0 would read as a debt of grenades.
    if (s->HayError() || (!grabar && datos.palabras[1] < 0)) {
        // A read error or a negative loaded count ends in the released state, with the count at 0.
        Libera();
        return 1;
    }
    // The data pointer is an address in this object, so a load sets it again instead of reading
    // it.
    if (!grabar && bicho) {
        bicho->tipo = kTipoGranadaGranadero;
        bicho->datosTipo = &datos;
    }
    return 0;
}
