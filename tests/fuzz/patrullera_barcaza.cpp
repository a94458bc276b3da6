// Fuzz target: the patrol boat's and the barge's saved blocks and descriptions read from any
// structured text, then a few ticks with points, stops, shots, turret turns, route codes and hits
// taken from the input. The first byte chooses the case (its value modulo 4): 0 and 1 the patrol
// boat's and the barge's blocks, 2 and 3 their texts.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Comportamientos/ComporEmbarcacion.h"
#include "Juego/Motores/MotorLanchaMotora.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A boat with an engine, an animator and one seat held by a living driver, built once and shared
// by all inputs. The behaviour under test is not part of it: each run makes its own and must
// detach it before the boat is used again.
struct MundoFuzz {
    Mundo mundo;
    Bicho bicho{"PATRULLERA1"};
    Bicho conductor{"MARINERO"};
    Animador animador;
    Habitaculo hab;
    MotorLanchaMotora motor;
    ParserMsb parser;
    MundoFuzz() {
        RegistraBichos(mundo, {&bicho, &conductor});
        bicho.animador = &animador;
        bicho.habitaculo = &hab;
        bicho.motor = &motor;
        bicho.vida = 50;
        hab.cargado = 1;
        hab.dueno = &bicho;
        hab.numPlazas = 1;
        hab.plazas.resize(1);
        auto o = std::make_unique<OcupanteHabitaculo>();
        o->bicho = &conductor, o->plaza = &hab.plazas[0];
        hab.plazas[0].ocupada = hab.plazas[0].conduciendo = hab.plazas[0].pintada = 1;
        hab.plazas[0].ocupante = o.get();
        hab.ocupantes.push_back(std::move(o));
        g_Mundo = &mundo;
        parser.Init();
    }
};

std::unique_ptr<ComporEmbarcacion> CreaFuzz(bool patrullera) {
    if (patrullera) return std::make_unique<ComporPatrullera>();
    return std::make_unique<ComporBarcaza>();
}

// Drives a behaviour through a fixed script: driver in, go and shoot, turret and route, a hit, the
// stops, then driver out, with ticks between. The values come from the same bytes that were
// loaded, and a short input gets defaults. A datos[1] of 0 gives -1 in the last field of registro,
// and a datos[3] of 0 gives -128 as the point's second coordinate.
void Navega(MundoFuzz& m, ComporEmbarcacion& c, const uint8_t* datos, size_t tamano) {
    int32_t registro[5] = {100, 200, 0, 0, tamano > 1 ? int32_t(datos[1]) - 1 : 0};
    float punto[3] = {tamano > 2 ? float(datos[2]) : 0.0f, tamano > 3 ? float(datos[3]) - 128 : 0.0f, 0};
    const int32_t ruta = tamano > 4 ? datos[4] % 7 : 0;
    // The byte fills the top eight bits of the angle, so 0x40 becomes 0x40000000.
    const uint32_t giro = tamano > 5 ? uint32_t(datos[5]) << 24 : 0;
    c.Mensaje(ComporEmbarcacion::EV_CONDUCTOR, intptr_t(&m.conductor));
    c.Update();
    // Mensaje takes an intptr_t, so records travel as addresses. registro, punto, giro and ruta
    // are locals that live until Navega returns, which covers all the later ticks.
    c.Mensaje(ComporEmbarcacion::EV_IR_A, intptr_t(registro));
    c.Mensaje(ComporEmbarcacion::EV_DISPARA, intptr_t(punto));
    c.Update();
    c.Mensaje(ComporEmbarcacion::EV_GIRA_TORRETA, intptr_t(&giro));
    c.Mensaje(ComporEmbarcacion::EV_RUTA, intptr_t(&ruta));
    c.Update();
    PlantillaOrden p;
    p.SetConArg(tamano > 6 && (datos[6] & 1) ? 8 : 1, 0);
    AvisoImpacto a;
    a.plantilla = &p;
    // The hit lands at the point that was shot at, so both use the same input bytes.
    a.pos[0] = punto[0], a.pos[1] = punto[1];
    c.Mensaje(ComporEmbarcacion::EV_IMPACTO, intptr_t(&a));
    c.Mensaje(ComporEmbarcacion::EV_PARA_TORRETA, 0);
    c.Mensaje(ComporEmbarcacion::EV_SUELTA_TORRETA, 0);
    c.Mensaje(ComporEmbarcacion::EV_PARA, 0);
    for (int i = 0; i < 4; i++) c.Update();
    // This message carries the occupant record, not the Bicho that EV_CONDUCTOR was given. It
    // comes last because the script above needs a driver aboard.
    c.Mensaje(ComporEmbarcacion::EV_SALE_CONDUCTOR, intptr_t(m.hab.ocupantes[0].get()));
    c.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static MundoFuzz m;
    if (tamano < 2) return 0;
    m.bicho.vida = 50;
    // The boat outlives each behaviour, so no pointer from an earlier input may remain when a new
    // one attaches.
    m.bicho.compor = nullptr;
    // Parity picks the boat and the value modulo 4 picks the source: 6 is even and 6 % 4 = 2, so
    // it reads a patrol boat from text.
    const bool patrullera = datos[0] % 2 == 0;
    if (datos[0] % 4 >= 2) {
        std::string texto(reinterpret_cast<const char*>(datos + 1), tamano - 1);
        DocumentoMsb* d = m.parser.ParseTexto(texto.c_str(), nullptr);
        if (!d) return 0;
        auto c = CreaFuzz(patrullera);
        if (c->Init(d->GetRaiz()) == 0 && c->SetBicho(&m.bicho) == 0) Navega(m, *c, datos, tamano);
        // Runs whether or not Init and SetBicho succeeded, so the shared boat is released before c
        // is destroyed.
        c->QuitaBicho();
        m.parser.FreeDocumento(d);
        return 0;
    }
    FicheroMemoriaFuzz f(datos + 1, tamano - 1);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    auto c = CreaFuzz(patrullera);
    // SetBicho is not called on this path: the saved block itself has to leave the behaviour
    // active, and IsActivo tells whether it did.
    if (c->Serializa(0, &r) == 0 && c->IsActivo()) Navega(m, *c, datos, tamano);
    c->QuitaBicho();
    return 0;
}
