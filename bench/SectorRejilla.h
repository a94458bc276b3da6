// Shared by the sector benchmarks: the generated grid sector (50 x 40 squares of 30 units,
// heights stepping by 10), written and loaded as the game loads a sector file.
#pragma once

#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Geometria/CargadorSectores.h"

#include <memory>
#include <string>
#include <vector>

// Null when the sector could not be written or loaded.
inline std::unique_ptr<TablaSectores> CargaSectorRejilla() {
    std::vector<uint8_t> datos;
    std::string error;
    if (!EscribeSector(FuenteSectorRejilla(50, 40, 30), datos, error)) return nullptr;
    CargadorSectores c;
    if (c.Init(1) != 0 || c.LoadSECDatos("REJILLA.SEC", datos.data(), datos.size(), 0) != 0) return nullptr;
    return c.SacaTabla();
}
