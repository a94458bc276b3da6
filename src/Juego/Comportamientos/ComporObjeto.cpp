// The base of the items whose data are words.
#include "Juego/Comportamientos/ComporObjeto.h"
#include "Juego/Comportamientos/MensajesCompor.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

// Fills a fixed record of integer words from the parameters or a saved block and lends it to the
// entity by pointer, along with the type and bits of the item's ficha_. Attaching and loading
// share Marca for this. The record lives inside the behaviour, so the pointer must not outlive it:
// the destructor and QuitaBicho null it, but only while it still points here.
ComporObjeto::~ComporObjeto() {
    if (bicho && bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
}

// Starts from a default record, so words the list doesn't reach keep their defaults, and elements
// past kNumPalabras are ignored. A null element leaves its word alone without shifting the rest:
// 7, null, 9 fill words 0 and 2.
void LeeDatosObjeto(const NodoMsb* parametros, DatosEspecificos& datos) {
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

void ComporObjeto::Marca(Bicho* dueno) {
    dueno->tipo = ficha_.tipo;
    dueno->datosTipo = &datos;
    // Or-ing keeps bits set by others and makes a second marking harmless.
    dueno->flagsC |= ficha_.categoria;
    dueno->flagsVisibilidad |= ficha_.percepcion;
}

int ComporObjeto::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno) Marca(dueno);
    return 0;
}

void ComporObjeto::QuitaBicho() {
    if (bicho) {
        if (bicho->datosTipo == &datos) bicho->datosTipo = nullptr;
        bicho->flagsC &= ~ficha_.categoria;
        bicho->flagsVisibilidad &= ~ficha_.percepcion;
    }
    Compor::QuitaBicho();
}

void ComporObjeto::PostInit() {
    // An index of -1 must not reach the array, hence the test; the reference writes the result
    // back into the record.
    if (ficha_.palabraUnidades >= 0) {
        int32_t& unidades = datos.palabras[ficha_.palabraUnidades];
        unidades = AplicaReglaPila(unidades, ficha_.tipo);
    }
    if (ficha_.palabraBalas >= 0) {
        int32_t& balas = datos.palabras[ficha_.palabraBalas];
        balas = AplicaReglaBalas(balas, ficha_.tipo);
    }
}

bool ComporObjeto::GetTextoInfo(char* texto, int32_t tamano) {
    if (ficha_.palabraUnidades < 0 || ficha_.palabraBalas >= 0) return false;
    return TextoPila(texto, tamano, datos.palabras[ficha_.palabraUnidades], GetMaxFusionables(ficha_.tipo));
}

int ComporObjeto::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [this] { datos = DatosEspecificos(); })) return r;
    // No count is written, so changing the number of words changes the block's length.
    for (int32_t& w : datos.palabras) s->SerializaInt32(grabar, w);
    if (s->HayError()) {
        Compor::Libera();
        return 1;
    }
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
