// The knife item.
#include "Juego/Comportamientos/ComporCuchillo.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporObjeto.h"

// Gives its owner the knife type through Marca, both on attaching and after a load, and leaves the
// description and the block's frame to the base class.
ComporCuchillo::~ComporCuchillo() { Libera(); }

int ComporCuchillo::Init(NodoMsb* parametros) {
    Libera();
    return Compor::Init(parametros);
}

void ComporCuchillo::Marca(Bicho* dueno) {
    dueno->tipo = TPB_CUCHILLO;
    dueno->datosTipo = nullptr;
    dueno->flagsC |= CATEG_ARMA;
}

int ComporCuchillo::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (dueno) Marca(dueno);
    return 0;
}

int ComporCuchillo::Serializa(int grabar, StreamGrabacion* s) {
    int r = 1;
    if (!AbreBloque(grabar, s, r, [] {})) return r;
    // Saving changes nothing on the owner, and a load with no owner attached has nothing to mark.
    if (!grabar && bicho) Marca(bicho);
    return 0;
}
