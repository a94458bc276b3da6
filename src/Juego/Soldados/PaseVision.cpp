// The enemy soldiers' vision pass.
#include "Juego/Soldados/PaseVision.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Soldados/ComporAlemanScript.h"

namespace {

// Refreshes vision cones and draws sight lines in a single walk over the soldier list, so each
// soldier's lines come straight after his own cone. The line step applies its own filter, separate
// from the awake test that guards the cone.
constexpr uint32_t kMuerto = 0x1;
constexpr uint32_t kIncapacitado = 0x800000;

} // namespace

bool PaseVision::IsDespierto(const Bicho* b) {
    if (!b || (b->flagsEstado & (kMuerto | kIncapacitado))) return false;
    // With any other behaviour, or none, the state flags alone decide; a soldier of this class
    // without senses counts as not awake.
    if (const auto* s = dynamic_cast<const ComporAlemanScript*>(b->compor))
        return s->GetSentidos() && s->GetSentidos()->percibe;
    return true;
}

void PaseVision::Actualiza(ListaDiferida<Bicho*>& alemanes, ListaLineasVision* lineas) {
    vistas = 0;
    if (lineas) lineas->EmpiezaPase();
    // Raised for the whole walk and lowered after it, so an early return from the loop would leave
    // it raised.
    alemanes.recorridos++;
    for (IteradorLista<Bicho*> it(alemanes.miembros); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get();
        if (b->vista && b->vista->IsActiva() && IsDespierto(b)) {
            b->vista->CalculaConoActual();
            vistas++;
        }
        if (lineas) Lineas(b, *lineas);
    }
    alemanes.recorridos--;
}

void PaseVision::Lineas(Bicho* b, ListaLineasVision& lineas) {
    const Vista* v = b->vista;
    if ((b->flagsEstado & kMuerto) || b->bandoOriginal != BANDO_ALEMAN || !v || !v->IsActiva() || v->tipo != 1) return;
    if (v->percibidos.empty() && v->dummiesPercibidos.empty()) return;
    OrigenVista o;
    v->GetOrigen(o);
    // This first origin serves only to reject watchers in off-screen sectors before the cone is
    // computed.
    const Sector* s = o.poligono ? o.poligono->GetSector() : nullptr;
    if (!s || !lineas.IsEnPantalla(s->GetIndice())) return;
    b->vista->CalculaConoActual();
    // Read again so the lines start from the origin as it stands after the cone calculation.
    v->GetOrigen(o);
    uint8_t c[3];
    for (const EntradaPercibida& e : v->percibidos) {
        const Bicho* visto = e.GetBicho();
        if (!visto) continue;
        v->GetFlagsDeBicho(visto, c);
        // Either side is enough: an ally by origin still counts when his current side differs.
        const bool aliado = visto->bandoOriginal == BANDO_ALIADO || visto->bando == BANDO_ALIADO;
        if ((c[0] || c[1] || c[2]) && aliado) lineas.CreaLineaBicho(visto, o, c[0], c[1], c[2]);
    }
    for (const EntradaPercibida& e : v->dummiesPercibidos) {
        Dummy* d = e.GetDummy();
        if (!d || !d->bicho) continue;
        // The colour comes from the character behind the dummy, but the line ends at the dummy's
        // own point, with no side check.
        v->GetFlagsDeBicho(d->bicho, c);
        if (c[0] || c[1] || c[2]) lineas.CreaLineaPunto(d->GetPuntoManejo(), o, c[0], c[1], c[2]);
    }
}

void ActualizaVistasAlemanes(PaseVision* pase, ListaDiferida<Bicho*>& alemanes, ListaLineasVision* lineas) {
    if (pase) pase->Actualiza(alemanes, lineas);
}
