// The path tools' side of the map's change notices: each notice reaches every live path tool, and
// a change of passability empties the path search's cache of failures.
#pragma once

#include "Juego/Mision/GestorActivaciones.h"

class AvisosPathTool : public AvisosCaminos {
public:
    void AvisaObjetoTodos(PoligonoSuelo* p, uint32_t bits) override;
    void AvisaTodos(PoligonoSuelo* p) override;
    void AvisaCambioTodos(const Bicho* puerta) override;
    void AvisaPuertaTodos(const Bicho* entidad) override;
    void ResetContadoresCaminos() override;

    // The notices the map sends when nothing else was set.
    static AvisosPathTool& Get();
};
