// The throwing actions.
#include "Pantalla/AccionesInterfaz/AccionesLanzar.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comando/EstadoInterfazUnidad.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Interacciones/PredicadosInteraccion.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Ordenes/Orden.h"
#include "Pantalla/AccionesInterfaz/AccionesAndar.h"
#include "Pantalla/AccionesInterfaz/AccionesEscalas.h"

namespace {

enum : int32_t {
    V_LANZA_MOLOTOV_LANZ = 219,
    V_LANZA_MOLOTOV_POR_TRANSFER_LANZ = 220,
    V_LANZARCOMIDAPERRO_LANZ = 226,
    V_LANZARTABACO_LANZ = 234,
};

// A floor a dog cannot reach.
constexpr uint32_t kSueloVedadoPerroLanz = 0x20000;

// The fields run item, walkable floor required, only the window counts, ground interaction, window
// interaction. Tobacco is the one rule set that looks at the window alone: an owner on another
// passage but at no window is judged as throwing from the ground.
constexpr ReglasLanzamiento kReglasTabaco{TPB_TABACO, true, true, 67, 68};
constexpr ReglasLanzamiento kReglasComidaPerro{TPB_COMIDA_PERRO, true, false, 67, 68};
// With both flags false the molotov may land on floor that is not walkable, and a passage in use
// that is not the owner's window blocks the throw at a point.
constexpr ReglasLanzamiento kReglasMolotov{TPB_MOLOTOV, false, false, 57, 58};

int32_t ColumnaLanz(const Bicho* b) { return GetColumnaComando(GetIndiceComando(b)); }

// The rule sets hold only 57 and 67 for the ground, so whatever is not 57 runs 67. A rule with
// another number needs its own branch here.
bool TestInteraccionSueloLanz(int32_t n, Bicho* dueno, const float p[3]) {
    const int32_t c = ColumnaLanz(dueno);
    return n == 57 ? TestInteraccion57(dueno, p, c, 0, 1.0f) : TestInteraccion67(dueno, p, c, 0, 1.0f);
}

// Same choice between 58 and 68, with the sector beyond the window as an extra argument; the
// caller has already matched it to the pointed floor.
bool TestInteraccionVentanaLanz(int32_t n, Bicho* dueno, const float p[3], int32_t sector) {
    const int32_t c = ColumnaLanz(dueno);
    return n == 58 ? TestInteraccion58(dueno, p, sector, c, 0, 1.0f) : TestInteraccion68(dueno, p, sector, c, 0, 1.0f);
}

// Fixed parameter layout of a throw at a point: x, y and z at offsets 0, 4 and 8, the floor
// polygon at 12.
void PuntoLanz(Orden& o, const InfoPuntero& info) {
    o.SetFloat(0, info.mundo[0]);
    o.SetFloat(4, info.mundo[1]);
    o.SetFloat(8, info.mundo[2]);
    o.SetRef(12, info.poligono);
}

} // namespace

bool TestLanzamientoPunto(const InfoPuntero* info, Bicho* dueno, const ReglasLanzamiento& r) {
    if (!info || !info->poligono || !dueno || !dueno->contenido || !dueno->contenido->HasTipo(r.tipoObjeto))
        return false;
    if (r.exigeTransitable && !info->poligono->IsTransitable()) return false;
    if (!dueno->interfaz) return false;
    // From here the polygon and the owner are known to exist, so the sector comparisons below need
    // no further null checks.
    const int32_t sector = GetEscenarioPoligono(info->poligono);
    const Bicho* enUso = r.soloVentana ? dueno->ventana : dueno->GetAccesoEnUso();
    if (enUso) {
        // Only a window looks onto a sector.
        if (enUso->tipo != TPB_VENTANA || enUso != dueno->ventana) return false;
        // At a window the owner's own sector no longer counts: an owner in sector 1 whose window
        // gives 3 can reach floor of 3 and not floor of 1.
        const int32_t destino = dueno->GetValorVentana();
        if (sector != destino) return false;
        // With a batch mode set the interaction test is skipped, so the answer then rests on the
        // item, the floor and the sector alone.
        return AccionInterfaz::GetModoLote() != 0 ||
               TestInteraccionVentanaLanz(r.interaccionVentana, dueno, info->mundo, destino);
    }
    if (sector != dueno->escenario) return false;
    return AccionInterfaz::GetModoLote() != 0 || TestInteraccionSueloLanz(r.interaccionSuelo, dueno, info->mundo);
}

// Tobacco.

int32_t AILanzarTabaco::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    // The order of the two tests matters: the first refuses a null polygon, which the second
    // dereferences.
    const bool si = TestLanzamientoPunto(&info, dueno, kReglasTabaco) && info.poligono->tipoSuelo != 2;
    return IndiceCursor(si ? "LanzarTabaco" : "NLanzarTabaco");
}

void AILanzarTabaco::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (m.GetCodigo() != MensajeRaton::kIzquierdoPulsado || !m.info) return;
    // The click asks the cursor again instead of repeating its rules, so a condition added to
    // GetCursor also governs the order.
    if (GetCursor(*m.info, dueno) != IndiceCursor("LanzarTabaco")) return;
    Orden o;
    o.tipo = V_LANZARTABACO_LANZ;
    PuntoLanz(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

// Dog food.

int32_t AIComidaPerro::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const bool si = TestLanzamientoPunto(&info, dueno, kReglasComidaPerro) && !info.poligono->IsAguaProfunda() &&
                    !(info.poligono->flags & kSueloVedadoPerroLanz);
    return IndiceCursor(si ? "ComidaPerro" : "NComidaPerro");
}

void AIComidaPerro::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    if (m.GetCodigo() != MensajeRaton::kIzquierdoPulsado || !m.info) return;
    if (GetCursor(*m.info, dueno) != IndiceCursor("ComidaPerro")) return;
    Orden o;
    o.tipo = V_LANZARCOMIDAPERRO_LANZ;
    PuntoLanz(o, *m.info);
    EnviaOrdenAPanel(o, 0);
}

// The molotov.

bool AILanzarMolotov::IsAplicable(const Bicho* e, const Bicho*) const {
    if (!e || !e->datosTipo) return false;
    switch (e->tipo) {
        case TPB_VENTANA:
        case TPB_ESCALA:
        case TPB_ACCESOESCALA: return true;
        case TPB_PUERTA: {
            // A door whose type data is not of the door class gives null in the cast and is
            // refused, like one locked by the map.
            const auto* d = dynamic_cast<const DatosPuerta*>(e->datosTipo);
            return d && !d->cerradaMapa;
        }
        default: return false;
    }
}

bool AILanzarMolotov::TestTransfer(const Bicho* paso, Bicho* dueno) {
    if (!paso || !dueno) return false;
    if (paso->tipo != TPB_VENTANA && paso->tipo != TPB_PUERTA && paso->tipo != TPB_ESCALA &&
        paso->tipo != TPB_ACCESOESCALA)
        return false;
    Bicho::PosPaso p;
    if (!Bicho::GetDatosPaso(paso, p) || !p.punto.poligono) return false;
    // The test aims at the position of the passage itself, not at the point under the pointer.
    return AccionInterfaz::GetModoLote() != 0 || TestInteraccion69(dueno, paso->pos, ColumnaLanz(dueno), 0, 1.0f);
}

int32_t AILanzarMolotov::GetCursor(const InfoPuntero& info, Bicho* dueno) {
    const bool lleva = dueno && dueno->contenido && dueno->contenido->HasTipo(TPB_MOLOTOV);
    // An entity under the pointer hides the floor: if it cannot be thrown through, the cursor
    // refuses even where the point beneath would be accepted.
    if (info.bicho) {
        const bool si = lleva && IsAplicable(info.bicho, dueno) && TestTransfer(info.bicho, dueno);
        return IndiceCursor(si ? "TMolotov" : "NMolotov");
    }
    return IndiceCursor(TestLanzamientoPunto(&info, dueno, kReglasMolotov) ? "Molotov" : "NMolotov");
}

void AILanzarMolotov::OnRaton(const MensajeRaton& m, Bicho* dueno) {
    const uint32_t c = m.GetCodigo();
    Orden o;
    if (c == MensajeRaton::kDerechoSoltado) {
        if (IsMoviendose(dueno)) o.tipo = V_DEJA_DE_IR;
    } else if ((c == MensajeRaton::kIzquierdoPulsado || c == MensajeRaton::kIzquierdoDoble) && m.info) {
        // The modifier is 1 for a double click and 0 for a press; both throw kinds share it.
        o.valor = c == MensajeRaton::kIzquierdoDoble ? 1 : 0;
        const int32_t cursor = GetCursor(*m.info, dueno);
        if (cursor == IndiceCursor("Molotov")) {
            o.tipo = V_LANZA_MOLOTOV_LANZ;
            PuntoLanz(o, *m.info);
        } else if (cursor == IndiceCursor("TMolotov")) {
            o.tipo = V_LANZA_MOLOTOV_POR_TRANSFER_LANZ;
            // A throw through a passage carries only the passage, at offset 0, where the other
            // order keeps its x.
            o.SetRef(0, m.info->bicho);
        }
    }
    EnviaOrdenAPanel(o, 0);
}
