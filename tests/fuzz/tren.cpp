// Fuzz target: a train engine's description of any text (the input up to its first zero byte)
// reads, binds its wagons, departs, runs and saves cleanly; the rest of the input, as a saved train
// block and then as a saved train motor block, loads or fails cleanly, and what loaded runs and
// saves again.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporMaquinaTren.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Motores/MotorMaquinaTren.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Drives the train component and then its motor in one world that lives for the whole process. The
// text half initialises a component from the parsed root and binds it to the engine's character;
// the block half decodes the same bytes twice, each time with its own file and reader. Both
// component paths end in the same run-and-save step. Results of saving are ignored: a run passes
// by not crashing or aborting.
struct EntornoTren {
    Mundo mundo;
    ParserMsb parser;
    Bicho tren{"TREN"}, vagon{"VAGON1"};
    MotorMaquinaTren motorTren, motorVagon;
    EntornoTren() {
        g_Mundo = &mundo;
        parser.Init();
        motorTren.Init(nullptr, &tren);
        motorVagon.Init(nullptr, &vagon);
        tren.motor = &motorTren;
        vagon.motor = &motorVagon;
        mundo.AddBicho(&tren);
        mundo.AddBicho(&vagon);
        mundo.AplicaColas();
    }
    // The characters are shared by all inputs, so they return to the origin first; otherwise a run
    // would depend on the inputs before it.
    void Coloca() {
        for (Bicho* b : {&tren, &vagon}) {
            b->pos[0] = b->pos[1] = b->pos[2] = 0.0f;
            b->angulo = 0;
        }
    }
};

void CorreTren(ComporMaquinaTren& c) {
    // The component is sent its own event number, so the message matches whatever value the input
    // set.
    c.Mensaje(MSG_EVENTO_MISION, c.evento);
    for (int i = 0; i < 12; i++) c.Update();
    StreamGrabacionEscritura w(256, 256);
    c.Serializa(1, &w);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static EntornoTren e;
    e.Coloca();
    const auto* fin = static_cast<const uint8_t*>(std::memchr(datos, 0, tamano));
    // With 10 bytes and a zero at index 4, the text is 4 bytes long and the block gets 10 - 4 - 1
    // = 5. Without a zero the whole input is text.
    const size_t largo = fin ? size_t(fin - datos) : tamano;
    std::string texto(reinterpret_cast<const char*>(datos), largo);
    if (DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr)) {
        ComporMaquinaTren c;
        if (d->raiz && c.Init(d->raiz) == 0 && c.SetBicho(&e.tren) == 0) {
            c.PostInit();
            CorreTren(c);
            // A count out of range, or below a name without its zero, aborts so that the fuzzer
            // reports it as a crash.
            if (c.numVagones < 0 || c.numVagones > ComporMaquinaTren::kMaxVagones) std::abort();
            for (const auto& n : c.nombresVagones)
                if (!std::memchr(n, 0, ComporMaquinaTren::kLargoNombreVagon)) std::abort();
        }
        // Reached also when Init or SetBicho refused. The component is cleared before the document
        // it was read from is freed.
        c.ClearBicho();
        e.parser.FreeDocumento(d);
    }
    if (!fin) return 0;
    {
        FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
        StreamGrabacionLectura r;
        // Leaving here also skips the motor part, which would load the same bytes.
        if (r.LoadBloque(&f)) return 0;
        ComporMaquinaTren c;
        if (c.Serializa(0, &r) == 0 && c.IsActivo()) {
            if (c.numVagones < 0 || c.numVagones > ComporMaquinaTren::kMaxVagones) std::abort();
            CorreTren(c);
        }
        c.ClearBicho();
    }
    FicheroMemoriaFuzz f(fin + 1, tamano - largo - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    MotorMaquinaTren m;
    if (m.Serializa(0, &r) == 0 && m.cargado) {
        const float p[3] = {1.0f, 2.0f, 3.0f};
        m.SetDestinoB(nullptr, p, 0, 1);
        m.GetVelocidadMax();
        StreamGrabacionEscritura w(256, 256);
        m.Serializa(1, &w);
    }
    m.Release();
    return 0;
}
