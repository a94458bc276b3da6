// Shared by the sector benchmarks: the generated grid sector (50 x 40 squares of 30 units,
// heights stepping by 10), and a level grid for walkers, written and loaded as the game loads a
// sector file.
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

// A written sector file loaded and finished for path searches; null when it does not load.
inline std::unique_ptr<TablaSectores> CargaSectorFinalizado(const char* nombre, const std::vector<uint8_t>& datos) {
    CargadorSectores c;
    if (c.Init(1) != 0 || c.LoadSECDatos(nombre, datos.data(), datos.size(), 0) != 0) return nullptr;
    c.Finaliza(c.GetTabla());
    return c.SacaTabla();
}

// One level walkable square of lado x lado units from the origin, finished for path searches; null
// when it does not load.
inline std::unique_ptr<TablaSectores> CargaLlano(int32_t lado) {
    const std::string l = std::to_string(lado);
    const std::string fuente = "NOMBRE LLANO\nV 0 0\nV " + l + " 0\nV " + l + " " + l + "\nV 0 " + l +
                               "\nPOLIGONO 0 1 2 3 ALTURA 0 FLAGS TRANSITABLE\n";
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(fuente, datos, error)) return nullptr;
    return CargaSectorFinalizado("LLANO.SEC", datos);
}

// A level grid of lado x lado squares of ladoCasilla units, finished for path searches (the stepped
// grid above could not be walked). Null when it could not be written or loaded.
inline std::unique_ptr<TablaSectores> CargaRejillaLlana(int32_t lado, float ladoCasilla) {
    FuenteSector f = FuenteSectorRejilla(lado, lado, ladoCasilla);
    for (PoligonoFuente& p : f.poligonos) p.c = 0;
    std::vector<uint8_t> datos;
    std::string error;
    if (!EscribeSector(f, datos, error)) return nullptr;
    return CargaSectorFinalizado("REJILLA.SEC", datos);
}
