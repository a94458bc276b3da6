// Fuzz target: a story radio's description of any text (the input up to its first zero byte)
// reads, binds, changes phase, is used and saves cleanly; the rest of the input, as a saved radio
// block, loads or fails cleanly, and a loaded radio saves again and is used.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporRadio.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

struct Entorno {
    Mundo mundo;
    ParserMsb parser;
    Bicho usuario{"USUARIO"}, chusma{"CHUSMA"};
    Entorno() {
        g_Mundo = &mundo;
        parser.Init();
        usuario.flagsControl = ComporRadio::kFlagControl;
        chusma.tipo = TPB_CHUSMA;
    }
};

void Ejercita(ComporRadio& c, Entorno& e) {
    c.Update();
    for (int32_t fase = 0; fase < 3; fase++) {
        c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&e.chusma));
        c.Mensaje(MSG_USADO, reinterpret_cast<intptr_t>(&e.usuario));
        c.Mensaje(MSG_EVENTO_MISION, fase == 0 ? c.eventoCodigos : c.eventoHuida);
    }
    StreamGrabacionEscritura w(512, 512);
    c.Serializa(1, &w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Entorno e;
    const auto* fin = static_cast<const uint8_t*>(std::memchr(datos, 0, tamano));
    const size_t largo = fin ? size_t(fin - datos) : tamano;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    if (DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr)) {
        ComporRadio c;
        Bicho b("RADIO");
        if (d->raiz && c.Init(d->raiz) == 0 && c.SetBicho(&b) == 0) {
            b.compor = &c;
            Ejercita(c, e);
            b.compor = nullptr;
        }
        e.parser.FreeDocumento(d);
    }
    if (!fin) return 0;
    FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    ComporRadio c;
    if (c.Serializa(0, &r) == 0 && c.IsActivo()) Ejercita(c, e);
    c.ClearBicho();
    return 0;
}
