// The data builder's orders. Each writer registers its order in its own file with
// RegistraOrdenDatos; the demo builder registers the steps that make the demo data.
#pragma once

#include <string>
#include <vector>

struct OrdenDatos {
    const char* nombre;
    const char* ayuda;
    int (*ejecuta)(int argc, char** argv);
};

const std::vector<OrdenDatos>& GetOrdenesDatos();
bool RegistraOrdenDatos(const OrdenDatos& orden);

// A step of "kstv2datos demo DIR": writes its files below the demo's install folder.
struct PasoDemo {
    const char* nombre;
    int orden; // steps run in increasing order
    int (*ejecuta)(const std::string& dirDemo);
};

bool RegistraPasoDemo(const PasoDemo& paso);

// Writes a file, creating its folders. False on failure.
bool EscribeFicheroDatos(const std::string& ruta, const void* datos, size_t tamano);
bool EscribeFicheroDatos(const std::string& ruta, const std::string& texto);
