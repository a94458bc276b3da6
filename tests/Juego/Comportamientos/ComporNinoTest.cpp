// The child: its attachment as a child of the world, its own random sequence, the first tick that
// waits for the missionary, the orders it takes, hiding from shots, the report to the nearest
// soldier, and its saved block.
#include "Juego/Animales/PruebaAnimales.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporNino.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Oido.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// The child's movement manager: the walks it is ordered, postures it asks for.
class GestorNinoDoble : public GestorAnimalDoble {
public:
    uint32_t CambiarPostura(int32_t e, Bicho*) override {
        posturas.push_back(e);
        return 0;
    }
    bool IsEsperandoMotor() const override { return esperando; }
    std::vector<int32_t> posturas;
    bool esperando = false;
};

// A soldier that keeps what the child tells it.
class SoldadoNinoOyente : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        if (e != ComporNino::kMensajeAviso || !p) return;
        const auto* a = reinterpret_cast<const AvisoNino*>(p);
        avisos++;
        emisor = a->emisor;
        // Read as a target, as the patrols read it.
        const auto* o = reinterpret_cast<const Objetivo*>(p);
        // The same address is read both as an AvisoNino and as an Objetivo, so this holds only
        // while the target data sits at the very start of the notice. The checks on visto and x
        // would show a change in that layout.
        visto = o->GetBicho();
        x = o->GetPosicion().x;
    }
    int32_t avisos = 0;
    Bicho* emisor = nullptr;
    Bicho* visto = nullptr;
    float x = 0;
};

// The child starts without following anyone. The running speed of 0 does not stay 0: the tests
// find 5.5, the same value as when the token is absent.
constexpr const char* kDescripcionNino =
    "[ .MISIONERO MISIONERO1 .COMPANEROJUEGO AMIGO1 .EMPIEZOCONMISIONERO 0 .VELCORRER 0\n"
    "  .POS_CONFINAMIENTO [ .XYZ ( 100 100 0 ) .ESC ESC0 ] .VIGILADOR [ ] .GESTOR_MOVIMIENTO [ ] ]";

// Adds to the animal fixture a missionary, a second child, a far soldier and two route entities.
// The child under test is normally attached to animal, while tercero and soldadoLejos carry the
// listeners that count its reports.
class ComporNinoPrueba : public PruebaAnimales {
protected:
    void SetUp() override {
        PruebaAnimales::SetUp();
        ASSERT_EQ(parser.Init(), 0);
        // A scenario is known by its place in this list, so ESC0 is scenario 0, the number the
        // saved block is later checked for.
        mundo.nombresEscenarios = {"ESC0"};
        for (Bicho* b : {&misionero, &nino2, &soldadoLejos, &ruta1, &ruta2}) {
            b->poligono = tierra;
            // Everyone starts at 500, 500; the next lines move the missionary to 600, 500 and the
            // routes to 500, 300 and 500, 700.
            b->pos[0] = b->pos[1] = 500;
        }
        misionero.pos[0] = 600;
        ruta1.pos[1] = 300, ruta2.pos[1] = 700;
        RegistraBichos(mundo, {&misionero, &nino2, &soldadoLejos, &ruta1, &ruta2});
        animal.SetOido(&oido);
        oido.SetBicho(&animal);
        otro.SetComportamiento(nullptr);
        tercero.SetComportamiento(&oyente);
        soldadoLejos.SetComportamiento(&oyenteLejos);
    }
    void TearDown() override {
        // The child goes first, while the entity it is attached to and the world are still whole.
        // The documents are freed before the parser that made them.
        c.reset();
        tercero.SetComportamiento(nullptr);
        soldadoLejos.SetComportamiento(nullptr);
        animal.SetOido(nullptr);
        for (DocumentoMsb* d : documentos) parser.FreeDocumento(d);
        parser.Free();
        mundo.ninos.clear();
        PruebaAnimales::TearDown();
    }
    NodoMsb* Nodo(const char* texto) {
        DocumentoMsb* d = parser.ParseTexto(texto, nullptr);
        if (!d) return nullptr;
        // The document is kept until TearDown because the node returned belongs to it. A text that
        // does not parse gives a null node and leaves nothing to free.
        documentos.push_back(d);
        return d->GetRaiz();
    }
    // A child read from the description and attached to b, its manager a double.
    std::unique_ptr<ComporNino> Nino(Bicho& b, const char* texto = kDescripcionNino) {
        auto n = std::make_unique<ComporNino>();
        EXPECT_EQ(n->Init(Nodo(texto)), 0);
        // The double replaces the manager before the child is attached. The child owns it and g
        // only watches the newest one, so g is valid no longer than that child's manager.
        n->gestor.reset(g = new GestorNinoDoble);
        EXPECT_EQ(g->Init(nullptr), 0);
        EXPECT_EQ(n->SetBicho(&b), 0);
        return n;
    }
    // The child on animal, past its first tick.
    void Prepara(const char* texto = kDescripcionNino) {
        c = Nino(animal, texto);
        // The missionary's name is turned into an entity on the first tick, so a test that needs
        // GetMisionero or a walk towards him has to go through here.
        c->Update();
    }

    ParserMsb parser;
    std::vector<DocumentoMsb*> documentos;
    Oido oido;
    Bicho misionero{"MISIONERO1"}, nino2{"NINO2"}, soldadoLejos{"SOLDADO8"}, ruta1{"RUTA1"}, ruta2{"RUTA2"};
    SoldadoNinoOyente oyente, oyenteLejos;
    GestorNinoDoble* g = nullptr;
    std::unique_ptr<ComporNino> c;
};

} // namespace

TEST_F(ComporNinoPrueba, SeAtaComoNinoYLoVenLasPruebasDeCercania) {
    // What the registry creates is handed back to the registry's own destroy function, not to a
    // plain delete.
    std::unique_ptr<Compor, void (*)(Compor*)> r(RegistroCompor::Create("ComporNino"), RegistroCompor::Destruye);
    ASSERT_TRUE(r);
    EXPECT_FALSE(HayNinoCerca(&otro, 100.0f, false, false));
    c = Nino(animal,
             "[ .MISIONERO MISIONERO1 .EMPIEZOCONMISIONERO 1 .POS_CONFINAMIENTO [ .XYZ ( 100 100 0 ) .ESC ESC0 ]"
             " .VIGILADOR [ ] .GESTOR_MOVIMIENTO [ ] ]");
    EXPECT_EQ(animal.tipo, uint32_t(TPB_NINO));
    EXPECT_EQ(animal.datosTipo, &c->datos);
    EXPECT_TRUE(c->IsSiguiendo());
    EXPECT_EQ(animal.datosTipo->GetFlag(), 1);
    // The mask is compared with itself, so all three bits of 0x8300 must be set, not just one of
    // them.
    EXPECT_EQ(animal.flagsEstado & 0x8300u, 0x8300u);
    EXPECT_EQ(c->velAndar, 2.0f);
    EXPECT_EQ(c->velCorrer, 5.5f);
    EXPECT_EQ(c->posConfinamiento.poligono, tierra);
    ASSERT_EQ(mundo.ninos.size(), 1u);
    EXPECT_TRUE(HayNinoCerca(&otro, 100.0f, false, false));
    // A child already listed, or no entity, is refused.
    EXPECT_EQ(mundo.AddNino(&animal), 1);
    EXPECT_EQ(mundo.AddNino(nullptr), 1);
    // datosTipo points inside the behaviour, so detaching has to clear it or the entity would keep
    // a pointer to data that may be gone.
    c->QuitaBicho();
    EXPECT_EQ(animal.datosTipo, nullptr);
    // Without a floor under the confinement position, or without one at all, nothing loads.
    ComporNino x;
    EXPECT_EQ(x.Init(Nodo("[ .POS_CONFINAMIENTO [ .XYZ ( 5000 5000 0 ) .ESC ESC0 ] ]")), 1);
    EXPECT_EQ(x.Init(Nodo("[ .POS_CONFINAMIENTO [ .XYZ ( 100 100 0 ) .ESC OTRO ] ]")), 1);
    EXPECT_EQ(x.Init(Nodo("[ .MISIONERO MISIONERO1 ]")), 1);
}

TEST_F(ComporNinoPrueba, UnNinoAnadidoMientrasSeRecorreLaListaEntraAlAcabar) {
    // The locks nest: with two taken, the first release still leaves the list empty and only the
    // second lets the waiting child in.
    mundo.BloqueaNinos();
    mundo.BloqueaNinos();
    EXPECT_EQ(mundo.AddNino(&animal), 0);
    // A child that is still waiting to enter already counts as listed, so adding it twice is
    // refused even though the list looks empty.
    EXPECT_EQ(mundo.AddNino(&animal), 1);
    EXPECT_TRUE(mundo.ninos.empty());
    mundo.DesbloqueaNinos();
    EXPECT_TRUE(mundo.ninos.empty());
    mundo.DesbloqueaNinos();
    ASSERT_EQ(mundo.ninos.size(), 1u);
    EXPECT_EQ(mundo.ninos[0], &animal);
    // A deleted child leaves the list.
    auto* borrado = new Bicho("NINO9");
    RegistraBichos(mundo, {borrado});
    mundo.BloqueaNinos();
    ASSERT_EQ(mundo.AddNino(borrado), 0);
    mundo.AddBichoABorrar(borrado);
    mundo.BorraBichosPendientes();
    mundo.DesbloqueaNinos();
    EXPECT_EQ(mundo.ninos.size(), 1u);
}

TEST_F(ComporNinoPrueba, CadaTokenSacaSuSecuenciaYLaMismaEnDosPartidas) {
    // The circle a child sets up: radius, step and direction come from its generator.
    auto circulo = [&](Bicho& b) {
        // Builds a fresh child and enters the circle state, then draws two more numbers. The tuple
        // thus compares what the circle took from the generator and also where it left the
        // sequence.
        auto n = Nino(b);
        n->EntraEstado(ComporNino::ENI_CIRCULO);
        const int32_t a = n->aleatorio.Next();
        const int32_t b2 = n->aleatorio.Next();
        auto r = std::make_tuple(n->radio, n->pasoAngulo, n->sentidoCirculo, n->cuentaCirculo, a, b2);
        n->QuitaBicho();
        // The list refuses an entity it already holds, and the same one is used for two runs, so
        // it is emptied between them.
        mundo.ninos.clear();
        return r;
    };
    const auto primera = circulo(animal);
    EXPECT_EQ(circulo(animal), primera);
    EXPECT_NE(circulo(nino2), primera);
    EXPECT_GE(std::get<0>(primera), 40.0f);
    EXPECT_LT(std::get<0>(primera), 80.0f);
}

TEST_F(ComporNinoPrueba, SinMisioneroSeQuedaEnElPrimerPasoPeroAtiendeMensajes) {
    // NADIE names no registered entity, so the search on the first tick finds nobody however many
    // ticks go by.
    c = Nino(animal, "[ .MISIONERO NADIE .POS_CONFINAMIENTO [ .XYZ ( 100 100 0 ) .ESC ESC0 ] ]");
    for (int i = 0; i < 100; i++) c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
    EXPECT_TRUE(g->destinos.empty());
    EXPECT_EQ(c->GetMisionero(), nullptr);
    c->Mensaje(ComporNino::kMensajeSeguir, 0);
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_A_MISIONERO);
    EXPECT_TRUE(c->IsSiguiendo());
    // The order to follow changes the state even with no missionary, but with nobody to walk to no
    // destination is given.
    EXPECT_TRUE(g->destinos.empty());
    c->Mensaje(ComporNino::kMensajeQuedarse, 0);
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
    EXPECT_EQ(c->quieto, 1);
}

TEST_F(ComporNinoPrueba, SeguirEnSuZonaDeHuidaSeIgnoraYFueraVaJuntoAlMisionero) {
    Prepara();
    ASSERT_EQ(c->GetMisionero(), &misionero);
    // Inside its escape zone the order to follow is dropped whole: no state change, no following
    // and no walk. Cleared below, the same message is obeyed.
    c->enZonaHuida = 1;
    c->Mensaje(ComporNino::kMensajeSeguir, 0);
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
    EXPECT_FALSE(c->IsSiguiendo());
    EXPECT_TRUE(g->destinos.empty());
    c->enZonaHuida = 0;
    c->Mensaje(ComporNino::kMensajeSeguir, 0);
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_A_MISIONERO);
    EXPECT_TRUE(c->IsSiguiendo());
    EXPECT_EQ(animal.flagsEstado & ComporNino::kFlagOcupado, ComporNino::kFlagOcupado);
    ASSERT_EQ(g->destinos.size(), 1u);
    const PosMundo& d = g->destinos[0];
    // The child heads for a point near the missionary, not onto him: each axis is off by 10 to 100
    // either way. With him at 600, 500 that puts x in 500 to 590 or 610 to 700.
    EXPECT_GE(std::fabs(d.x - misionero.pos[0]), 10.0f);
    EXPECT_LE(std::fabs(d.x - misionero.pos[0]), 100.0f);
    EXPECT_GE(std::fabs(d.y - misionero.pos[1]), 10.0f);
    EXPECT_LE(std::fabs(d.y - misionero.pos[1]), 100.0f);
    EXPECT_EQ(g->velocidad, 5.5f);
    EXPECT_EQ(g->corriendo, 1);
    EXPECT_EQ(c->destino.x, d.x);
    // Let go, it plays again.
    c->Mensaje(ComporNino::kMensajeSoltar, 0);
    EXPECT_FALSE(c->IsSiguiendo());
    EXPECT_TRUE(c->GetEstado() == ComporNino::ENI_NUEVO_CIRCULO || c->GetEstado() == ComporNino::ENI_CIRCULO);
}

TEST_F(ComporNinoPrueba, UnaSegundaRutaSeAnadeSinReiniciarElEstado) {
    Prepara();
    c->Mensaje(ComporNino::kMensajeRuta, reinterpret_cast<intptr_t>(&ruta1));
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO) << "only while following";
    c->Mensaje(ComporNino::kMensajeSeguir, 0);
    c->Mensaje(ComporNino::kMensajeRuta, reinterpret_cast<intptr_t>(&ruta1));
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_RUTA);
    // The route being walked is not counted, only those waiting behind it: 0 with the first under
    // way, 1 once the second is added.
    EXPECT_EQ(c->GetNumRutas(), 0u);
    // Remembered to show that adding the second route does not stop the walk in progress; a
    // restart of the state would raise this number.
    const int32_t paradas = g->paradas;
    c->Mensaje(ComporNino::kMensajeRuta, reinterpret_cast<intptr_t>(&ruta2));
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_RUTA);
    EXPECT_EQ(c->GetNumRutas(), 1u);
    EXPECT_EQ(g->paradas, paradas);
    // The first route done, the next one is taken; the last done, it plays.
    g->dado = GestorMovimiento::HECHO;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_RUTA);
    EXPECT_EQ(c->GetNumRutas(), 0u);
    // A failed walk closes the route just as a finished one does, and with none waiting the child
    // goes quiet.
    g->dado = GestorMovimiento::FALLIDO;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
}

TEST_F(ComporNinoPrueba, UnDisparoLoEscondeYAgachadoSoloRenuevaLaCuenta) {
    Prepara();
    Ruido disparo;
    // The key packs four letters with the first in the highest byte, so D, I, S, P gives
    // 0x44495350.
    disparo.clave = int32_t(uint32_t('D') << 24 | uint32_t('I') << 16 | uint32_t('S') << 8 | 'P');
    disparo.poligono = tierra;
    oido.Anota(&disparo);
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_ESCONDE);
    EXPECT_EQ(g->posturas, std::vector<int32_t>{5});
    EXPECT_FALSE(vista.IsActiva());
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_AGACHADO);
    // Crouching, the shot renews the countdown (then the tick takes one off).
    c->cuentaAgachado = 3;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_AGACHADO);
    // The countdown is renewed to between 120 and 130 and the same tick takes one off, which
    // leaves 119 to 129.
    EXPECT_GE(c->cuentaAgachado, 119);
    EXPECT_LE(c->cuentaAgachado, 129);
    // While the ear still holds the shot the countdown is renewed every tick, so it has to be
    // forgotten before the child can stand up. The sound is also a local and must not stay noted
    // after the test.
    oido.Olvida(&disparo);
    c->cuentaAgachado = 0;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_LEVANTA);
    EXPECT_EQ(g->posturas, (std::vector<int32_t>{5, 0}));
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
    EXPECT_TRUE(vista.IsActiva());
}

TEST_F(ComporNinoPrueba, AvisaAlSoldadoMasCercanoDeLoQueVio) {
    Prepara();
    otro.bando = BANDO_ALIADO;
    // The seen entity is an ally and both soldiers are made fit to receive the report, so that the
    // choice between them rests on distance.
    for (Bicho* s : {&tercero, &soldadoLejos}) {
        s->bando = BANDO_ALEMAN;
        s->flagsControl |= 0x1;
    }
    tercero.pos[0] = 700;
    soldadoLejos.pos[1] = 950;
    Ve(&otro, 450, 500);
    // At zero the next tick looks at what is in sight instead of spending the countdown.
    c->cuentaExplora = 0;
    c->Update();
    ASSERT_EQ(c->GetEstado(), ComporNino::ENI_A_SOLDADO);
    EXPECT_EQ(c->GetSoldado(), &tercero);
    ASSERT_EQ(g->objetivos.size(), 1u);
    EXPECT_EQ(g->objetivos[0], &tercero);
    EXPECT_FALSE(vista.IsActiva());
    // Nothing is in sight from here on, so the report must come from what the child remembered:
    // the entity and the x of 450 where it was seen.
    NoVe();
    g->dado = GestorMovimiento::HECHO;
    c->Update();
    ASSERT_EQ(c->GetEstado(), ComporNino::ENI_AVISA);
    // Reaching the soldier and telling him take separate ticks: the one before enters ENI_AVISA
    // and this one delivers the message and forgets the soldier.
    c->Update();
    EXPECT_EQ(oyente.avisos, 1);
    EXPECT_EQ(oyente.emisor, &animal);
    EXPECT_EQ(oyente.visto, &otro);
    EXPECT_EQ(oyente.x, 450.0f);
    EXPECT_EQ(oyenteLejos.avisos, 0);
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
    EXPECT_EQ(c->GetSoldado(), nullptr);
    EXPECT_TRUE(vista.IsActiva());
    // A soldier that is down when reached hears nothing.
    Ve(&otro, 450, 500);
    c->cuentaExplora = 0;
    // Back to a walk in progress; with HECHO left over from the first run the second would count
    // as finished at once.
    g->dado = GestorMovimiento::EN_CURSO;
    c->Update();
    ASSERT_EQ(c->GetEstado(), ComporNino::ENI_A_SOLDADO);
    NoVe();
    tercero.flagsEstado |= 0x20;
    g->dado = GestorMovimiento::HECHO;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_QUIETO);
    EXPECT_EQ(oyente.avisos, 1);
    tercero.flagsEstado &= ~0x20u;
}

TEST_F(ComporNinoPrueba, UnCuerpoVistoLoHaceHuirYSinSoldadoCorreAlConfinamiento) {
    Prepara();
    otro.flagsEstado |= 0x01;
    Ve(&otro, 450, 500);
    c->cuentaExplora = 0;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_HUYE_CADAVER);
    EXPECT_EQ(c->GetCadaver(), &otro);
    ASSERT_FALSE(g->destinos.empty());
    EXPECT_GT(g->destinos.back().x, 500.0f) << "away from the body";
    otro.flagsEstado = 0;
    // An ally seen with no soldier around: the child runs to its confinement position.
    c->EntraEstado(ComporNino::ENI_QUIETO);
    otro.bando = BANDO_ALIADO;
    c->cuentaExplora = 0;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_A_CONFINAMIENTO);
    EXPECT_EQ(g->destinos.back().x, 100.0f);
    EXPECT_EQ(g->destinos.back().y, 100.0f);
}

TEST_F(ComporNinoPrueba, ElBloqueGuardadoVuelveIgualYElDanadoSeRechaza) {
    Prepara();
    c->Mensaje(ComporNino::kMensajeSeguir, 0);
    c->Mensaje(ComporNino::kMensajeRuta, reinterpret_cast<intptr_t>(&ruta1));
    c->Mensaje(ComporNino::kMensajeRuta, reinterpret_cast<intptr_t>(&ruta2));
    // The child is saved without a movement manager, so the blocks compared hold only its own
    // data. The double dies here and g is not used again in this test.
    c->gestor.reset();
    const std::vector<uint8_t> bytes = GrabaBloque(*c);
    EXPECT_EQ(GrabaBloque(*c), bytes);
    ComporNino copia;
    auto r = Lector(bytes);
    ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
    EXPECT_EQ(copia.GetBicho(), &animal);
    EXPECT_EQ(copia.GetEstado(), ComporNino::ENI_RUTA);
    EXPECT_EQ(copia.GetMisionero(), &misionero);
    EXPECT_EQ(copia.GetNumRutas(), 1u);
    EXPECT_STREQ(copia.tokenMisionero, "MISIONERO1");
    EXPECT_EQ(copia.velCorrer, 5.5f);
    EXPECT_EQ(animal.datosTipo, &copia.datos);
    // Drawn from both, which proves the sequences go on alike and moves them by the same step;
    // drawing from one alone would make the next comparison of blocks fail.
    EXPECT_EQ(copia.aleatorio.Next(), c->aleatorio.Next());
    EXPECT_EQ(GrabaBloque(copia), GrabaBloque(*c));
    // The copy had made the entity point at its own data and detaching clears that pointer, so it
    // is set back to the data of c by hand.
    copia.QuitaBicho();
    animal.datosTipo = &c->datos;

    // The block from the state word to the running speed: 236 bytes, the state first.
    const std::vector<uint8_t> base = GrabaBloque(*c);
    size_t inicio = 0;
    {
        std::vector<uint8_t> marcado;
        c->estado = 0x5A5A5A5A;
        marcado = GrabaBloque(*c);
        c->estado = ComporNino::ENI_RUTA;
        // The two blocks differ only in the state word, so the first byte that differs is where it
        // starts. Offsets below are counted from there, which leaves whatever is written before it
        // out of the test.
        for (; inicio < base.size() && marcado[inicio] == base[inicio]; inicio++) {
        }
        ASSERT_LT(inicio + ComporNino::kTamanoBloque, base.size());
    }
    // Copied with memcpy because the start of the block need not be aligned for a 32-bit read.
    auto palabra = [&](size_t o) {
        uint32_t v = 0;
        std::memcpy(&v, &base[inicio + o], 4);
        return v;
    };
    auto real = [&](size_t o) {
        float v = 0;
        std::memcpy(&v, &base[inicio + o], 4);
        return v;
    };
    EXPECT_EQ(palabra(0), uint32_t(ComporNino::ENI_RUTA));
    // Eleven bytes: the ten letters of the name and its terminator.
    EXPECT_EQ(std::memcmp(&base[inicio + 8], "MISIONERO1", 11), 0);
    EXPECT_EQ(palabra(76), 0xFFFFFFFFu) << "no escape zone";
    EXPECT_EQ(palabra(164), 0u) << "the confinement position's scenario";
    EXPECT_EQ(real(228), 2.0f);
    EXPECT_EQ(real(232), 5.5f);
    auto carga = [&](std::vector<uint8_t> b) {
        // Each load gets a new child, which is detached whether it loaded or not, so no attempt
        // leaves the entity tied to an object about to vanish. A block saved without a manager
        // must not produce one either.
        ComporNino x;
        auto rr = Lector(b);
        const int res = x.Serializa(0, rr.get());
        EXPECT_FALSE(x.gestor);
        x.QuitaBicho();
        return res;
    };
    // A state, a kind, a byte or an index out of range, or a name without its terminator.
    const std::pair<const char*, std::function<void(uint8_t*)>> danos[] = {
        {"state 18", [](uint8_t* b) { b[0] = 18; }},
        {"centre kind 3", [](uint8_t* b) { b[4] = 3; }},
        {"missionary token", [](uint8_t* b) { std::memset(b + 8, 'X', 32); }},
        {"escape zone name", [](uint8_t* b) { std::memset(b + 81, 'X', 32); }},
        {"stay byte 2", [](uint8_t* b) { b[74] = 2; }},
        {"run byte 2", [](uint8_t* b) { b[156] = 2; }},
        {"escape zone -2", [](uint8_t* b) { std::memset(b + 76, 0xFF, 4), b[76] = 0xFE; }},
    };
    for (const auto& [que, dana] : danos) {
        SCOPED_TRACE(que);
        std::vector<uint8_t> b = base;
        // The damage functions receive the address of the state word. Names are filled for their
        // whole 32 bytes so no terminator remains, and -2 is written as FE FF FF FF, just below
        // the -1 that stands for no escape zone.
        dana(&b[inicio]);
        EXPECT_EQ(carga(b), 1);
    }
    // Any byte changed loads or fails, never more.
    for (size_t i = 0; i < base.size(); i++) {
        std::vector<uint8_t> b = base;
        // Flips all eight bits, so the byte is sure to change. The result is ignored because some
        // changed bytes still make a valid block.
        b[i] ^= 0xFF;
        carga(b);
    }
    // Every cut of the block fails the load.
    for (size_t largo = 0; largo < base.size(); largo += 5)
        EXPECT_EQ(carga({base.begin(), base.begin() + long(largo)}), 1) << largo;
    animal.datosTipo = &c->datos;
}

TEST_F(ComporNinoPrueba, UnObstaculoMovilLoHaceEsperarOHuir) {
    Prepara();
    // The fixture's cylinder: radius 10; the near ring reaches 5 x 5.5 + 10 + 100 = 137.5.
    mundo.obstaculos.Add(&tercero);
    // At 600 the obstacle is 100 from the child's x of 500: inside the near ring of 137.5 but
    // outside the radius of 10, so the child waits instead of fleeing.
    tercero.pos[0] = 600;
    c->cuentaObstaculos = 0;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_ESPERA_OBSTACULO);
    EXPECT_EQ(c->posPeligro.x, 600.0f);
    // Walking to the missionary, the child only orders its way again while the order holds.
    c->Mensaje(ComporNino::kMensajeSeguir, 0);
    g->dado = GestorMovimiento::EN_CURSO;
    const size_t ordenes = g->destinos.size();
    c->cuentaObstaculos = 0;
    // Kept above zero so the distance check is not due on this tick and the extra walk order can
    // be put down to the obstacle.
    c->cuentaDistancia = 5;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_A_MISIONERO);
    ASSERT_EQ(g->destinos.size(), ordenes + 1);
    EXPECT_EQ(g->destinos.back().x, c->destino.x);
    // Inside the obstacle's radius it flees, away from it.
    tercero.pos[0] = 505;
    c->cuentaObstaculos = 0;
    c->Update();
    EXPECT_EQ(c->GetEstado(), ComporNino::ENI_HUYE_OBSTACULO);
    EXPECT_LT(g->destinos.back().x, 500.0f);
    // Checked every fifth tick only, and not while waiting or fleeing.
    EXPECT_EQ(c->cuentaObstaculos, 4);
    mundo.obstaculos.Vacia();
}
