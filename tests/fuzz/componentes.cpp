// Fuzz target: behaviours and animators loaded from a saved block (each one's class name through
// its registry, then its own saved form), an entity's attention counters and a route follower,
// against a world with one character and a two-node route network.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animadores.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/SeguidorRuta.h"
#include "Juego/Caminos/MapaInvasion.h"
#include "Juego/Comportamientos/ComporesRegistrados.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/Memoria.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"B1"};
    MapaInvasion mapa;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho});
        mapa.AddArista(1, mapa.AddNodo("N0", PosMundo{}), mapa.AddNodo("N1", PosMundo{}));
        mundo.mapaInvasion = &mapa;
        g_Mundo = &mundo;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        Compor* c = nullptr;
        if (RegistroCompor::SerializaClase(0, c, &r) == 0 && c) c->Serializa(0, &r);
        RegistroCompor::Destruye(c);
        Animador* a = nullptr;
        if (RegistroAnimadores::SerializaClase(0, a, &r) == 0 && a) a->Serializa(0, &r);
        RegistroAnimadores::Destruye(a);
        ContadoresBicho* contadores = nullptr;
        SerializaContadoresBicho(0, contadores, &r);
        DestruyeObjeto(contadores);
        SeguidorRuta seguidor;
        seguidor.Serializa(0, &r);
    }
    return 0;
}
