// Global parameter files (PARGLOBAL.DAT): structured text with the fixed sections, the noise
// radii and the named parameters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ParametroDemo {
    std::string nombre;
    std::string tipo; // INT, FLOAT, STR or BOOL
    std::string valor;
};

struct ParametrosDemo {
    struct Clave {
        std::string seccion, clave;
        int32_t valor;
    };
    std::vector<Clave> claves;                                // fixed fields, in section order
    std::vector<std::pair<std::string, int32_t>> radiosRuido; // INFO_RADIO
    std::vector<ParametroDemo> nombrados;                     // DATOS_POR_NOMBRE
};

std::string TextoParametros(const ParametrosDemo& p);
const ParametrosDemo& ParametrosGlobalesDemo();
// Writes DATA/PARGLOBAL.DAT below an install folder.
int EscribeParametrosDemo(const std::string& dirInstalacion);
