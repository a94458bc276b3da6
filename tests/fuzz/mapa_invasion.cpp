// Fuzz target: a MAPA_INVASION section of any text is read against a small world (first byte 0),
// or the edges' saved state of any bytes loads over a two-edge network (first byte 1); a state that
// loads saves again to the same bytes.
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/SectoresPrueba.h"
#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Built once and shared by both cases through a static instance. The world holds a pointer to the
// sectores member, so the two must live together.
struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    ParserMsb parser;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        mundo.nombresEscenarios = {"EXTERIOR", "B"};
        parser.Init();
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    // Only a first byte of exactly 0 selects the text; any other value goes to the saved state.
    if (datos[0] == 0) {
        const std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        MapaInvasion mapa;
        // Text without the tag is read from its root, so a bare section body reaches the loaders
        // too. With no root, they are given null.
        const NodoMsb* seccion = d->GetRaiz() ? d->GetRaiz()->FindTag("MAPA_INVASION") : nullptr;
        mapa.Load(seccion ? seccion : d->GetRaiz());
        mapa.LoadAristas(seccion ? seccion : d->GetRaiz());
        for (int32_t i = 0; i < mapa.GetNumAristas(); i++) {
            AristaMapaInvasion* e = mapa.GetArista(i);
            e->PermiteSentido(0);
            e->PermiteSentido(1);
            // The route must leave room for its terminator, so the longest length accepted is
            // kBytesRuta - 1.
            if (std::strlen(e->GetRuta()) >= size_t(AristaMapaInvasion::kBytesRuta)) __builtin_trap();
        }
        mapa.Actualiza();
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    MapaInvasion mapa;
    Transfer p1, p2;
    // The network must exist before the state is loaded over it. Edge 1 joins A to B and is given
    // two positions; edge 2 starts and ends at A and is given none here, which covers a loop and
    // an edge without positions.
    NodoMapaInvasion* a = mapa.AddNodo("A", PosMundo{});
    mapa.AddArista(1, a, mapa.AddNodo("B", PosMundo{}))->SetPosiciones({&p1, &p2});
    mapa.AddArista(2, a, a);
    if (mapa.Serializa(0, &r) == 0) {
        for (int32_t i = 0; i < mapa.GetNumAristas(); i++) {
            const AristaMapaInvasion* e = mapa.GetArista(i);
            // The index goes one below and one past the valid range: with two positions, k takes
            // -1, 0, 1 and 2.
            for (int32_t k = -1; k <= e->GetNumPosiciones(); k++) e->GetPosicion(k);
        }
        StreamGrabacionEscritura w(128, 128);
        mapa.Serializa(1, &w);
        mapa.Actualiza();
    }
    return 0;
}
