// The confirmation pop-up: a modal picture with a question and Yes/No, OK or no buttons, drawn over
// its screen. It opens when its parent arms a confirmation request, stores the answer in that
// request and replays the action's notification to the screen that asked.
#pragma once

#include "Ventanas/V_Ventana.h"

class GEBitmap;
class GELibreriaGrafica;

class V_VentanaPopUp : public V_Ventana {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\CONFIRMACION.GRL";

    ~V_VentanaPopUp() override { V_VentanaPopUp::Free(); }

    void Free() override;
    void Draw(GEAreaDibujo& area) override;
    void OnMouseEnter() override {}
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnMouse(int32_t contexto, const EventoInput& evento) override;
    void Notifica(int32_t a, const EventoInput& evento) override;

    // Starts collapsed at the rectangle's corner, with zero size.
    int Init(const char* titulo, const GERectangulo& r);

    int32_t xFondo = 0;
    int32_t yFondo = 0;
    bool abierta = false;
    int32_t tipo = 0;
    GELibreriaGrafica* libreria = nullptr;
    GEBitmap* fondo = nullptr;
    bool siPulsado = false, siArmado = false;
    GERectangulo rectSi;
    GEBitmap* imagenSi2 = nullptr;
    GEBitmap* imagenSi1 = nullptr;
    bool noPulsado = false, noArmado = false;
    GERectangulo rectNo;
    GEBitmap* imagenNo2 = nullptr;
    GEBitmap* imagenNo1 = nullptr;
    bool okPulsado = false, okArmado = false;
    GERectangulo rectOk;
    GEBitmap* imagenOk2 = nullptr;
    GEBitmap* imagenOk1 = nullptr;

private:
    void Abre();
    void CargaGraficos();
    void Colapsa();
    void DibujaContenido(GEAreaDibujo& area);
    void DibujaPregunta(GEAreaDibujo& area, const char* texto);
    void Responde(int32_t respuesta, bool sueltaEntrada = true);
    int32_t RespuestaEnter() const;
    void LimpiaBotones();
    bool cargaIntentada_ = false;
};
