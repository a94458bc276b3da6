// Item behaviour stand-ins.
#include "Juego/Comportamientos/ComporesObjeto.h"

#include "Juego/Bichos/Bicho.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

// Gives an entity its item type and a set of data words read from the DATOS list. The words live
// inside the behaviour and the owner just points to them, so the destructor and QuitaBicho clear
// that pointer if it still leads here.
ComporObjeto::~ComporObjeto() {
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
}

void LeeDatosObjeto(const NodoMsb* parametros, DatosEspecificos& datos) {
    // Resets first, so words missing from the list keep their defaults; surplus elements are
    // ignored.
    datos = DatosEspecificos();
    const NodoMsb* l = parametros ? parametros->FindTag("DATOS") : nullptr;
    const int32_t n = l ? l->GetNumElementos() : 0;
    for (int32_t i = 0; i < n && i < DatosEspecificos::kNumPalabras; i++)
        if (const NodoMsb* e = l->GetElemento(i)) datos.palabras[i] = e->GetInt();
}

int ComporObjeto::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    LeeDatosObjeto(parametros, datos);
    return 0;
}

int ComporObjeto::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno) dueno->tipo = tipo_, dueno->datosTipo = &datos;
    return 0;
}

void ComporObjeto::QuitaBicho() {
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
    Compor::QuitaBicho();
}

int ComporObjeto::Serializa(int grabar, StreamGrabacion* s) {
    // The base block goes first, and its failure stops the words from being transferred.
    if (Compor::Serializa(grabar, s)) return 1;
    for (int32_t& w : datos.palabras) s->SerializaInt32(grabar, w);
    return s->HayError() ? 1 : 0;
}
