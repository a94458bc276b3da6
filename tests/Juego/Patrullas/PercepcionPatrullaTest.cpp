// The patrol's shared perception: admission by level and switches, messages queued always, bodies
// reported once, discards, the urgency order, known targets and records about entities gone.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/PercepcionPatrulla.h"
#include "Juego/Sentidos/Vista.h"
#include "Juego/Sonidos/GestorRuidos.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Drives PercepcionPatrulla through its inputs and reads back the queue of numbered stimuli it
// builds. The fixture wraps one sighting or one noise in a list and passes it to AnadeVisto, while
// messages go directly to RecibeMensaje; Tipos and Tiene then show which kinds got in. After Init
// or Vacia the queue holds one EPT_NINGUNO entry, so expected lists begin with it until PreTick
// sorts it to the end.
class PercepcionComun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(p.Init(), 0); }

    // One sighting of the entity where it stands.
    void Ve(Bicho& b) {
        // The list lives only for this call. The entry takes the entity's present position, so
        // moving the entity between two calls gives a sighting at another place.
        std::vector<EntradaPercibida> v(1);
        RefSegura::Set(&v[0].ref, &b);
        v[0].pos[0] = b.pos[0], v[0].pos[1] = b.pos[1], v[0].pos[2] = b.pos[2];
        v[0].poligono = b.poligono;
        p.AnadeVisto(&v, nullptr, nullptr);
    }
    // A sound of that kind from the source at (x, y).
    void Oye(int32_t clase, Bicho* fuente = nullptr, float x = 10, float y = 20) {
        // With the default arguments repeated calls describe the same sound, which the discard
        // test relies on; changing x makes it a different one.
        Ruido r;
        r.clase = clase, r.fuente = fuente, r.x = x, r.y = y, r.poligono = &suelo;
        std::vector<Ruido*> v{&r};
        p.AnadeVisto(nullptr, nullptr, &v);
    }
    // The kinds queued, in queue order.
    std::vector<int32_t> Tipos() const {
        std::vector<int32_t> t;
        for (const EstimuloPatrulla& e : p.GetCola()) t.push_back(e.tipo);
        return t;
    }
    bool Tiene(int32_t tipo) const {
        for (const EstimuloPatrulla& e : p.GetCola())
            if (e.tipo == tipo) return true;
        return false;
    }
    // A body of that side lying on the floor.
    void Cuerpo(Bicho& b, int32_t bando) {
        // This assignment replaces all the visibility bits. Bodies carry 0x4 here, while the
        // characters in the open further down carry 0x2.
        b.flagsVisibilidad = 0x4;
        b.bandoOriginal = bando;
        b.poligono = &suelo;
    }

    // Declared before p, so it is destroyed after it; noises and entities point at this polygon.
    PoligonoSuelo suelo;
    PercepcionPatrulla p;
};

} // namespace

TEST(EstimuloPatrulla, NivelEsCincuentaYDosMenosElTipoYLimpiaOInit) {
    EstimuloPatrulla e;
    EXPECT_EQ(e.valido, 0);
    e.tipo = 23;
    // 52 - 23 = 29. The next kind, 24, gives 28 and is the first of the two to count as slight.
    EXPECT_EQ(e.GetNivel(), 29);
    EXPECT_FALSE(e.IsLeve());
    e.tipo = 24;
    EXPECT_EQ(PrioridadEstimulo(e), 28);
    EXPECT_TRUE(e.IsLeve());
    // Limpia and Init leave opposite states: the first an invalid entry with its full duration,
    // the second a valid entry of kind EPT_NINGUNO.
    e.Limpia();
    EXPECT_EQ(e.tipo, EPT_LIMPIO);
    EXPECT_EQ(e.valido, 0);
    EXPECT_EQ(e.duracion, EstimuloPatrulla::kDuracion);
    e.Init();
    EXPECT_EQ(e.tipo, EPT_NINGUNO);
    EXPECT_EQ(e.valido, 1);
}

TEST_F(PercepcionComun, ElNivelTopaEnVeintinueveYSoloAdmiteHastaElVeintitres) {
    // SetNivel returns the level really applied, so 40 comes back as the cap of 29.
    EXPECT_EQ(p.SetNivel(40), 29u);
    EXPECT_EQ(p.GetNivel(), 29u);
    // A kind passes when 52 minus its number reaches the level: at 29, kind 23 just passes and 24,
    // worth 28, does not. Lowering the level to 28 lets 24 in.
    for (int32_t k = 0; k < kNumTiposEstimuloPatrulla; k++) EXPECT_EQ(p.IsAdmisible(k), k <= 23) << k;
    EXPECT_EQ(p.SetNivel(28), 28u);
    EXPECT_TRUE(p.IsAdmisible(24));

    // What the soldiers hear goes through the same door.
    p.SetNivel(29);
    Oye(-1);
    Oye(8);
    EXPECT_TRUE(Tiene(23));
    EXPECT_FALSE(Tiene(26));
    p.Vacia();
    // The switch works apart from the level: kind 23 still reaches 29 but is now refused.
    p.SetIgnorado(23, 1);
    Oye(-1);
    EXPECT_FALSE(Tiene(23));
}

TEST_F(PercepcionComun, LosMensajesSeEncolanSeaCualSeaElNivel) {
    p.SetNivel(29);
    // With the top level and every kind switched off, anything queued below has bypassed both
    // filters.
    for (int32_t k = 0; k < kNumTiposEstimuloPatrulla; k++) p.SetIgnorado(k, 1);
    Bicho b;
    struct Caso {
        int32_t codigo;
        intptr_t datos;
        int32_t tipo;
    };
    // Code 50 chooses its kind from its data, giving 0, 1 or 4 here; the other codes are each
    // tried with one value.
    const Caso casos[] = {
        {50, 0x43444553, 0}, {50, 0x53414C43, 1}, {50, 0x41424344, 4},    {3, 7, 3},
        {5, 9, 5},           {186, 11, 45},       {85, intptr_t(&b), 51},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        p.Vacia();
        p.RecibeMensaje(c.codigo, c.datos);
        ASSERT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO, c.tipo}));
        const EstimuloPatrulla& e = p.GetCola().back();
        // Message 85 carries an entity's address, read back through GetBicho; the others keep
        // their number in dato.
        if (c.codigo == 85)
            EXPECT_EQ(e.GetBicho(), &b);
        else
            EXPECT_EQ(e.dato, int32_t(c.datos));
    }
    // A message the perception does not know gives nothing; an equal one is queued once.
    p.Vacia();
    p.RecibeMensaje(999, 1);
    p.RecibeMensaje(3, 7);
    p.RecibeMensaje(3, 7);
    EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO, 3}));
}

TEST_F(PercepcionComun, UnCuerpoSeInformaUnaVezYLuegoEsYaVisto) {
    struct Caso {
        int32_t bando, primero, luego;
    };
    const Caso casos[] = {{BANDO_ALEMAN, 21, 37}, {BANDO_ALIADO, 22, 38}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.bando);
        Bicho b;
        Cuerpo(b, c.bando);
        p.Vacia();
        Ve(b);
        EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO, c.primero}));
        // Emptying the queue does not forget that the body was reported, so the second sighting
        // gives 37 instead of 21, or 38 instead of 22.
        p.Vacia();
        Ve(b);
        EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO, c.luego}));
    }
    // A neutral body is nothing; an overlooked one is never queued.
    Bicho n, conocido;
    Cuerpo(n, BANDO_NEUTRAL);
    Cuerpo(conocido, BANDO_ALEMAN);
    p.AnadeConocido(&conocido);
    p.Vacia();
    Ve(n);
    Ve(conocido);
    EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO}));
}

TEST_F(PercepcionComun, UnDescarteCallaLosIgualesMilQuinientosTicks) {
    Oye(-1);
    ASSERT_TRUE(Tiene(23));
    p.Descarta(p.GetCola().back());
    // Each pass spends one PreTick of the discard's life, and the last pass must still be silent.
    // Vacia at the end of a pass leaves the discard in force.
    for (int t = 1; t <= EstimuloPatrulla::kDuracion; t++) {
        Oye(-1);
        p.PreTick();
        ASSERT_FALSE(Tiene(23)) << t;
        // Another place is another stimulus.
        Oye(-1, nullptr, 99, 20);
        ASSERT_TRUE(Tiene(23));
        p.Vacia();
    }
    EXPECT_EQ(p.GetNumDescartados(), 0u);
    Oye(-1);
    p.PreTick();
    EXPECT_TRUE(Tiene(23));
}

TEST_F(PercepcionComun, ElPreTickOrdenaPorUrgenciaYSiguienteLosDaEnOrden) {
    p.RecibeMensaje(186, 1);         // 45
    p.RecibeMensaje(5, 2);           // 5
    Oye(16);                         // 50
    p.RecibeMensaje(50, 0x43444553); // 0
    Oye(-1);                         // 23
    p.PreTick();
    // EPT_NINGUNO was first in the queue and ends last; the rest go by ascending kind, whatever
    // order they arrived in.
    EXPECT_EQ(Tipos(), (std::vector<int32_t>{0, 5, 23, 45, 50, EPT_NINGUNO}));
    std::vector<int32_t> dados;
    EstimuloPatrulla e;
    // The EPT_NINGUNO entry is handed out as valid, so it is collected too; only the call after it
    // returns an invalid stimulus and ends the loop.
    for (p.Siguiente(e); e.valido; p.Siguiente(e)) dados.push_back(e.tipo);
    EXPECT_EQ(dados, (std::vector<int32_t>{0, 5, 23, 45, 50, EPT_NINGUNO}));
}

TEST_F(PercepcionComun, TrasVaciaSiguienteDaNingunoYLuegoNada) {
    p.RecibeMensaje(3, 1);
    p.Vacia();
    EstimuloPatrulla e;
    p.Siguiente(e);
    EXPECT_EQ(e.valido, 1);
    EXPECT_EQ(e.tipo, EPT_NINGUNO);
    p.Siguiente(e);
    EXPECT_EQ(e.valido, 0);
}

TEST_F(PercepcionComun, UnaColaBloqueadaNoTomaNada) {
    p.colaBloqueada = 1;
    p.RecibeMensaje(3, 1);
    Oye(-1);
    EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO}));
}

TEST_F(PercepcionComun, LosObjetivosConocidosSonAliadosSinRepetir) {
    // Seen without an alarm and far from any member: kind 46 for an enemy in the open.
    Bicho aliado, neutral, detenido;
    for (Bicho* b : {&aliado, &neutral, &detenido}) {
        b->flagsVisibilidad = 0x2;
        b->poligono = &suelo;
        b->bandoOriginal = BANDO_ALIADO;
    }
    neutral.bandoOriginal = BANDO_NEUTRAL;
    // This extra bit keeps the character out of the known targets, though sighting him still
    // queues kind 46.
    detenido.flagsVisibilidad |= 0x20;
    Ve(aliado);
    Ve(neutral);
    Ve(detenido);
    // Moved so that the second sighting is not equal to the first: four entries are queued, yet he
    // is listed as a target once.
    aliado.pos[0] = 50;
    Ve(aliado);
    EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO, 46, 46, 46, 46}));
    p.PreTick();
    ASSERT_EQ(p.GetObjetivosConocidos().size(), 1u);
    EXPECT_EQ(p.GetObjetivosConocidos()[0].objetivo.GetBicho(), &aliado);
    // Vacia also clears the known targets, unlike discards and reported bodies.
    p.Vacia();
    EXPECT_TRUE(p.GetObjetivosConocidos().empty());
}

// A body met (message 38) is classified as a sighting, unless the developer's invisibility is on.
TEST_F(PercepcionComun, UnaVentanaOPuertaVistaDaLoQueVaHaciaElla) {
    // The characters on their way to a seen window or door are classified in its place; the
    // passage itself is never a stimulus, nor is an overlooked character.
    Bicho cuerpo, conocido;
    Cuerpo(cuerpo, BANDO_ALEMAN);
    Cuerpo(conocido, BANDO_ALIADO);
    p.AnadeConocido(&conocido);
    DatosVentana ventana;
    DatosPuerta puerta;
    // The overlooked character comes first, so the body behind him must still be found.
    ventana.aproximandose = {&conocido, &cuerpo};
    puerta.aproximandose = {&conocido, &cuerpo};
    struct Caso {
        int32_t tipo;
        DatosEspecificos* datos;
        uint32_t bits;
        std::vector<int32_t> esperados;
    };
    // The last two cases each lack one condition: the 0x40 bit, or a window or door type.
    const std::vector<Caso> casos = {
        {TPB_VENTANA, &ventana, 0x40, {EPT_NINGUNO, 21}},
        {TPB_PUERTA, &puerta, 0x40, {EPT_NINGUNO, 21}},
        {TPB_VENTANA, &ventana, 0, {EPT_NINGUNO}},
        {0, &ventana, 0x40, {EPT_NINGUNO}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo * 100 + int32_t(c.bits));
        Bicho paso;
        paso.tipo = c.tipo, paso.datosTipo = c.datos, paso.flagsVisibilidad = c.bits;
        paso.poligono = &suelo;
        // A full Init, since Vacia would keep the body as already reported and the second case
        // would give 37 instead of 21.
        p.Init();
        p.AnadeConocido(&conocido);
        Ve(paso);
        EXPECT_EQ(Tipos(), c.esperados);
        // The data are locals of the test, so the passage lets go of them before it is destroyed.
        paso.datosTipo = nullptr;
    }
}

TEST_F(PercepcionComun, UnChoqueSeClasificaSalvoInvisible) {
    Bicho intruso;
    intruso.flagsVisibilidad = 0x2;
    intruso.poligono = &suelo;
    intruso.bandoOriginal = BANDO_ALIADO;
    for (const bool invisible : {false, true}) {
        SCOPED_TRACE(invisible);
        p.Vacia();
        GetEstadoPartida().invisible = invisible;
        p.RecibeMensaje(38, intptr_t(&intruso));
        // The switch is global, so it is put back at once and cannot affect later cases or tests.
        GetEstadoPartida().invisible = false;
        const std::vector<int32_t> esperados =
            invisible ? std::vector<int32_t>{EPT_NINGUNO} : std::vector<int32_t>{EPT_NINGUNO, 46};
        EXPECT_EQ(Tipos(), esperados);
    }
}

TEST_F(PercepcionComun, LoQueHablaDeUnBichoIdoSeTiraEnElPreTick) {
    auto b = std::make_unique<Bicho>();
    Cuerpo(*b, BANDO_ALEMAN);
    Ve(*b);
    auto d = std::make_unique<Bicho>();
    Cuerpo(*d, BANDO_ALIADO);
    Ve(*d);
    // The last entry is the second body's, so one entity is left in the queue and the other in a
    // discard.
    p.Descarta(p.GetCola().back());
    ASSERT_EQ(p.GetNumDescartados(), 1u);
    ASSERT_TRUE(Tiene(21));
    b.reset();
    d.reset();
    p.PreTick();
    EXPECT_EQ(Tipos(), (std::vector<int32_t>{EPT_NINGUNO}));
    // The discard goes after a single tick, well before its duration, because its entity no longer
    // exists.
    EXPECT_EQ(p.GetNumDescartados(), 0u);
}
