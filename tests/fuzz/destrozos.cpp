// Fuzz target: the prepared destructions, destruction scripts and breakable wall lines of any text
// are read against a small world, every key is fired, the scripts run a few ticks, and what is
// left saves and loads back to the same bytes.
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestorParedesRompibles.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/FicheroMemoria.h"
#include "../comun/SectoresPrueba.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct MundoFuzz {
    Mundo mundo;
    TablaSectores sectores;
    ParserMsb parser;
    MundoFuzz() {
        InstalaSectoresPrueba(sectores, {{2, 0, 4}, {1, 1, 3}});
        mundo.tablaSectores = &sectores;
        mundo.nombresEscenarios = {"A", "B"};
        parser.Init();
        g_Mundo = &mundo;
    }
};

// Saves the manager, loads the bytes into a fresh one and saves that again: both must agree.
template <class G> void IdaYVuelta(G& g) {
    StreamGrabacionEscritura w(256, 256);
    if (g.SerializaEnMundo(1, &w)) __builtin_trap();
    const std::vector<uint8_t> datos(w.GetDatos(), w.GetDatos() + w.GetTamano());
    StreamGrabacionEscritura bloque(256, 256);
    bloque.Write(datos.data(), int32_t(datos.size()));
    FicheroMemoria f;
    bloque.SaveBloque(&f);
    f.Seek(0, Fichero::SEEK_INICIO);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) __builtin_trap();
    G h;
    if (h.SerializaEnMundo(0, &r)) __builtin_trap();
    StreamGrabacionEscritura w2(256, 256);
    if (h.SerializaEnMundo(1, &w2)) __builtin_trap();
    if (w2.GetTamano() != w.GetTamano() || std::memcmp(w2.GetDatos(), w.GetDatos(), size_t(w.GetTamano())))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) return 0;
    const NodoMsb* raiz = d->GetRaiz();
    GestoresMapa g;
    m.mundo.gestoresMapa = &g;
    g.destrozosGraficos = std::make_unique<GestorDestrozosGraficos>();
    g.destrozosLogicos = std::make_unique<GestorDestrozosLogicos>();
    g.eventosDestruccion = std::make_unique<GestorScriptsDestruccion>();
    g.destrozosGraficos->Load(raiz ? raiz->FindTag("DESTROZOS_GRAFICOS") : nullptr);
    g.destrozosLogicos->Load(raiz ? raiz->FindTag("DESTROZOS_LOGICOS") : nullptr);
    g.eventosDestruccion->Load(raiz ? raiz->FindTag("SCRIPTS_EVENTOS_DESTRUCCION") : nullptr);
    g.paredesRompibles = std::make_unique<GestorParedesRompibles>();
    g.paredesRompibles->Load(raiz ? raiz->FindTag("LINEAS_PAREDES_ROMPIBLES") : nullptr);
    IdaYVuelta(*g.paredesRompibles);
    IdaYVuelta(*g.destrozosGraficos);
    IdaYVuelta(*g.destrozosLogicos);
    std::vector<int32_t> claves;
    for (const auto& s : g.eventosDestruccion->scripts) claves.push_back(s->clave);
    for (int32_t c : claves) m.mundo.LanzaEventoDestruccion(c);
    for (int i = 0; i < 3; i++) g.eventosDestruccion->Update();
    IdaYVuelta(*g.eventosDestruccion);
    while (!g.destrozosGraficos->entradas.empty()) {
        const size_t n = g.destrozosGraficos->entradas.size();
        g.destrozosGraficos->Activa(g.destrozosGraficos->entradas.front().clave);
        if (g.destrozosGraficos->entradas.size() != n - 1) __builtin_trap();
    }
    m.mundo.gestoresMapa = nullptr;
    m.parser.FreeDocumento(d);
    return 0;
}
