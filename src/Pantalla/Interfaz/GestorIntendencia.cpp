// The quartermaster's library.
#include "Pantalla/Interfaz/GestorIntendencia.h"

#include "LibreriaGrafica/GEFormatoPixel.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"

#include <new>

// Drops the previous library first, so a reload starts from nothing. cargado becomes true only
// when Carga returns 0; after a failure the object stays allocated, but GetImagen answers null
// until a later load succeeds.
int GestorIntendencia::LoadGraficos() {
    Release();
    libreria = new (std::nothrow) GELibreriaGrafica;
    if (!libreria) return 1;
    const int r = libreria->Carga(kFichero);
    if (r == 0) libreria->CalculaPaletas(FormatoRGB565);
    cargado = r == 0;
    return r;
}

void GestorIntendencia::Release() {
    delete libreria;
    libreria = nullptr;
    cargado = false;
}

GEBitmap* GestorIntendencia::GetImagen(const char* nombre) const {
    return cargado && nombre ? libreria->GetBitmap(nombre) : nullptr;
}
