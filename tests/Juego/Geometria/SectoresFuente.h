// Sectors for the geometry tests, made by the data builder from source texts and loaded by the
// sector reader.
#pragma once

#include "ConstructorDatos/EscritorSectores.h"
#include "Juego/Geometria/CargadorSectores.h"

#include <memory>
#include <string>
#include <vector>

// The file's bytes of a source text; empty when it does not compile.
inline std::vector<uint8_t> BytesSector(const std::string& texto) {
    std::vector<uint8_t> datos;
    std::string error;
    if (!CompilaSector(texto, datos, error)) return {};
    return datos;
}

// One sector file loaded and finished into a table; null when it fails (the reason in error).
inline std::unique_ptr<TablaSectores> CargaBytesSector(const std::vector<uint8_t>& datos,
                                                       const char* nombre = "DATA\\PRUEBA.SEC",
                                                       std::string* error = nullptr) {
    CargadorSectores cargador;
    if (cargador.Init(1) != 0) return nullptr;
    if (cargador.LoadSECDatos(nombre, datos.data(), datos.size(), 0) != 0) {
        if (error) *error = cargador.GetError();
        return nullptr;
    }
    cargador.Finaliza(cargador.GetTabla());
    return cargador.SacaTabla();
}

inline std::unique_ptr<TablaSectores> CargaFuenteSector(const std::string& texto) {
    return CargaBytesSector(BytesSector(texto));
}

// The demo harbour's outdoor sector with its version line replaced.
inline std::string FuentePuerto(const std::string& version = "VERSION 1 HAS2") {
    std::string t = FuentesSectoresDemo()[0].second;
    size_t i = t.find("VERSION 1 HAS2");
    if (i == std::string::npos) return t;
    return t.substr(0, i) + version + t.substr(i + 14);
}

// Polygons of the harbour by their index: the ground polygons in source order, then the bridge,
// the one overlay polygon.
enum PoligonoPuerto {
    kMuelle = 0,
    kEscalon = 1,
    kPlataforma = 2,
    kAgua = 3,
    kOrilla = 4,
    kOrillaDarsena = 5,
    kDarsenaEste = 6,
    // The quay's walk east.
    kPaseoInicio = 7,
    kFranjaAlmacen = 8,
    kPasarela = 9,
    kRampaBajada = 10,
    kDarsena = 11,
    kRampaSubida = 12,
    kCabezaEscalera = 13,
    kMuelleBajo = 14,
    // The yard: west and east of the lamp, the strips south and north of it, its base.
    kPatioOeste = 15,
    kPatioEste = 16,
    kPatioSur = 17,
    kPatioNorte = 18,
    kBaseFarola = 19,
    // The shore path from the walk's start to the far bank.
    kBajadaOrilla = 20,
    kSendaOrilla = 21,
    // The far bank east of its street lamp's base, the strips south and north of it, its base.
    kOrillaEste = 22,
    kOrillaSurFarola = 23,
    kOrillaNorteFarola = 24,
    kBaseFarolaOrilla = 25,
    // The platform's passage to the barracks yard.
    kPasajePlataforma = 26,
    // The loading bay in the warehouse's footprint, east of the walk's start.
    kMuelleCarga = 27,
    // The open sand reached from the walk's start: west of it, south of it and of the sand west of
    // it, east along the basin's edge, along the quay's front, and round the warehouse's footprint.
    kArenaOeste = 28,
    kArenaSurOeste = 29,
    kArenaSur = 30,
    kArenaEste = 31,
    kArenaFrente = 32,
    kArenaAlmacenSur = 33,
    kArenaAlmacenOeste = 34,
    kArenaAlmacenEste = 35,
    kArenaAlmacenNorte = 36,
    kPuente = 37
};
