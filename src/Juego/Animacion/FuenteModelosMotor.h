// The engine's model files served to representations and instances: each file's data is loaded once
// from DATA\ANIMS\ABI\ and shared; each instance gets its own playing state over it.
#pragma once

#include "Juego/Animacion/ModeloAnimacion.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GEBibliotecaModelos;
class GEDatosAnimacion3d;

// A model file's data from library b by its plain name (no "..", drive or separator; the library
// adds the folder). Null when the name is refused or the file does not load; b keeps the data.
GEDatosAnimacion3d* CargaDatosModelo(GEBibliotecaModelos* b, const char* fichero, bool entorno);

class FuenteModelosMotor : public FuenteModelos {
public:
    FuenteModelosMotor();
    ~FuenteModelosMotor() override;
    FuenteModelosMotor(const FuenteModelosMotor&) = delete;
    FuenteModelosMotor& operator=(const FuenteModelosMotor&) = delete;

    ModeloAnimacion* GetDatos(const char* fichero, bool entorno) override;
    ControladorModelo* CreaControlador(const char* fichero) override;
    // A new word each time the models go: at Libera and when the world's library is another.
    uint32_t GetSello() override;
    // Frees every model; controllers made before must be gone.
    void Libera();
    // The world's model library, or this source's own while there is no world.
    GEBibliotecaModelos* GetBiblioteca();
    int32_t GetNumModelos() const { return int32_t(modelos.size()); }

    class Modelo;

private:
    // Drops the models when b is not the library (or generation) they came from.
    void Sincroniza(GEBibliotecaModelos* b);

    // By upper-case name; a failed load is kept as null so it is not tried again.
    std::map<std::string, std::unique_ptr<Modelo>> modelos;
    // The library the models came from and its generation: another drops them.
    GEBibliotecaModelos* biblioteca = nullptr;
    uint32_t generacion = 0;
    uint32_t sello;
    std::unique_ptr<GEBibliotecaModelos> propia;
};
