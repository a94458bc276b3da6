// Fuzz target: a rail vehicle's routes read from any text (first byte even), or their saved block
// of any bytes loaded over a small network (first byte odd); what loads is started, advanced and
// saved again.
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Vehiculos/RutasVehiculo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    ListaGrafosManiobras grafos;
    ParserMsb parser;
    MundoFuzz() {
        GrafoManiobras* g = grafos.AddGrafo(0);
        const float este[2] = {10, 0};
        for (int32_t i = 0; i < 3; i++) g->AddNodo(i)->SetPos(10 * float(i), 0, 0);
        g->AddTramo(100, 0, 1, este, este);
        g->AddTramo(101, 1, 2, este, este);
        mundo.grafosManiobras = &grafos;
        mundo.nombresEscenarios = {"PUERTO1"};
        parser.Init();
        g_Mundo = &mundo;
        BuscadorRed::InitNodos(64);
        RutaNodos::InitTabla(RutaNodos::kCapacidadMision);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    RutasVehiculo rutas;
    if ((datos[0] & 1) == 0) {
        const std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        if (rutas.Load(d->GetRaiz()) == 0) {
            for (int32_t i = -1; i <= rutas.GetNumRutas(); i++) {
                rutas.GetTramo(i, 0);
                rutas.GetSentidoInicial(i);
                rutas.SeleccionaRuta(i);
            }
            rutas.Update();
            rutas.Pausa();
            rutas.Reanuda();
            rutas.Stop();
        }
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    if (rutas.Serializa(0, &r) == 0) {
        rutas.Update();
        StreamGrabacionEscritura w(128, 128);
        rutas.Serializa(1, &w);
    }
    // The network route leaves its slot to the next input.
    rutas.Release();
    return 0;
}
