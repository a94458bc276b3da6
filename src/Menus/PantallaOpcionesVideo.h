// The video options: a resolution slider (the four display modes) and a detail slider that sets
// nothing. Accept stores the resolution; Escape or the right button stores it only when it
// moved, and in a mission arms the switch to it on going back to the game.
#pragma once

#include "Menus/PantallaMenu.h"

class V_BotonTexto;
class V_Deslizador;

class PantallaOpcionesVideo : public PantallaMenu {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\VIDEOOPTS.GRL";
    static constexpr const char* kFondo = "VIDEOOPTS";

    ~PantallaOpcionesVideo() override { PantallaOpcionesVideo::Free(); }
    void Free() override;
    int Init(EstadoAplicacion* dueno, int32_t tipoDueno, const char* titulo, const GERectangulo* r) override;
    void Abre() override;
    void Cierra() override;
    void SetRect(const GERectangulo& r) override;
    void OnNotificaHija(V_Ventana* hija, int32_t codigo, int32_t valor) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;

    V_Deslizador* resolucion = nullptr;
    V_Deslizador* detalle = nullptr;
    V_BotonTexto* botonAceptar = nullptr;

private:
    // Escape or the right button: the moved resolution is stored, then back.
    void Sale();
};
