// The base of the states whose screen is a window tree: input, window activation and the cursor
// go to the tree the same way in every state.
#pragma once

#include "Main/EstadoAplicacion.h"

class GEBitmap;
class GELibreriaGrafica;
class GestorVentanas;

class EstadoConVentanas : public EstadoAplicacion {
public:
    // Keyboard events to the tree's keys, mouse events to its mouse, anything else as a notice.
    void OnInput(const EventoInput& evento) override { PasaAlArbol(evento); }
    // Losing the window closes what the tree had open; getting it back drops a stale capture.
    void OnDesactivaVentana() override;
    void OnActivaVentana() override;
    // The cursor the tree's root asks for, 0 without one.
    int32_t GetCursor() override;

    // The state's own tree, when it makes one.
    GestorVentanas* gestor = nullptr;

    // Background modes: none (grey), a picture, nothing at all (the screen draws everything).
    enum { FONDO_NINGUNO = 0, FONDO_IMAGEN = 1, FONDO_SIN_RELLENO = 2 };
    // The graphic library of the screen on show and its background picture.
    GELibreriaGrafica* libreriaFondo = nullptr;
    GEBitmap* imagenFondo = nullptr;
    int32_t modoFondo = FONDO_NINGUNO;

protected:
    explicit EstadoConVentanas(int32_t contexto = 0) : contexto_(contexto) {}
    // The tree the state forwards to; null while it has none.
    virtual GestorVentanas* GetArbol() const { return gestor; }
    void PasaAlArbol(const EventoInput& evento);
    // Makes the state's own tree; 1 when it cannot be had.
    int CreaArbol();
    void LiberaArbol();
    // A new background library, read whole from its file or made of one picture file (and a
    // palette file, or none); the picture named is the background. Mode FONDO_IMAGEN either way.
    void CargaLibreriaFondo(const char* fichero, const char* nombre);
    void CargaLibreriaFondoDeImagen(const char* fichero, const char* nombre, const char* paleta);
    void LiberaLibreriaFondo();
    // A picture of the background library; null without one.
    GEBitmap* GraficoLibreriaFondo(const char* nombre) const;

    int32_t contexto_;
};
