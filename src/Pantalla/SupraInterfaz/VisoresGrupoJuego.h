// The viewers as the group programs drive them, served by the game screen: the command's viewer
// becomes the main one, and the main viewer's camera follows, travels, stops or zooms.
#pragma once

#include "Juego/Scripts/ProgramaGrupo.h"

class SupraInterfaz;
class Visor;

class VisoresGrupoJuego : public VisoresGrupo {
public:
    explicit VisoresGrupoJuego(SupraInterfaz& s) : supra(s) {}

    void SetVisorPrincipal(int32_t visor) override;
    void SetCamaraSigueBicho(int32_t visor, Bicho* b) override;
    void MoveCamaraA(int32_t visor, float x, float y) override;
    void StopCamara(int32_t visor) override;
    void SetLayout(int32_t layout) override;
    void SetZoom(int32_t visor, float zoom) override;
    void VisorPrincipalSiguiente() override;
    void VisorPrincipalAnterior() override;

private:
    Visor* Principal() const;

    SupraInterfaz& supra;
};
