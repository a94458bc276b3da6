// Fuzz target: a saved game's SAVT block read from a file, then loaded field by field through
// every save helper against a small world.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Caminos/ZonaCamino.h"
#include "Juego/Geometria/ElementosGeometria.h"
#include "utils/Poligono2D.h"
#include "Juego/Geometria/PosMundo.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/RutasMision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Mundo/ObjetoMundo.h"
#include "Juego/ObjetosMundo/GestorNombres.h"
#include "Juego/ObjetosMundo/GrafoManiobras.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/Aleatorio.h"
#include "utils/StreamGrabacionLectura.h"

#include "../comun/FicheroMemoria.h"
#include "../comun/SectoresPrueba.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// A small world is filled with at least one object for many of the kinds a saved reference can
// point to, and the block is then read against it in a fixed sequence of helpers. The world is
// built on the first call, published through g_Mundo and shared by all inputs, while the values
// read are locals thrown away after each walk. All helpers draw on one stream, so their order
// decides which bytes each one gets; moving a call changes what existing inputs exercise.
struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"TOKEN_A"};
    Ente ente{"ENTE1"};
    LuzDinamica luz{"FAROLA"};
    Cable cable{"CABLE1"};
    DescFachada fachada{42};
    // Takes the address of bicho, which makes that character the object's owner and gives look-ups
    // by owner something to find.
    ObjetoMundo objeto{"ELEM", 7, &bicho};
    TablaSectores sectores;
    ListaGrafosManiobras grafos;
    GestorRuidos ruidos;
    GestorNombres nombres;
    EntradaNombre entrada{"NOMBRE1"};
    RutasMision lista;
    // Points into an element owned by lista, so it is valid only while that element stays in the
    // list.
    Ruta* ruta1 = nullptr;
    PathTool* pathTool = nullptr;

    MundoFuzz() {
        // From here on the world is given addresses of this struct's own members, so the struct
        // must not be copied or moved once built.
        RegistraBichos(mundo, {&bicho});
        mundo.AddEnte(&ente);
        mundo.luces = {&luz};
        mundo.cables = {&cable};
        mundo.fachadas = {&fachada};
        mundo.objetos = {&objeto};
        InstalaSectoresPrueba(sectores, {{1, 0, 3}, {2, 3, 4}});
        mundo.tablaSectores = &sectores;
        // Two nodes, each with an arista that names the other: 100 goes with node 20 and 200 with
        // node 10.
        GrafoManiobras* grafo = grafos.AddGrafo(0);
        grafo->AddNodo(10)->AddArista(100, 20);
        grafo->AddNodo(20)->AddArista(200, 10);
        mundo.grafosManiobras = &grafos;
        ruidos.Init();
        const float pos[3] = {0, 0, 0};
        ruidos.AddRuidoRadio(4, 100.0f, pos, nullptr, nullptr);
        ruidos.Update();
        mundo.gestorRuidos = &ruidos;
        nombres.Add(&entrada);
        mundo.gestorNombres = &nombres;
        lista.rutas.push_back(std::make_unique<Ruta>());
        ruta1 = lista.rutas[0].get();
        std::strcpy(ruta1->nombre, "RUTA1");
        // The table is set up before Crea is called, and pathTool receives the entry that is made.
        PathTool::InitTabla(PathTool::kCapacidadMision);
        PathTool::Crea(&pathTool);
        g_Mundo = &mundo;
    }
};

// Handed to SerializaRefDuenoBicho below as the step from a character to its world object. It
// searches g_Mundo, so the world must be installed before it is called.
ObjetoMundo* Miembro(Bicho* b) { return g_Mundo->FindPorDueno(b); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoria f(std::vector<uint8_t>(datos, datos + tamano));
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    StreamGrabacion* s = &r;
    // Load the same walk over and over until the data runs out.
    for (int vuelta = 0; vuelta < 8 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        // The loop condition is tested only between walks, at most eight of them. Data may
        // therefore run out in the middle of one, and the remaining helpers are still called on a
        // reader that may be in error; their results are ignored.
        char texto[16], nombre[32];
        SerializaCadena(0, texto, sizeof texto, s);
        SerializaNombre(0, nombre, s);
        // Pointers start as null, so a helper that leaves its target untouched does not leave an
        // indeterminate value behind.
        Bicho* b = nullptr;
        SerializaRefBicho(0, b, s);
        Ente* e = nullptr;
        SerializaRefEnte(0, e, s);
        EntradaNombre* en = nullptr;
        SerializaRefNombreLista(0, en, s);
        LuzDinamica* l = nullptr;
        SerializaRefLuz(0, l, s);
        EntradaListaNombrada* el = nullptr;
        // The list is passed in because the world is given no pointer to it.
        SerializaRefListaNombrada(0, el, &m.lista, s);
        ObjetoMundo* o = nullptr;
        SerializaRefDuenoBicho(0, o, Miembro, s);
        Cable* c = nullptr;
        SerializaRefCable(0, c, s);
        // Shares o with the earlier owner look-up, as do the optional name and key helpers below,
        // so each starts from whatever the one before left there.
        SerializaRefBichoDueno(0, o, s);
        SerializaRefNombreOpcional(0, o, s);
        DescFachada* fa = nullptr;
        SerializaRefFachada(0, fa, s);
        SerializaRefClave(0, o, s);
        PathTool* p = nullptr;
        SerializaRefPathTool(0, p, s);
        Ruido* ru = nullptr;
        SerializaIndiceMundo(0, ru, s);
        AristaPoligono* a = nullptr;
        SerializaRefPoligono(0, a, s);
        AristaManiobras* am = nullptr;
        SerializaRefCaminoB(0, am, s);
        // Reads into the same am as the line above, so its starting value may already be a found
        // arista.
        SerializaRefCaminoPunto(0, am, s);
        RefSegura rb, rd;
        SerializaRefSeguraBicho(0, rb, s);
        SerializaRefSeguraDueno(0, rd, s);
        // Both references are reset before they go out of scope, since the next walk declares new
        // ones while the world they were resolved against lives on.
        RefSegura::Reset(&rb);
        RefSegura::Reset(&rd);
        PosMundo pos;
        SerializaPosMundo(0, pos, s);
        Poligono2D poligono;
        SerializaPoligono(0, poligono, s);
        ZonaCaminoB zona;
        SerializaRefZonaB(0, zona, s);
        // The state is loaded into a local generator made anew for each walk.
        Aleatorio al;
        al.Serializa(0, s);
    }
    return 0;
}
