// The states that forward to a window tree.
#include "Main/EstadoConVentanas.h"

#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "Ventanas/GestorVentanas.h"
#include "Ventanas/V_Ventana.h"

#include <new>

// Routes input, window activation and cursor queries to whatever tree GetArbol returns, and does
// nothing, or answers cursor 0, when there is none. It also makes and frees the state's own tree,
// and keeps one background library at a time together with the picture taken from it. Loading
// frees the previous library first, so bitmaps obtained from it earlier must not be used
// afterwards.
void EstadoConVentanas::PasaAlArbol(const EventoInput& e) {
    GestorVentanas* g = GetArbol();
    if (!g) return;
    if (IsEventoTeclado(e))
        g->OnKey(contexto_, e);
    else if (IsEventoRaton(e))
        g->OnMouse(contexto_, e);
    else
        g->Notifica(contexto_, e);
}

void EstadoConVentanas::OnDesactivaVentana() {
    if (GestorVentanas* g = GetArbol()) g->OnDesactiva();
}

void EstadoConVentanas::OnActivaVentana() {
    if (GestorVentanas* g = GetArbol()) g->OnPierdeCaptura();
}

int32_t EstadoConVentanas::GetCursor() {
    GestorVentanas* g = GetArbol();
    return g && g->GetRaiz() ? g->GetRaiz()->GetCursor() : 0;
}

int EstadoConVentanas::CreaArbol() {
    // Freeing first lets CreaArbol be called again without leaking the earlier tree.
    LiberaArbol();
    gestor = new (std::nothrow) GestorVentanas;
    if (!gestor) return 1;
    gestor->Init();
    return 0;
}

void EstadoConVentanas::LiberaArbol() {
    delete gestor;
    gestor = nullptr;
}

void EstadoConVentanas::LiberaLibreriaFondo() {
    delete libreriaFondo;
    libreriaFondo = nullptr;
    // The picture came from the library just deleted, so its pointer must go with it.
    imagenFondo = nullptr;
}

void EstadoConVentanas::CargaLibreriaFondo(const char* fichero, const char* nombre) {
    modoFondo = FONDO_IMAGEN;
    LiberaLibreriaFondo();
    libreriaFondo = new (std::nothrow) GELibreriaGrafica;
    // On failure the picture stays null while the mode is already FONDO_IMAGEN, so code that draws
    // by mode must still test imagenFondo.
    if (!libreriaFondo || libreriaFondo->Carga(fichero) != 0) return;
    libreriaFondo->CalculaPaletas(FormatoRGB565);
    imagenFondo = nombre ? libreriaFondo->GetBitmap(nombre) : nullptr;
}

void EstadoConVentanas::CargaLibreriaFondoDeImagen(const char* fichero, const char* nombre, const char* paleta) {
    modoFondo = FONDO_IMAGEN;
    LiberaLibreriaFondo();
    libreriaFondo = new (std::nothrow) GELibreriaGrafica;
    if (!libreriaFondo || libreriaFondo->CreaDeImagen(fichero, nombre, paleta) != 0) return;
    libreriaFondo->CalculaPaletas(FormatoRGB565);
    imagenFondo = nombre ? libreriaFondo->GetBitmap(nombre) : nullptr;
}

GEBitmap* EstadoConVentanas::GraficoLibreriaFondo(const char* nombre) const {
    if (!libreriaFondo || libreriaFondo->GetNumImagenes() == 0 || !nombre) return nullptr;
    return libreriaFondo->GetBitmap(nombre);
}
