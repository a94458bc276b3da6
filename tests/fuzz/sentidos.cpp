// Fuzz target: the saved blocks of a vision, a hearing, a smell and the senses on any bytes, against a world
// with one character, one dummy-less target and a noise manager.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sentidos/Oido.h"
#include "Juego/Sentidos/Olfato.h"
#include "Juego/Sentidos/Sentidos.h"
#include "Juego/Sentidos/VistaTriangular.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

namespace {

struct MundoFuzz {
    Mundo mundo;
    GestorRuidos ruidos;
    Bicho bicho{"B1"};
    Bicho otro{"B2"};
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho, &otro});
        ruidos.Init();
        const float p[3] = {0, 0, 0};
        ruidos.AddRuidoRadio(4, 100, p, nullptr, &otro);
        ruidos.Update();
        mundo.gestorRuidos = &ruidos;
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
        VistaTriangular v;
        if (v.Serializa(0, &r) == 0 && v.cargado) {
            v.SetDueno(&m.bicho);
            v.PuedeVerBicho(&m.otro);
            v.IsPercibido(&m.otro);
        }
        Oido o;
        o.Serializa(0, &r);
        Olfato olfato;
        olfato.Serializa(0, &r);
        Sentidos sentidos;
        if (sentidos.Serializa(0, &r) == 0 && sentidos.inicializado) sentidos.Update();
    }
    return 0;
}
