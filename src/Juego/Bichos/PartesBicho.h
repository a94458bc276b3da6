// The smaller records an entity holds, and stand-ins for the parts that later entity code builds:
// vertical aim, compartment, approach description, interaction, contents, tow list, logical state,
// dummy and the kind-specific data. Each stand-in only exists, so that the entity can own it.
#pragma once

#include <cstdint>

class Bicho;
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
struct TipoAproximacion {
    uint32_t tipo = 0;
};

// Stand-ins.
class ApuntadoVertical {};
// The compartment-user record; keeps the occupant record while inside a compartment.
struct OcupanteHabitaculo;
class InteraccionBicho {
public:
    OcupanteHabitaculo* ocupanteHab = nullptr;
};
class ContenidoBicho {};
class RemolqueBicho {};
class EstadoLogico {};
// Owned by the world's dummy list, never by the entity. For now only what the world keeps of it.
class Dummy {
public:
    static constexpr uint32_t FL_DUMMY_ACTIVO = 0x1;
    static constexpr uint32_t FL_DUMMY_INSERTANDO_MUNDO = 0x2;
    static constexpr uint32_t FL_DUMMY_SELECCIONABLE = 0x20;

    uint8_t cargado = 0;
    uint32_t flags = 0;
    Bicho* bicho = nullptr;
    PoligonoSuelo* poligono = nullptr;
};
// The kind-specific data; the behaviour that sets it keeps it.
class DatosEspecificos {
public:
    virtual ~DatosEspecificos() = default;
    // The state word the kind's behaviour keeps (the balloon's flight state).
    int32_t estado = 0;
};
