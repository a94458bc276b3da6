// What the vehicle motors share: their floor filters, the forward vector, a character's push, how
// a push combines with a displacement, the step placed on the floor, the automatic transfer and the
// scrape sound.
#pragma once

#include "Juego/Motores/PasoMotor.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

class Bicho;
class Motor;
class PoligonoSuelo;

// The owner's bit a vehicle motor sets when it moves or turns it.
constexpr uint32_t kMovidoVehiculo = 0x4000;

// The collision sound of a blocked vehicle.
constexpr int32_t kSonidoRozamiento = 0x5343485A; // "SCHZ"

// Land vehicles: ground kinds 0 and 1, never a polygon flagged 0x20.
bool FiltroSueloRuedas(const PoligonoSuelo* p);
// Tracked vehicles on land, and amphibious ones (ground kinds 0 to 4).
bool FiltroSueloOrugas(const PoligonoSuelo* p);
bool FiltroSueloAnfibio(const PoligonoSuelo* p);
// Ground kinds 2, 3 and 4.
bool EsSueloAgua(const PoligonoSuelo* p);

// Squared distance on the ground (x, y) and distance in space between two points.
inline float Dist2PlanoMotor(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1];
    return x * x + y * y;
}
inline float Dist3Motor(const float* a, const float* b) {
    const float x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return std::sqrt(x * x + y * y + z * z);
}

// The size of a turn given as a signed binary angle (half a turn gives 2^31).
inline int64_t AbsGiroMotor(uint32_t v) { return std::llabs(int64_t(int32_t(v))); }

// The unit vector of a binary angle.
void VectorRumbo(uint32_t angulo, double& x, double& y);

// The forward vector at the given speed along the owner's heading (east when there is no owner).
void VectorAvanceVehiculo(const Bicho* dueno, float velocidad, float* salida);

// A character's push as a motor push: from where it stands, along its heading with that force.
EmpujeMotor EmpujeDeBicho(Bicho* b, float fuerza);

// Lays the step where the owner stands, at rest, unless it already stands there (a loaded game), when
// it keeps its motion. True when the step was laid again.
bool ColocaPasoEnDueno(const Bicho* dueno, PasoMotor& paso);

// The owner takes the step's place and polygon (its animator told of a new polygon) and is marked
// moved.
void MueveDuenoAlPaso(Bicho* dueno, const PasoMotor& p);

// Whether the owner's volume at the step meets the entity's volume at that place and heading; only
// within the owner's sector (the owner's polygon, else the step's).
bool ColisionVehiculoBicho(const Bicho* dueno, const PasoMotor& p, const Bicho* e, const float* pos, uint32_t angulo);

// One axis of a displacement combined with a push: the sum when their signs differ, else the one
// of larger magnitude.
float CombinaEmpuje(float desplazamiento, float empuje);

// Adds to the sum the part of the push a vehicle heading that way gives way to: along its own axis
// only, nothing when the push is nearly across it.
void SumaEmpujeEje(uint32_t angulo, const EmpujeMotor& e, float (&suma)[2]);

// The step at the owner's position plus the step's displacement: its polygon found from the owner's
// and z on that polygon's plane; no polygon when the owner has none or the point is off the floor.
void ColocaPasoEnSuelo(const Bicho* b, PasoMotor& paso);

// Takes the vehicles' automatic transfer of the polygon when it has one (destination and flag 2):
// the owner is placed there through the motor's SetDestino and the views are told. True when taken.
bool TomaAutoTransfer(Motor& m, PasoMotor& paso, PoligonoSuelo* origen);

// The scrape of a blocked vehicle at the owner's position: volume 0.15 x speed within 0.5..1.
void SuenaRozamiento(const Bicho* b, float velocidad);

// How the game screen refocuses its views on an entity that a transfer moved: the entity, the
// place and heading it had. Set by the screen; nothing happens while it is null.
using FnEnfoqueTransfer = void (*)(Bicho*, const float*, uint32_t);
void SetEnfoqueTransfer(FnEnfoqueTransfer f);
// Refocuses the views through that hook: the entity, the place it had and the angle to keep.
void EnfocaTrasTransfer(Bicho* b, const float* pos, uint32_t angulo);
