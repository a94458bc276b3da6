// The options hub: the display resolution between two arrows and the doors to the video, sound,
// game and (in the main menu) keyboard screens. Escape or the right button goes back to the
// owner's first screen.
#pragma once

#include "Menus/PantallaNavegable.h"

class V_BotonGrafico;

class PantallaOpciones : public PantallaNavegable {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\OPTIONS.GRL";
    static constexpr const char* kFondo = "OPTIONS";
    static constexpr const char* kFondoJuego = "OPTIONSINGAME";
    // The arrows' hot boxes in design coordinates (x 192-211 and 429-448, y 129-146).
    static constexpr int32_t kXFlechaIzquierda = 192;
    static constexpr int32_t kXFlechaDerecha = 429;
    static constexpr int32_t kYFlecha = 129;
    static constexpr int32_t kAnchoFlecha = 20;
    static constexpr int32_t kAltoFlecha = 18;

    ~PantallaOpciones() override { PantallaOpciones::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void Draw(GEAreaDibujo& area) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    // The resolution's string-table name for a display-mode index; null past 2.
    static const char* GetNombreResolucion(int32_t indice);

    V_BotonGrafico* botonVideo = nullptr;
    // Only in the main menu.
    V_BotonGrafico* botonControles = nullptr;
    V_BotonGrafico* botonSonido = nullptr;
    V_BotonGrafico* botonJuego = nullptr;
    int32_t modoVideo = 0;

private:
    void Vuelve() override;
    void CambiaModo(int32_t nuevo);
};

// Back from a video, sound or game options screen to its owner's hub.
void VuelveAOpciones(PantallaMenu& pantalla);
// The graphic library of an options screen, when it has an owner to hold it.
void CargaLibreriaOpciones(PantallaMenu& pantalla, const char* fichero, const char* fondo);
