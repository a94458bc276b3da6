// The shark: the prey it prefers and how long it circles it, when it bites, how it dies, its fin,
// and its saved block.
#include "comun/MundoPrueba.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Animales/Animal.h"
#include "Juego/Animales/ComporTiburon.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Caminos/PathTool.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Sentidos/Vista.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Exercises the shark's behaviour in a one-sector world with two possible prey, from picking one
// through circling and biting to its death and its saved block. Tests fill the vision by hand with
// Ve, advance with Update and send touches and impacts straight to Mensaje. The first prey carries
// a behaviour that notes the template type of the impacts it receives, which is how a bite is
// seen. The fixture puts its own world in g_Mundo and gives the former one back at the end.
class Presa : public Compor {
public:
    void Mensaje(int32_t e, intptr_t p) override {
        if (e == 5 && p) plantillas.push_back(reinterpret_cast<const MensajeImpacto*>(p)->plantilla->datos.tipo);
    }
    std::vector<int32_t> plantillas;
};

class Tiburon : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
        // The shark holds a path tool, so the tool table is made ready before the shark itself.
        PathTool::InitTabla(PathTool::kCapacidadMision);
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{2, 0, 4}}), 0);
        mundo.tablaSectores = &sectores;
        suelo = sectores.GetSector(0)->GetPoligono(0);
        tiburon.poligono = suelo;
        tiburon.vida = tiburon.vidaMaxima = 100;
        tiburon.SetVista(&vista);
        vista.SetDueno(&tiburon);
        vista.SetActiva(true);
        for (Bicho* b : {&buzo, &otro}) b->poligono = suelo;
        buzo.SetComportamiento(&presa);
        RegistraBichos(mundo, {&tiburon, &buzo, &otro});
        ASSERT_EQ(c.Init(nullptr), 0);
        ASSERT_EQ(c.SetBicho(&tiburon), 0);
    }
    void TearDown() override {
        c.QuitaBicho();
        c.Libera();
        // presa is declared after the entities and so destroyed before them; detached here, buzo
        // is not left pointing at a dead behaviour.
        buzo.SetComportamiento(nullptr);
        tiburon.SetVista(nullptr);
        VaciaBichos(mundo);
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
    }
    // The order of calls is the order in the vision, on which the choice of prey depends. Each
    // call appends an entry and adds its type bit to those the entity already has; a negative bit
    // adds none.
    void Ve(Bicho* b, float x, int bit, int32_t bando = BANDO_NEUTRAL) {
        if (bit >= 0) Animal::PonBitTipo(b, bit, true);
        b->pos[0] = x;
        b->bando = bando;
        vista.percibidos.emplace_back();
        RefSegura::Set(&vista.percibidos.back().ref, b);
    }
    TablaSectores sectores;
    Mundo mundo;
    Mundo* anterior = nullptr;
    Vista vista;
    Bicho tiburon{"TIBURON1"}, buzo{"BUZO"}, otro{"NADADOR"};
    Presa presa;
    PoligonoSuelo* suelo = nullptr;
    ComporTiburon c;
};

} // namespace

TEST_F(Tiburon, ClaseDePresaYTiempoDeCaza) {
    struct Caso {
        std::vector<int> bits;
        uint8_t preferente;
        int32_t clase;
    };
    // A preferred prey scores 10 more: bit 1 alone gives 3, or 13 when preferred, and no bit at
    // all gives 10. Bit 11 lowers bit 1 from 3 to 2, and bit 20 beside bit 0 gives 1.
    const Caso casos[] = {
        {{}, 0, 0},  {{20, 0}, 0, 1}, {{11, 1}, 0, 2}, {{0, 1}, 0, 5},
        {{1}, 0, 3}, {{1}, 1, 13},    {{}, 1, 10},     {{5}, 0, 0},
    };
    for (const Caso& k : casos) {
        Bicho b("X");
        for (int n : k.bits) Animal::PonBitTipo(&b, n, true);
        b.presaPreferente = k.preferente;
        EXPECT_EQ(ComporTiburon::GetClasePresa(&b), k.clase) << k.bits.size() << " " << int(k.preferente);
    }
    EXPECT_EQ(ComporTiburon::GetClasePresa(nullptr), 0);
    struct Tiempo {
        int32_t bando;
        uint32_t flags;
        int32_t ticks;
    };
    // The side sets the time unless a state flag does: 0x20 raises ALEMAN from 0 to 100, and 0x1
    // cuts ALIADO from 750 to 100.
    const Tiempo tiempos[] = {{BANDO_ALIADO, 0, 750},
                              {BANDO_ALEMAN, 0, 0},
                              {BANDO_NEUTRAL, 0, -1},
                              {BANDO_ALEMAN, 0x20, 100},
                              {BANDO_ALIADO, 0x1, 100}};
    for (const Tiempo& t : tiempos) {
        Bicho b("X");
        b.bando = t.bando;
        b.flagsEstado = t.flags;
        EXPECT_EQ(ComporTiburon::GetTicksCaza(&b), t.ticks) << t.bando << " " << t.flags;
    }
    EXPECT_EQ(ComporTiburon::GetTicksCaza(nullptr), -1);
}

TEST_F(Tiburon, EligeLaPrimeraDeLaClaseMasAltaYDejaLaQueSaleDeLaVista) {
    // The first of a class stays even when a later one of the same class is nearer.
    Ve(&buzo, 300, 1);
    Ve(&otro, 50, 1);
    EXPECT_EQ(c.EligePresa(), &buzo);
    // A higher class farther away is not taken.
    vista.percibidos.clear();
    // Ve adds bits without removing old ones; uncleared, otro would carry bit 1 from the first
    // case besides bit 0.
    buzo.SetBitsTipo(0);
    otro.SetBitsTipo(0);
    Ve(&buzo, 50, 1);
    Ve(&otro, 300, 0);
    EXPECT_EQ(c.EligePresa(), &buzo);
    // A prey of the ALEMAN side (no circling time) is never taken.
    vista.percibidos.clear();
    Ve(&otro, 10, 0, BANDO_ALEMAN);
    EXPECT_EQ(c.EligePresa(), nullptr);
    // The current prey out of sight is dropped.
    c.presa = &buzo;
    EXPECT_EQ(c.EligePresa(), nullptr);
    EXPECT_EQ(c.presa, nullptr);
}

TEST_F(Tiburon, MuerdeSoloTrasElToqueDeSuPresaYVuelveARodear) {
    // A neutral prey has circling time -1, so each of the next three ticks moves one step on: prey
    // chosen while patrolling, then circling, then attack.
    Ve(&buzo, 60, 0);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_PATRULLA);
    EXPECT_EQ(c.presa, &buzo);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_RODEA);
    EXPECT_EQ(c.ticksCaza, -1);
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_ATACA);
    for (int i = 0; i < 3; i++) c.Update();
    // Three ticks of attack and the touch of another entity leave the prey unbitten; it takes the
    // touch of buzo itself, the chosen prey.
    c.Mensaje(ComporTiburon::kMensajeTocado, reinterpret_cast<intptr_t>(&otro));
    c.Update();
    EXPECT_TRUE(presa.plantillas.empty());
    EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_ATACA);
    c.Mensaje(ComporTiburon::kMensajeTocado, reinterpret_cast<intptr_t>(&buzo));
    c.Update();
    ASSERT_EQ(presa.plantillas.size(), 1u);
    EXPECT_EQ(presa.plantillas[0], ComporTiburon::kPlantillaMordisco);
    EXPECT_EQ(GetFilaPlantillaOrden(14).cantidad, 75);
    EXPECT_EQ(c.valorAtaque, 14);
    EXPECT_EQ(c.esperando, 1);
    // The tool is free: circling again.
    c.Update();
    EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_RODEA);
}

TEST_F(Tiburon, UnImpactoLoMataEnCualquierEstadoYNoHayAletaSinSuperficie) {
    for (int32_t e : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(e);
        // Each pass undoes what the previous impact changed, so the checks after Mensaje prove
        // this state's own death, reached without an Update.
        tiburon.flagsEstado = 0;
        tiburon.vida = 100;
        tiburon.flagsSeleccion = 0x2;
        vista.SetActiva(true);
        c.estado = e;
        c.Mensaje(ComporTiburon::kMensajeImpacto, 0);
        EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_MURIENDO);
        EXPECT_EQ(tiburon.vida, 0);
        EXPECT_EQ(tiburon.flagsEstado & 0x1, 0x1u);
        EXPECT_EQ(tiburon.flagsSeleccion & 0x2, 0u);
        EXPECT_FALSE(vista.IsActiva());
        EXPECT_EQ(tiburon.GetBitsTipo(), 0u);
    }
    // The dying animation runs out, then it lies dead.
    for (int i = 0; i < 5; i++) c.Update();
    EXPECT_EQ(c.GetEstado(), ComporTiburon::ETB_MUERTO);
    EXPECT_EQ(c.aletaVisible, 0);
}

TEST_F(Tiburon, ElBloqueGuardadoVuelveIgualYElCortadoSeRechaza) {
    // An ALIADO prey gives 750 ticks of circling, so the second tick leaves the shark in RODEA
    // with a countdown worth saving; a neutral one would bring the attack on the next tick.
    Ve(&buzo, 60, 1, BANDO_ALIADO);
    c.Update();
    c.Update();
    ASSERT_EQ(c.GetEstado(), ComporTiburon::ETB_RODEA);
    StreamGrabacionEscritura w(64, 64);
    ASSERT_EQ(c.Serializa(1, &w), 0);
    const std::vector<uint8_t> bytes = BytesEscritos(w);
    {
        ComporTiburon copia;
        auto r = Lector(bytes);
        ASSERT_EQ(copia.Serializa(0, r.get()), 0) << r->GetError();
        EXPECT_EQ(copia.GetEstado(), ComporTiburon::ETB_RODEA);
        EXPECT_EQ(copia.presa, &buzo);
        EXPECT_EQ(copia.ticksCaza, c.ticksCaza);
        StreamGrabacionEscritura w2(64, 64);
        ASSERT_EQ(copia.Serializa(1, &w2), 0);
        EXPECT_EQ(BytesEscritos(w2), bytes);
        copia.QuitaBicho();
    }
    for (size_t largo = 0; largo < bytes.size(); largo += 5) {
        ComporTiburon x;
        auto rr = Lector(std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(largo)));
        // Cuts from 0 bytes upward in steps of 5 must fail with 1 and leave no path tool.
        EXPECT_EQ(x.Serializa(0, rr.get()), 1) << largo;
        EXPECT_EQ(x.pathTool, nullptr);
    }
}
