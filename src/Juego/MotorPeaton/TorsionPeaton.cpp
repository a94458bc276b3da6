// The body torsion of the walrus and the crocodile: seven joints bend as the body turns.
#include "Juego/Bichos/Bicho.h"
#include "Juego/MotorPeaton/MotorPeaton.h"
#include "utils/NodoMsb.h"

#include <cmath>
#include <cstring>
#include <string>

namespace {

constexpr float kGradoRad = 0.017453292f;
constexpr double kPiTorsion = 3.14159265358979323846;
// Blocks of a set: target, current, step per tick, maximum, rate for the maximum.
enum { kObjetivo, kActual, kPaso, kMaximo, kVelMaximo };

const char* const kArticulaciones[7] = {"RAIZ", "PECHO", "CUELLO", "COLA1", "COLA2", "COLA3", "COLA4"};

} // namespace

// Returns 0 once the type is recognised and its three tuning blocks are filled. A null node or
// another TIPO returns 1 and leaves tipoTorsion and the table as they were.
int MotorPeaton::LeeTorsion(NodoMsb* nodo) {
    char tipo[128] = {};
    if (nodo) nodo->GetCadenaTag("TIPO", tipo, int32_t(sizeof tipo), "");
    if (std::strcmp(tipo, "MORSA") == 0)
        tipoTorsion = 1;
    else if (std::strcmp(tipo, "COCODRILO") == 0)
        tipoTorsion = 2;
    else
        return 1;
    // Each type owns five consecutive rows of torsion: type 1 uses rows 0 to 4, type 2 rows 5 to
    // 9.
    float(*set)[7] = torsion + (tipoTorsion - 1) * 5;
    for (int j = 0; j < 7; j++) {
        const struct {
            const char* prefijo;
            int bloque;
        } claves[] = {{"ACEL_TORSION_", kPaso}, {"MAX_TORSION_", kMaximo}, {"MAX_VEL_ANG_TORSION_", kVelMaximo}};
        for (const auto& c : claves) {
            const std::string clave = std::string(c.prefijo) + kArticulaciones[j];
            set[c.bloque][j] = float(double(nodo->GetFloatTag(clave.c_str(), 0)) * kPiTorsion / 180.0);
        }
    }
    return 0;
}

void MotorPeaton::PasoTorsion() {
    if (tipoTorsion != 1 && tipoTorsion != 2) return;
    if (estadoBicho != 1 && estadoBicho != 5 && estadoBicho != 6) return;
    float(*set)[7] = torsion + (tipoTorsion - 1) * 5;
    // The signed cast makes the upper half of the range a negative rate: 0x10000000 gives about
    // 0.39 rad, 0xF0000000 about -0.39.
    const float w = float(double(int32_t(giroActual)) * (2.0 * kPiTorsion / 4294967296.0));
    for (int j = 0; j < 7; j++) {
        // Joint 0 is skipped because its target is the pitch that ApuntaTorsion stores.
        if (j > 0) {
            const float maximo = set[kMaximo][j], tope = set[kVelMaximo][j];
            float objetivo;
            // A rate of 0 saturates at once, and never divides by it.
            if (std::fabs(w) > tope || tope == 0)
                objetivo = w == 0 ? 0.0f : std::copysign(maximo, w);
            else
                objetivo = w * maximo / tope;
            // The two joints after the root bend against the other four.
            set[kObjetivo][j] = (j == 1 || j == 2) ? -objetivo : objetivo;
        }
        float& actual = set[kActual][j];
        const float dif = set[kObjetivo][j] - actual;
        // With a step of 0.05 rad, a gap of 0.12 shrinks to 0.07 and 0.02, then by one degree to
        // about 0.0025, and then snaps to the target. A step of 0 moves one degree a tick.
        if (std::fabs(dif) > set[kPaso][j] && set[kPaso][j] > 0)
            actual += std::copysign(set[kPaso][j], dif);
        else if (std::fabs(dif) > kGradoRad)
            actual += std::copysign(kGradoRad, dif);
        else
            actual = set[kObjetivo][j];
    }
    if (!dueno) return;
    const float* a = set[kActual];
    dueno->SetArticulacion12(a[0]);
    if (tipoTorsion == 1)
        dueno->SetArticulacion14(a[1], a[2], a[3], a[4], a[5], a[6]);
    else
        dueno->SetArticulacion15(a[1], a[2], a[3], a[4], a[5], a[6]);
}

void MotorPeaton::ApuntaTorsion(const float* punto) {
    if ((tipoTorsion != 1 && tipoTorsion != 2) || !punto || !dueno) return;
    const float dx = punto[0] - dueno->pos[0], dy = punto[1] - dueno->pos[1];
    const float h = std::sqrt(dx * dx + dy * dy);
    // Straight above or below: the pitch of a vertical line, never a division by zero.
    const float dz = punto[2] - dueno->pos[2];
    // Only the root's target is written; PasoTorsion eases the joint toward it. A point 3 away and
    // 3 higher gives a pitch of 45 degrees.
    torsion[(tipoTorsion - 1) * 5 + kObjetivo][0] =
        h > 0 ? std::atan2(dz / h, 1.0f) : std::copysign(float(kPiTorsion / 2), dz);
}
