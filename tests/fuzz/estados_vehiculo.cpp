// Fuzz target: the engine-state manager read from any structured text (a GESTOR_ESTADOS section)
// and run through a few requests, and the saved blocks of the engine-state manager and of the
// rotation controller. The first byte chooses: odd, the text; even, a saved block.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "Juego/Sonidos/GestorSndFis.h"
#include "Juego/Vehiculos/ControlGiro.h"
#include "Juego/Vehiculos/GestorEstadosVehiculo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"JEEP1"};
    GestorRuidos ruidos;
    GestorSndFis snd;
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho});
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        mundo.gestorSndFis = &snd;
        g_Mundo = &mundo;
        parser.Init();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    if (datos[0] & 1) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (d) {
            GestorEstadosVehiculo g;
            if (g.Init(d->GetRaiz(), "JEEP1") == 0) {
                g.SetBicho(&m.bicho);
                for (int32_t e : {1, 3, 5, 4, 2, 6, 7, 9, 0}) {
                    g.CambiaEstado(e);
                    g.ActivaExtra(e & 7);
                    g.Update();
                    g.DesactivaExtra(e & 7);
                }
                g.Release();
            }
            m.parser.FreeDocumento(d);
        }
        m.ruidos.QuitaTodos();
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        GestorEstadosVehiculo g;
        if (g.Serializa(0, &r) == 0 && g.cargado) {
            g.Update();
            g.CambiaEstado(GestorEstadosVehiculo::ST_INACTIVO);
            g.Release();
        }
        ControlGiro c;
        if (c.Serializa(0, &r) == 0 && c.cargado) {
            uint32_t meta = c.GetAngulo() ^ 0x5A5A5A5Au;
            c.SetObjetivo(meta, 1);
            for (int i = 0; i < 8; i++) c.Update();
        }
    }
    m.ruidos.QuitaTodos();
    return 0;
}
