// Fuzz target: the scripted plane's movement file (ZEROS.MSB) read from any structured text and
// flown a few hundred ticks; the track's, the plane's and the helm's saved blocks from any bytes,
// which fail (inactive) or load, save, load again and save the same bytes, then take a few ticks
// and touches. The first byte chooses the case (its value modulo 4): 0 the text, 1 the track, 2 the
// plane, 3 the helm.
#include "comun/MundoPrueba.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Comportamientos/ComporPista.h"
#include "Juego/Comportamientos/ComporTimonZeroSaboteable.h"
#include "Juego/Comportamientos/ComporZeroMovil.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"

#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

struct MundoFuzz {
    Mundo mundo;
    Bicho pista{"PISTA1"}, avion{"AVION1"}, timon{"TIMON1"}, comando{"COMANDO"};
    ParserMsb parser;
    MundoFuzz() {
        g_Mundo = &mundo;
        RegistraBichos(mundo, {&pista, &avion, &timon, &comando});
        comando.bando = BANDO_ALIADO;
        parser.Init();
    }
    void Limpia() {
        mundo.BorraExplosiones();
        for (Bicho* b : {&pista, &avion, &timon, &comando}) {
            b->compor = nullptr;
            b->datosTipo = nullptr;
            b->tipo = 0;
        }
    }
};

template <class T> std::vector<uint8_t> Graba(T& c) {
    StreamGrabacionEscritura w(64, 64);
    if (c.Serializa(1, &w)) std::abort();
    return std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano());
}

// A failed load leaves the behaviour inactive; a good one saves, loads and saves the same.
template <class T> std::unique_ptr<T> Carga(const uint8_t* datos, size_t tamano) {
    auto c = std::make_unique<T>();
    StreamLecturaFuzz lector(datos, tamano);
    if (c->Serializa(0, &lector) != 0) {
        if (c->IsActivo()) std::abort();
        return nullptr;
    }
    const std::vector<uint8_t> primera = Graba(*c);
    c->QuitaBicho();
    auto otra = std::make_unique<T>();
    StreamLecturaFuzz lector2(primera.data(), primera.size());
    if (otra->Serializa(0, &lector2) != 0 || Graba(*otra) != primera) std::abort();
    return otra;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 1) return 0;
    m.Limpia();
    const uint8_t* d = datos + 1;
    const size_t n = tamano - 1;
    switch (datos[0] % 4) {
        case 0: {
            const std::string texto(reinterpret_cast<const char*>(d), n);
            DocumentoMsb* doc = m.parser.ParseTexto(texto.c_str(), nullptr);
            if (!doc) return 0;
            ComporZeroMovil c;
            c.Init(nullptr);
            c.LeeMovimiento(doc->GetRaiz(), "VUELO1");
            m.parser.FreeDocumento(doc);
            if (int32_t(c.ordenes.size()) != c.numOrdenes || c.numOrdenes > ComporZeroMovil::kMaxOrdenes) std::abort();
            for (const OrdenZero& o : c.ordenes)
                for (int32_t t : o.tran)
                    if (t > o.ticks) std::abort();
            if (c.SetBicho(&m.avion) == 0) {
                c.PostInit();
                for (int i = 0; i < 300; i++) c.Update();
                c.QuitaBicho();
            }
            break;
        }
        case 1:
            if (auto c = Carga<ComporPista>(d, n)) {
                for (uint32_t rumbo : {0u, 0x40000000u, 0xC0000000u}) {
                    m.comando.angulo = rumbo;
                    c->Mensaje(MSG_TOCADO, reinterpret_cast<intptr_t>(&m.comando));
                    c->Update();
                }
                c->RecalculaDirecciones();
                for (int i = 0; i < 80; i++) c->Update();
                for (int32_t l = -1; l < 3; l++)
                    for (int32_t i = -1; i <= c->GetPunto(l); i++) c->GetPuntoCarril(l, i);
                c->QuitaBicho();
            }
            break;
        case 2:
            if (auto c = Carga<ComporZeroMovil>(d, n)) {
                for (int i = 0; i < 100; i++) c->Update();
                c->Mensaje(MSG_EVENTO_MISION, c->eventoActivacion);
                for (int i = 0; i < 100; i++) c->Update();
                c->QuitaBicho();
            }
            break;
        default:
            if (auto c = Carga<ComporTimonZeroSaboteable>(d, n)) {
                c->Mensaje(ComporTimonZeroSaboteable::kMsgHabilita, 1);
                c->Mensaje(MSG_USADO, 0);
                c->Mensaje(MSG_USADO, 0);
                c->QuitaBicho();
            }
            break;
    }
    m.Limpia();
    return 0;
}
