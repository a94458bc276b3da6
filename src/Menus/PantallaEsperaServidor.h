// The waiting-for-host screen of a network game joined from the command line: looks for a session
// at the given address every 25 frames and joins the first one found when its program and data
// versions are ours. Escape quits the program.
#pragma once

#include "Menus/PantallaMenuRed.h"

class PantallaEsperaServidor : public PantallaMenuRed {
public:
    static constexpr const char* kLibreria = "DATA\\MENUS\\partidared.GRL";
    static constexpr const char* kFondo = "partidared";
    static constexpr int32_t kFramesBusqueda = 25;

    ~PantallaEsperaServidor() override { PantallaEsperaServidor::Free(); }
    void Abre() override;
    void Update() override;
    void Draw(GEAreaDibujo& area) override;
    bool OnKey(int32_t contexto, const EventoInput& evento) override;
    void OnNotificaHija(V_Ventana*, int32_t, int32_t) override {}

    // Joins the first session found and shows the lobby; a session of other versions ends the
    // program with "VJUI". False when nothing was joined.
    bool Une();

    int32_t frames = 0;
};
