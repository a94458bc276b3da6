// Fuzz target: the disguise points, lost zones and sibling transfers of any text are read against a
// small world; every floor polygon is looked up among the lost zones, whose answers must name an
// entry holding it, and the disguise list keeps its points when turned.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/PuntosHuidaDisimulo.h"
#include "Juego/ObjetosMundo/TransfersHermanos.h"
#include "Juego/ObjetosMundo/ZonasPerdidas.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include "../comun/SectoresPrueba.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    ParserMsb parser;
    Bicho a, b;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        mundo.nombresEscenarios = {"A", "B"};
        // A has the zones Z0 and Z1; its polygon 1 lies in both, its polygon 0 in Z1.
        Sector* s = sectores.GetSector(0);
        s->ReservaZonas(2);
        s->AddZona("Z0");
        s->AddZona("Z1");
        s->GetPoligono(1)->zonas[0] = 0x3;
        s->GetPoligono(0)->zonas[0] = 0x2;
        a.SetNombreToken("UNO");
        b.SetNombreToken("DOS");
        mundo.AddBicho(&a);
        mundo.AddBicho(&b);
        mundo.AplicaColas();
        parser.Init();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    Mundo* anterior = g_Mundo;
    g_Mundo = &m.mundo;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) {
        g_Mundo = anterior;
        return 0;
    }
    const NodoMsb* raiz = d->GetRaiz();
    auto Seccion = [raiz](const char* clave) {
        const NodoMsb* n = raiz ? raiz->FindTag(clave) : nullptr;
        return n ? n : raiz;
    };

    PuntosHuidaDisimulo puntos;
    puntos.Load(Seccion("PUNTOS_HUIDA_DISIMULO"));
    const size_t n = puntos.GetPuntos().size();
    puntos.Rota();
    if (puntos.GetPuntos().size() != n) __builtin_trap();

    ZonasPerdidas zonas;
    zonas.Load(Seccion("ZONAS_PERDIDAS_ALEMANES"));
    for (int32_t s = 0; s < m.sectores.GetNumSectores(); s++) {
        const Sector* sector = m.sectores.GetSector(s);
        for (int32_t i = 0; i < sector->GetNumPoligonos1() + sector->GetNumPoligonos2(); i++) {
            const PoligonoSuelo* p = sector->GetPoligonoGlobal(uint32_t(i));
            int32_t numero = -1;
            if (!zonas.FindZonaPoligono(p, numero)) continue;
            const ZonaPerdida* z = zonas.GetEntrada(numero);
            if (!z || z->escenario != s || z->zona < 0 || !((p->zonas[z->zona / 32] >> (z->zona % 32)) & 1u))
                __builtin_trap();
            for (int32_t k = 0; k < z->GetNumPuntos(); k++)
                if (!zonas.GetZona(numero, k)) __builtin_trap();
        }
    }

    TransfersHermanos hermanos;
    if (hermanos.Load(Seccion("TRANSFERS_HERMANOS")) != 0 || !hermanos.IsActivo()) __builtin_trap();
    m.parser.FreeDocumento(d);
    g_Mundo = anterior;
    return 0;
}
