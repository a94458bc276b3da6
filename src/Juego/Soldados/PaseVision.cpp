// The enemy soldiers' vision pass.
#include "Juego/Soldados/PaseVision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/ComporAlemanScript.h"

namespace {

constexpr uint32_t kMuerto = 0x1;
constexpr uint32_t kIncapacitado = 0x800000;

} // namespace

bool PaseVision::IsDespierto(const Bicho* b) {
    if (!b || (b->flagsEstado & (kMuerto | kIncapacitado))) return false;
    if (const auto* s = dynamic_cast<const ComporAlemanScript*>(b->compor))
        return s->GetSentidos() && s->GetSentidos()->percibe;
    return true;
}

void PaseVision::Actualiza(ListaDiferida<Bicho*>& alemanes) {
    vistas = 0;
    alemanes.recorridos++;
    for (IteradorLista<Bicho*> it(alemanes.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (!b->vista || !b->vista->IsActiva() || !IsDespierto(b)) continue;
        b->vista->CalculaConoActual();
        vistas++;
    }
    alemanes.recorridos--;
}

void ActualizaVistasAlemanes(PaseVision* pase, ListaDiferida<Bicho*>& alemanes) {
    if (pase) pase->Actualiza(alemanes);
}
