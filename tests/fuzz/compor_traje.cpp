// Fuzz target: a costume's description of any text initialises or fails cleanly and attaches to an
// object; its saved block, loaded from the same bytes read as a stream, loads or fails cleanly and
// one that loads saves again.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Mundo/Mundo.h"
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

struct Entorno {
    Mundo mundo;
    ParserMsb parser;
    Bicho objeto{"TRAJE1"};
    Entorno() {
        RegistraBichos(mundo, {&objeto});
        g_Mundo = &mundo;
        parser.Init();
    }
    ~Entorno() { VaciaBichos(mundo); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Entorno e;
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr);
    if (d && d->raiz) {
        ComporTraje t;
        if (t.Init(d->raiz) == 0 && t.SetBicho(&e.objeto) == 0) {
            t.PostInit();
            char info[64];
            t.GetTextoInfo(info, sizeof info);
            for (int i = 0; i < 4; i++) t.GetDatos().Gasta();
            t.QuitaBicho();
        }
        e.objeto.datosTipo = nullptr;
    }
    e.parser.FreeDocumento(d);

    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ComporTraje t;
    if (t.Serializa(0, &r) == 0) {
        StreamGrabacionEscritura w(256, 256);
        t.Serializa(1, &w);
        t.GetDatos().RotaUniformes();
    }
    t.QuitaBicho();
    e.objeto.datosTipo = nullptr;
    return 0;
}
