// Fuzz target: a rail patrol read from any text (first byte even), or its saved block of any bytes
// (first byte odd), over a small network; what loads is run, stopped, resumed and saved again.
#include "Juego/Caminos/BuscadorRed.h"
#include "Juego/Caminos/RutaNodos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Vehiculos/RecPatrullaRail.h"
#include "Juego/Vehiculos/TorretaRail.h"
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

struct MundoPatrullaFuzz {
    Mundo mundo;
    ListaGrafosManiobras grafos;
    ParserMsb parser;
    MundoPatrullaFuzz() {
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

// Runs what loaded a few ticks, with every stop and resumption, and saves it.
void EjercitaPatrullaFuzz(RecPatrullaRail& p, TorretaRail& t) {
    p.SetTorreta(&t);
    p.Reanudar();
    for (int i = 0; i < 4; i++) {
        t.Update();
        p.Update();
        p.OnMensaje(RecPatrullaRail::kMensajeEventoMision, p.eventoEsperado);
    }
    p.Detener();
    p.Reanudar();
    if (RutasRail* r = p.GetRutas())
        for (int32_t i = 0; i < r->GetNumRutas(); i++) p.SetPosicion(r->Ruta(i)->nombre);
    StreamGrabacionEscritura w(128, 128);
    p.Serializa(1, &w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoPatrullaFuzz m;
    if (tamano < 1) return 0;
    RecPatrullaRail patrulla;
    TorretaRail torreta;
    torreta.Init(nullptr, nullptr);
    if ((datos[0] & 1) == 0) {
        const std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        if (patrulla.Init(d->GetRaiz()) == 0) EjercitaPatrullaFuzz(patrulla, torreta);
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    if (patrulla.Serializa(0, &r) == 0) EjercitaPatrullaFuzz(patrulla, torreta);
    return 0;
}
