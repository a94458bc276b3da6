// The sounds held still around a scope.
#include "Sonido/PausaSonidos.h"

#include "Sonido/GestorSonidosStatic.h"
#include "Sonido/GestorSonidosStream.h"

// Pauses on construction and resumes on destruction through pointers captured here, so both
// managers must outlive the scope; a null one is skipped.
PausaSonidos::PausaSonidos() : estaticos_(g_GestorSonidosStatic), streams_(g_GestorSonidosStream) {
    if (estaticos_) estaticos_->Pausa();
    if (streams_) streams_->PausaTodos();
}

PausaSonidos::~PausaSonidos() {
    if (estaticos_) estaticos_->Reanuda();
    if (streams_) streams_->ReanudaTodos();
}
