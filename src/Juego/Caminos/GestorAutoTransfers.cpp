// Reading and lookup of the automatic transfers.
#include "Juego/Caminos/GestorAutoTransfers.h"

#include "Juego/Caminos/BuscadorCaminos.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mision/GestorActivaciones.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"

#include <cctype>
#include <cmath>
#include <cstring>

// 90 gives 0x40000000 and -90 gives 0xC0000000; 360 wraps round to 0.
uint32_t GradosAAnguloBinario(float grados) {
    const double v = double(grados) * 11930464.711111112;
    // Converting a double outside the 64-bit range is undefined, so the limit lies just below
    // 2^63. The negated test also sends NaN to 0.
    if (!(std::fabs(v) < 9.2e18)) return 0;
    return uint32_t(uint64_t(int64_t(v)));
}

namespace {

// The lookup with the height comes first; only when it finds nothing is the point looked up by x
// and y alone.
PoligonoSuelo* PoligonoEn(const Sector* s, const float p[3]) {
    if (!s) return nullptr;
    if (PoligonoSuelo* q = s->FindPoligonoZ(p[0], p[1], p[2])) return q;
    return s->FindPoligono(p[0], p[1]);
}

} // namespace

int GestorAutoTransfers::Load(const NodoMsb* lista, Mundo* mundo) {
    Vacia();
    // Vacia has emptied the links of the world loaded before, which may be another one. It also
    // clears mundoEnlaces, so the new world is noted after it.
    if (mundo) mundo->enlacesTransfer.Vacia();
    mundoEnlaces = mundo;
    // Without a list or a world the count is 0, which is why the loop can use both unchecked.
    const int32_t n = lista && mundo ? lista->GetNumElementos() : 0;
    GestorActivaciones* activaciones = mundo && mundo->gestoresMapa ? mundo->gestoresMapa->activaciones.get() : nullptr;
    for (int32_t i = 0; i < n; i++) {
        const NodoMsb* e = lista->GetElemento(i);
        if (!e) continue;
        char esc[64];
        e->GetCadenaTag("ESC", esc, int32_t(sizeof(esc)), "");
        if (!esc[0]) continue;
        // Two digits at most: a scenario index. A short name that is not a number stays a name
        // rather than reading as scenario 0.
        const size_t largo = std::strlen(esc);
        // "7" and "12" are indices, while "A1" and "123" are names. The cast is needed because
        // isdigit is undefined for negative char values.
        const bool porIndice = largo <= 2 && std::isdigit(static_cast<unsigned char>(esc[0])) &&
                               (largo == 1 || std::isdigit(static_cast<unsigned char>(esc[1])));
        Sector* sectorOrigen = nullptr;
        if (porIndice) {
            const int32_t indice = e->GetIntTag("ESC", -1);
            if (indice >= 0) sectorOrigen = mundo->GetSector(uint32_t(indice));
        } else {
            // The scenario's name; a sector's own name as well.
            const int32_t indice = mundo->FindIndiceEscenario(esc);
            sectorOrigen = indice >= 0 ? mundo->GetSector(uint32_t(indice)) : mundo->FindSector(esc);
        }
        if (!sectorOrigen) continue;
        AutoTransfer t;
        float pos[3];
        e->GetVector3Tag("POS", pos[0], pos[1], pos[2], 0, 0, 0);
        t.origen = PoligonoEn(sectorOrigen, pos);
        if (!t.origen) continue;
        if (porIndice) {
            // The destination is read in the same form as the source: a number when ESC was an
            // index, otherwise a scenario name.
            t.escenario = e->GetIntTag("ESCDEST", -1);
        } else {
            char dest[64];
            e->GetCadenaTag("ESCDEST", dest, int32_t(sizeof(dest)), "");
            t.escenario = dest[0] ? mundo->FindIndiceEscenario(dest) : -1;
        }
        Sector* sectorDestino = t.escenario >= 0 ? mundo->GetSector(uint32_t(t.escenario)) : nullptr;
        if (!sectorDestino) continue;
        e->GetVector3Tag("POSDEST", t.pos[0], t.pos[1], t.pos[2], 0, 0, 0);
        t.destino = PoligonoEn(sectorDestino, t.pos);
        t.anguloDestino = GradosAAnguloBinario(e->GetFloatTag("ANGDEST", 0.0f));
        // The factor is 180/2^31, the inverse of the conversion above. An entry without ANGORIG
        // thus takes the arrival angle, so an ANGDEST of -90 offers 270 as the default.
        const float gradosDestino = float(double(t.anguloDestino) * 8.381903e-8);
        t.anguloOrigen = GradosAAnguloBinario(e->GetFloatTag("ANGORIG", gradosDestino));
        if (!t.destino) continue;
        // By default a transfer serves pedestrians and not vehicles. An entry that turns both off
        // is still stored, but marks no polygon.
        if (e->GetBoolTag("AUTOTRANSFER_PEATONES", true)) t.flags |= AutoTransfer::kPeatones;
        if (e->GetBoolTag("AUTOTRANSFER_VEHICULOS", false)) t.flags |= AutoTransfer::kVehiculos;
        transfers.push_back(t);
        uint32_t marca = 0;
        if (t.flags & AutoTransfer::kPeatones) marca |= kFlagPoligono;
        if (t.flags & AutoTransfer::kVehiculos) marca |= kFlagPoligonoVehiculos;
        // A pedestrians' transfer is also the world's transfer link of its source polygon.
        if ((t.flags & AutoTransfer::kPeatones) && mundo) {
            EnlaceTransfer enlace;
            for (int k = 0; k < 3; k++) enlace.pos[k] = t.pos[k];
            enlace.poligono = t.destino;
            enlace.angulo = t.anguloDestino;
            mundo->enlacesTransfer.Add(t.origen, enlace);
        }
        if (marca) {
            if (activaciones) {
                activaciones->SetFlags(t.origen, marca);
            } else {
                // With no activation manager the bits are added to the polygon's other flags here,
                // and the path counters are reset in the same step.
                t.origen->flags |= marca;
                ResetContadoresCaminos();
            }
        }
    }
    cargado = 1;
    return 0;
}

// The pointer leads into the vector, so it must not be kept across Load or Vacia.
const AutoTransfer* GestorAutoTransfers::FindAutoTransfer(const PoligonoSuelo* p) const {
    if (!p) return nullptr;
    for (const AutoTransfer& t : transfers)
        if (t.origen == p) return &t;
    return nullptr;
}

void GestorAutoTransfers::Vacia() {
    // The world noted by Load must still exist at this point. Once the pointer is cleared, a
    // second call no longer touches any world.
    if (mundoEnlaces) mundoEnlaces->enlacesTransfer.Vacia();
    mundoEnlaces = nullptr;
    transfers.clear();
    cargado = 0;
}
