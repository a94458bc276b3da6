// The frame of the item and scenery behaviours.
#include "Juego/Comportamientos/ComporMarco.h"
#include "Juego/Comportamientos/ComporObjeto.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

// Saving and loading share one path: the active byte and owner, then the subclass's fields through
// SerializaItems, with an inactive behaviour's block ending after the owner. Loading drops the old
// state first, and a failed transfer releases everything. SetBicho and QuitaBicho mirror each
// other, so whatever an item writes into its owner is undone when it leaves.
int ComporMarco::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        LiberaPropia();
        bicho = nullptr;
    }
    if (SerializaActivoYDueno(grabar, activo, bicho, s)) return 1;
    if (!activo) return 0;
    if (!SerializaItems(grabar, s) || s->HayError()) {
        LiberaPropia();
        Compor::Libera();
        return 1;
    }
    uint32_t tipo = GetTipoDueno();
    if (tipo && bicho && (!grabar || TipoAlGrabar())) {
        bicho->tipo = tipo;
        bicho->datosTipo = GetDatosTipo();
    }
    return 0;
}

int ComporMarco::Init(NodoMsb* parametros) {
    if (int r = Compor::Init(parametros)) return r;
    if (DatosEspecificos* d = EsObjeto() ? GetDatosTipo() : nullptr) LeeDatosObjeto(parametros, *d);
    return 0;
}

int ComporMarco::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno && EsObjeto()) {
        dueno->tipo = GetTipoDueno(), dueno->datosTipo = GetDatosTipo();
        dueno->flagsC |= GetCategoria();
    }
    return 0;
}

void ComporMarco::QuitaBicho() {
    if (bicho && EsObjeto()) {
        if (bicho->datosTipo == GetDatosTipo()) bicho->datosTipo = nullptr;
        // Bit 0x10 stays on the owner even if it belongs to the category: a category of 0x1010
        // clears only 0x1000.
        bicho->flagsC &= ~(GetCategoria() & ~0x10u);
    }
    Compor::QuitaBicho();
}
