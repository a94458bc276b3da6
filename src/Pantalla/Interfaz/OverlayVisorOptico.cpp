// The viewer's optical overlay.
#include "Pantalla/Interfaz/OverlayVisorOptico.h"

#include "EngineGrafico/GEEfectoCuadrado.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "LibreriaGrafica/PixelesRGB565.h"
#include "utils/GestorFicheros.h"

#include <cstdio>

// Draws a full-view optical picture over a viewer, with an optional lens beneath it. Choosing a
// type drops the previous library, then loads the new one and takes its image; drawing uses
// whatever that left. The image pointer is cleared whenever the library is dropped, and the two
// must stay paired. The lens is shared by all overlays and is not owned here.
GEEfectoCuadrado* OverlayVisorOptico::s_Lente = nullptr;

OverlayVisorOptico::OverlayVisorOptico() = default;

OverlayVisorOptico::~OverlayVisorOptico() { Free(); }

void OverlayVisorOptico::Init() {
    libreria.reset();
    Clear();
    activo = 1;
}

void OverlayVisorOptico::Clear() {
    libreria.reset();
    imagen = nullptr;
    tipo = NINGUNO;
}

void OverlayVisorOptico::Free() {
    Clear();
    activo = 0;
}

void OverlayVisorOptico::SetTipo(int32_t t) {
    libreria.reset();
    imagen = nullptr;
    // A type read from a save is checked here: an unknown one shows nothing.
    tipo = t == PRISMATICOS || t == MIRILLA ? t : NINGUNO;
    const char* nombre = tipo == PRISMATICOS ? "PRISMATICOS" : tipo == MIRILLA ? "MIRILLA" : nullptr;
    if (!nombre) return;
    char ruta[64];
    std::snprintf(ruta, sizeof ruta, "%s%s.GRL", "DATA\\INTERFAZ\\", nombre);
    // A missing library is no error: the overlay then draws without its picture.
    if (!g_GestorFicheros || g_GestorFicheros->GetTamano(ruta) < 0) return;
    auto l = std::make_unique<GELibreriaGrafica>();
    // A failed load keeps the type but no image, so binoculars still draw their lens.
    if (l->Carga(ruta) != 0) return;
    l->CalculaPaletas(FormatoRGB565);
    imagen = l->GetBitmap(nombre);
    // Moving the unique_ptr changes the owner but not the library's address, so the image taken
    // just before is unaffected.
    libreria = std::move(l);
}

void OverlayVisorOptico::Draw(GEAreaDibujo& area) {
    if (tipo == NINGUNO) return;
    // The lens goes first so that the picture lies over it, centred on the drawing area.
    if (tipo == PRISMATICOS && s_Lente) s_Lente->DrawDoble(area, area.ancho / 2, area.alto / 2);
    if (imagen) area.DrawBitmap(0, 0, imagen);
}
