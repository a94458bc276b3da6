// The extruded-line selection zone of doors and windows.
#include "Juego/Comportamientos/ZonaSeleccionPaso.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/LinExtru.h"

#include <cmath>

namespace {
// A selection zone no setter changes.
constexpr uint32_t kZonaFija = 0x8;
} // namespace

bool PonZonaLinExtru(Bicho* b, float altura, float derecha, float izquierda, float dz, float atras, uint32_t angulo,
                     uint8_t ocultar) {
    if (!b || (b->flagsZona & kZonaFija)) return false;
    // Created first: destroying the old zone earlier would leave the entity without one when
    // creation fails.
    auto* z = static_cast<LinExtru*>(RegistroVolumenes::Create("LinExtru"));
    if (!z) return false;
    z->Init(altura, derecha, izquierda, dz, atras, angulo, ocultar);
    if (b->zonaSeleccion) RegistroVolumenes::Destruye(b->zonaSeleccion);
    b->zonaSeleccion = z;
    // Has to follow the assignment, since it takes no zone and works on the entity's own.
    b->UpdateZonaSeleccion();
    return true;
}

float DistanciaConSigno(const float a[2], const float b[2], const float p[2]) {
    const double dx = double(b[0]) - a[0], dy = double(b[1]) - a[1];
    const double qx = double(p[0]) - a[0], qy = double(p[1]) - a[1];
    const double l2 = dx * dx + dy * dy;
    const double cruz = dx * qy - dy * qx;
    // Equal ends give -1, which avoids the division by zero and takes the nearer-end branch.
    const double t = l2 > 0 ? (qx * dx + qy * dy) / l2 : -1;
    double d;
    if (t >= 0 && t <= 1) {
        d = std::fabs(cruz) / std::sqrt(l2);
    } else {
        const double ex = double(p[0]) - b[0], ey = double(p[1]) - b[1];
        d = std::sqrt(std::fmin(qx * qx + qy * qy, ex * ex + ey * ey));
    }
    // With a (0,0), b (10,0) and p (4,3), cruz is 30 and the result 3; p (13,4) lies past b and
    // gives 5. A point in line with the segment but beyond its ends gives a negative distance.
    return float(cruz > 0 ? d : -d);
}
