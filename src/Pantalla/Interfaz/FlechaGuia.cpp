// The guide arrow's place along a path and its animation.
#include "Pantalla/Interfaz/FlechaGuia.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Caminos/NodoCamino.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdint>

namespace {

// Binary angle units per radian (2^31 / pi in single precision) and half a turn.
constexpr double kRadianesFlecha = 683565256.5544953;
constexpr uint32_t kMediaVueltaFlecha = 0x80000000u;

void CopiaPuntoFlecha(float d[3], const float o[3]) { d[0] = o[0], d[1] = o[1], d[2] = o[2]; }

int32_t SectorDePoligonoFlecha(const PoligonoSuelo* p) {
    return p && p->GetSector() ? p->GetSector()->GetIndice() : -1;
}

const AutoTransfer* AutoTransferFlecha(const PoligonoSuelo* p) {
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    return g && p ? g->FindAutoTransfer(p) : nullptr;
}

bool EsTramoFlecha(int32_t tipo) { return tipo == NODO_POLIGONO || tipo == NODO_ENCARAMARSE || tipo == NODO_SALTO; }

// The place leg d gives; no polygon when it gives none.
LugarFlecha LugarDePaso(const std::vector<PasoFlecha>& pasos, size_t d, BuscaPoligonoPunto busca) {
    const PasoFlecha& p = pasos[d];
    LugarFlecha r;
    auto libre = [&](const float punto[3], const void* poligono, uint32_t angulo) {
        const PuntoLibre l = BuscaPuntoLibre(punto[0], punto[1], punto[2], poligono, angulo, busca, poligono);
        r.pos[0] = l.x, r.pos[1] = l.y, r.pos[2] = l.z;
        r.poligono = l.poligono;
        r.angulo = l.angulo;
    };
    switch (p.tipo) {
        case PasoFlecha::kTramo:
            if (d >= 2) {
                libre(pasos[d - 1].punto, pasos[d - 1].poligono, AnguloFlecha(pasos[d - 2].punto, pasos[d - 1].punto));
            } else if (d == 1) {
                CopiaPuntoFlecha(r.pos, pasos[0].punto);
                r.poligono = pasos[0].poligono;
                r.angulo = pasos[0].anguloTransfer;
            }
            break;
        case PasoFlecha::kPaso:
        case PasoFlecha::kAutoTransfer:
        case PasoFlecha::kObjeto: libre(p.posObjeto, p.poligonoObjeto, p.anguloObjeto + kMediaVueltaFlecha); break;
        default: break;
    }
    return r;
}

} // namespace

uint32_t AnguloFlecha(const float desde[3], const float hasta[3]) {
    const double rad = std::atan2(double(hasta[1]) - desde[1], double(hasta[0]) - desde[0]);
    // Half a turn either way is 2^31: through 64 bits, then wrapped.
    return uint32_t(int64_t(rad * kRadianesFlecha));
}

LugarFlecha PuntoSalidaCamino(const std::vector<PasoFlecha>& pasos, BuscaPoligonoPunto busca) {
    for (size_t inicio = 0; inicio < pasos.size(); inicio++) {
        // A later leg back in the scenario after one outside it: the path left and came back.
        size_t d = inicio;
        bool fuera = false;
        for (size_t k = inicio + 1; k < pasos.size(); k++) {
            if (pasos[k].sector != pasos[d].sector)
                fuera = true;
            else if (fuera)
                d = k;
        }
        const LugarFlecha l = LugarDePaso(pasos, d, busca);
        if (l.poligono) return l;
        inicio = d;
    }
    return {};
}

const void* BuscaSueloFlecha(const void* poligono, float x, float y, float z) {
    const auto* p = static_cast<const PoligonoSuelo*>(poligono);
    return p && p->GetSector() ? p->GetSector()->FindPoligonoZ(x, y, z) : nullptr;
}

void PasosDeCamino(const ResultadoCamino& r, std::vector<PasoFlecha>& pasos) {
    pasos.clear();
    const uint32_t n = r.GetNumNodos();
    if (n == 0) {
        // A straight line: one walked leg to the end.
        PasoFlecha p;
        p.tipo = PasoFlecha::kTramo;
        CopiaPuntoFlecha(p.punto, r.fin);
        p.poligono = r.poligonoFin;
        p.sector = SectorDePoligonoFlecha(r.poligonoFin);
        pasos.push_back(p);
        return;
    }
    uint32_t e = 0;
    while (e < n) {
        const NodoCamino& nodo = r.nodos[e];
        PasoFlecha p;
        if (nodo.tipo == NODO_AUTOTRANSFER) {
            // The transfer leaving the previous polygon is a leg of its own, in the scenario it
            // leaves; the run it leads to follows. The transfer's one point is its arrival, so the
            // arrow is searched from there, in the arrival polygon's sector.
            const PoligonoSuelo* origen = e > 0 ? r.nodos[e - 1].objeto : r.poligonoInicio;
            if (const AutoTransfer* a = AutoTransferFlecha(origen)) {
                PasoFlecha t;
                t.tipo = PasoFlecha::kAutoTransfer;
                t.sector = pasos.empty() ? SectorDePoligonoFlecha(origen) : pasos.back().sector;
                CopiaPuntoFlecha(t.posObjeto, a->pos);
                CopiaPuntoFlecha(t.punto, a->pos);
                t.poligonoObjeto = t.poligono = a->destino;
                t.anguloObjeto = a->anguloOrigen;
                pasos.push_back(t);
            }
        }
        if (EsTramoFlecha(nodo.tipo) || nodo.tipo == NODO_AUTOTRANSFER) {
            // A run of floor polygons, from the polygon an automatic transfer reaches.
            uint32_t f = e + 1;
            while (f < n && EsTramoFlecha(r.nodos[f].tipo)) f++;
            const PoligonoSuelo* ultimo = r.nodos[f - 1].objeto;
            p.tipo = PasoFlecha::kTramo;
            p.poligono = f >= n && r.poligonoFin ? r.poligonoFin : ultimo;
            p.sector = SectorDePoligonoFlecha(static_cast<const PoligonoSuelo*>(p.poligono));
            const Bicho* puerta = f < n && r.nodos[f].tipo == NODO_TRANSFER && r.nodos[f].objeto
                                      ? r.nodos[f].objeto->puertaRegistrada
                                      : nullptr;
            if (f >= n)
                CopiaPuntoFlecha(p.punto, r.fin);
            else if (puerta)
                CopiaPuntoFlecha(p.punto, puerta->pos);
            else if (ultimo)
                p.punto[0] = ultimo->cx, p.punto[1] = ultimo->cy, p.punto[2] = ultimo->cz;
            if (const AutoTransfer* a = AutoTransferFlecha(ultimo)) p.anguloTransfer = a->anguloOrigen;
            pasos.push_back(p);
            e = f;
            continue;
        }
        // A passage: a door or window of a transfer, else the entity standing on the node's polygon.
        const Bicho* objeto = nullptr;
        if (nodo.tipo == NODO_TRANSFER) {
            p.tipo = PasoFlecha::kPaso;
            objeto = nodo.objeto ? nodo.objeto->puertaRegistrada : nullptr;
        } else {
            p.tipo = PasoFlecha::kObjeto;
            objeto = g_Mundo && nodo.objeto ? g_Mundo->FindBichoEnPoligono(nodo.objeto) : nullptr;
        }
        if (!objeto) p.tipo = PasoFlecha::kNinguno;
        p.sector = pasos.empty() ? SectorDePoligonoFlecha(nodo.objeto) : pasos.back().sector;
        if (objeto) {
            CopiaPuntoFlecha(p.posObjeto, objeto->pos);
            CopiaPuntoFlecha(p.punto, objeto->pos);
            p.poligonoObjeto = p.poligono = objeto->poligono;
            p.anguloObjeto = objeto->angulo;
        }
        pasos.push_back(p);
        e++;
    }
}

void FlechaGuia::Lanza(int32_t s, const float p[3], uint32_t a) {
    sector = s;
    CopiaPuntoFlecha(pos, p);
    angulo = a;
    // No shadow, a cylinder of 30 by 30, from the first frame.
    anim.Lanza("FLECHA.ABI", "BASE", sector, pos, angulo, 0, 30, 30, 0.0f);
}

int FlechaGuia::Serializa(int grabar, StreamGrabacion* s) {
    if (anim.AnimadorEscenario::Serializa(grabar, s)) return 1;
    s->SerializaInt32(grabar, sector);
    for (float& f : pos) s->SerializaFloat(grabar, f);
    s->SerializaUint32(grabar, angulo);
    if (s->HayError()) return 1;
    if (grabar) return 0;
    // The loaded active byte says nothing of an animation made here: it is made again.
    anim.activo = 0;
    if (!g_Mundo || sector < 0 || !g_Mundo->GetSector(uint32_t(sector)) || !std::isfinite(pos[0]) ||
        !std::isfinite(pos[1]) || !std::isfinite(pos[2])) {
        s->MarcaError("interface part: the guide arrow stands in no scenario");
        return 1;
    }
    Lanza(sector, pos, angulo);
    return 0;
}
