// The smaller records an entity holds, and stand-ins for the parts that later entity code builds:
// vertical aim, approach description, interaction and logical state. Each stand-in only
// exists, so that the entity can own it. Contents, tow list and kind-specific data have their own
// headers, included here for the code that reaches them through this one.
#pragma once

#include "Juego/Bichos/ApuntadoVertical.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"

#include <cstdint>
#include <vector>

class Bicho;
class NodoMsb;
class PoligonoSuelo;

// A reference either to an entity or to a floor polygon, used by the view code.
struct ReferenciaBicho {
    Bicho* bicho = nullptr;
    PoligonoSuelo* poligono = nullptr;
};

// The space an entity takes in a backpack grid, and its icon code.
struct DimCuad {
    int32_t dimX = 0;
    int32_t dimY = 0;
    int32_t icono = 0;
};

// Stand-in: the approach and handling description (PUNTOMANEJO); its first word is its kind.
struct PuntoAproximacion {
    float pos[3] = {};
    int32_t valor = 0;
};
// The approach kind of a name (case-blind), from 1; 0 for an unknown name.
uint32_t GetTipoAproximacionNombre(const char* nombre);

struct TipoAproximacion {
    uint32_t tipo = 0;
    uint8_t cargado = 0;
    std::vector<PuntoAproximacion> puntos;
    int32_t ajustes[10] = {};
    // "TIPO" and the points of "PUNTOS" ((x y z) each); 0.
    int Load(const NodoMsb* nodo);
};

// The compartment-user record; keeps the occupant record while inside a compartment.
struct OcupanteHabitaculo;
class InteraccionBicho {
public:
    int Load(const NodoMsb*) { return 0; }
    void Tick() {}
    void Activa() {}
    void Aproxima() {}
    // Where the character stands to use the object, and its floor polygon; 0, or 1 when it has
    // none (the stand-in knows no approach point).
    int GetPosAproximacion(float[3], PoligonoSuelo*&) const { return 1; }
    OcupanteHabitaculo* ocupanteHab = nullptr;
};

class EstadoLogico {
public:
    // "ESTADO" is the starting state; 0.
    int Load(const NodoMsb* nodo, Bicho* d);
    uint8_t valido = 0;
    Bicho* dueno = nullptr;
    int32_t pendiente = 0, actual = 0, valor = 0;
    Bicho* bichoA = nullptr;
    Bicho* bichoB = nullptr;

    // Stand-in posture tables for the shooting component: the body (datos) and window-figure
    // (animaciones) animation ids of raising, lowering and firing (-1 none), and the heights.
    bool IsEnVentana() const { return actual == 3 || actual == 4 || actual == 10 || actual == 11; }
    Bicho* GetObjetoVentana() const { return IsEnVentana() ? bichoA : nullptr; }
    int32_t GetDato() const { return datos[0]; }
    int32_t GetDato2() const { return datos[1]; }
    int32_t GetDato3() const { return datos[2]; }
    int32_t GetAnimacion() const { return animaciones[0]; }
    int32_t GetAnimacion2() const { return animaciones[1]; }
    int32_t GetAnimacion3() const { return animaciones[2]; }
    float GetAltura() const { return alturas[0]; }
    float GetAltura2() const { return alturas[1]; }
    int32_t datos[3] = {-1, -1, -1};
    int32_t animaciones[3] = {-1, -1, -1};
    float alturas[2] = {};
    // The weapon kind the shooting component holds.
    int32_t tipoArma = 0;
};
