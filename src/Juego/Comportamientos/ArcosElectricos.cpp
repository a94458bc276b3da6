// Electric arcs: building them along a line and their flicker.
#include "Juego/Comportamientos/ArcosElectricos.h"

#include "Juego/Animacion/EmisorParticulas.h"
#include "Juego/Bichos/Bicho.h"
#include "utils/Aleatorio.h"

#include <cmath>

namespace {
constexpr int32_t kTipoArco = 6;
} // namespace

ArcosElectricos::ArcosElectricos() = default;
ArcosElectricos::~ArcosElectricos() = default;

float ArcosElectricos::Uniforme(Aleatorio& aleatorio) { return float(aleatorio.Next()) / float(aleatorio.GetMax()); }

void ArcosElectricos::Libera() {
    emisor.reset();
    lista.clear();
}

bool ArcosElectricos::IsAcabado() const { return !emisor || emisor->IsAcabado(); }

void ArcosElectricos::Crea(const Bicho* dueno, const float a[3], const float b[3], Aleatorio& aleatorio) {
    Libera();
    if (!dueno) return;
    // The name fixes the sequence, so an entity gets the same arcs each time. Adding or reordering
    // draws below changes them.
    aleatorio.SetSemillaNombre(dueno->GetNombreToken());
    auto e = std::make_unique<EmisorParticulas>();
    const float pos[3] = {dueno->pos[0], dueno->pos[1], dueno->pos[2]};
    // A nonzero result is a failure; the emitter is dropped and the list stays empty after Libera.
    if (e->Init(dueno->escenario, pos, dueno->angulo, kNumArcos, 30.0f, kAltura, false)) return;
    // For draws from 0 up, the remainder is 0 to 175, so the dark period is 75 to 250 ticks, one
    // value shared by all five arcs.
    const int32_t apagado = aleatorio.Next() % 176 + 75;
    const float d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // Horizontal and perpendicular to the line. A line without horizontal length gives zero, and
    // its arcs then point straight up.
    const float normal[2] = {l > 0 ? -d[1] / l : 0.0f, l > 0 ? d[0] / l : 0.0f};
    for (int32_t i = 0; i < kNumArcos; i++) {
        // Starts lie at 0, 0.2, 0.4, 0.6 and 0.8 of the line, so none sits on b.
        const float f = 0.2f * float(i);
        const float inicio[3] = {a[0] + f * d[0], a[1] + f * d[1], a[2] + f * d[2]};
        const float w = Uniforme(aleatorio) * 10 - 5;
        const float alto = 4 + Uniforme(aleatorio) * 86;
        float v[3] = {w * normal[0], w * normal[1], alto};
        const float lv = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        // The direction leans up to 5 sideways and 4 to 90 upwards, then is scaled to a length of
        // 3.5.
        const float vel[3] = {lv > 0 ? v[0] / lv * 3.5f : 0, lv > 0 ? v[1] / lv * 3.5f : 0,
                              lv > 0 ? v[2] / lv * 3.5f : 0};
        e->SetParticula(uint32_t(i), kTipoArco, inicio, vel, 0, -1);
        e->ApagaParticula(uint32_t(i));
        // All start dark. With a period of 100 the first waits are 100, 102, 104, 106 and 108
        // ticks, and equal periods keep that spacing afterwards.
        lista.push_back(Arco{0, kTicksArco, apagado, i, apagado + 2 * i});
    }
    emisor = std::move(e);
}

void ArcosElectricos::Avanza(Aleatorio& aleatorio, float zBase) {
    if (!emisor) return;
    for (Arco& a : lista) {
        if (a.contador > 0) a.contador--;
        if (a.contador > 0) continue;
        if (a.encendido) {
            emisor->ApagaParticula(uint32_t(a.particula));
            a.contador = a.ticksOff;
            // Moved just after being put out, so the jump in height happens while the arc is dark;
            // x and y stay.
            if (ParticulaEmisor* p = emisor->GetParticula(uint32_t(a.particula)))
                emisor->SetPosParticula(uint32_t(a.particula), p->pos[0], p->pos[1],
                                        zBase + float(aleatorio.GetRango(4, 90)));
        } else {
            emisor->ReanudaParticula(uint32_t(a.particula));
            a.contador = a.ticksOn;
        }
        a.encendido = a.encendido ? 0 : 1;
    }
    emisor->Update();
}
