// Dog food: its flight after a throw, its smell, its bites, rotting, drugging, its way back to the
// kennel or its place, and its saved block.
#include "comun/MundoPrueba.h"
#include "comun/NodosMsb.h"
#include "comun/SectoresPrueba.h"
#include "comun/StreamsGrabacion.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Comportamientos/ComporComidaPerro.h"
#include "Juego/Comportamientos/ComporLanzable.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/TablaSectores.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Sonidos/GestorRuidos.h"
#include "utils/Memoria.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives one piece of dog food through its life by sending events to its entity and counting
// Update calls. `Crea` sets the scene, events such as a throw, a bite or drugging arrive through
// NotifyEvento, and the tests then read back the smell, the world lists, the type and the
// counters. The smell is a noise held by the noise manager, so the manager and the sectors must be
// in the world before `Crea` runs. Several tests call `Crea` once per table row, and `QuitaBicho`
// between rows frees the food for the next.
class ComporComidaPerroPrueba : public PruebaNodosMsb {
protected:
    void SetUp() override {
        PruebaNodosMsb::SetUp();
        anterior = g_Mundo;
        g_Mundo = &mundo;
        ruidos.Init();
        mundo.gestorRuidos = &ruidos;
        ASSERT_EQ(InstalaSectoresPrueba(sectores, {{2, 0, 3}}), 0);
        mundo.tablaSectores = &sectores;
        RegistraBichos(mundo, {&comida, &perrera, &lanzador});
        perrera.contenido = CreaObjeto<ContenidoBicho>();
        ASSERT_EQ(perrera.contenido->Init(&perrera), 0);
        // Two polygons of the same sector: the food starts on the first, and the second serves as
        // the place it is carried off to.
        suelo = sectores.GetSector(0)->GetPoligono(0);
        otroSuelo = sectores.GetSector(0)->GetPoligono(1);
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so `c` goes before `comida`; the entity must not
        // keep a pointer to it.
        comida.compor = nullptr;
        c.QuitaBicho();
        // SetUp created the kennel's contents with CreaObjeto, so the fixture has to destroy them
        // itself.
        DestruyeObjeto(perrera.contenido);
        VaciaBichos(mundo);
        ruidos.QuitaTodos();
        mundo.gestorRuidos = nullptr;
        mundo.tablaSectores = nullptr;
        g_Mundo = anterior;
        PruebaNodosMsb::TearDown();
    }
    // Read, joined and active, lying at (10, 0) on the first polygon unless in the kennel.
    void Crea(const char* texto, bool enPerrera = false) {
        comida.pos[0] = 10, comida.pos[1] = 0, comida.pos[2] = 0;
        comida.poligono = suelo;
        mundo.AddBichoAListas(&comida, LISTA_SELE | LISTA_VISI | LISTA_EJEC);
        ASSERT_EQ(c.Init(texto ? Nodo(texto) : nullptr), 0);
        ASSERT_EQ(c.SetBicho(&comida), 0);
        // Events sent to the entity reach the behaviour through this pointer, so it is set before
        // the food can enter the kennel.
        comida.compor = &c;
        if (enPerrera) {
            // Done before PostInit: the kennel test expects the container to count as the food's
            // home as soon as `Crea` returns.
            ASSERT_EQ(perrera.AddContenido(&comida), 0);
        }
        c.PostInit();
    }
    // A finished noise may still be referenced by the food, so the pointer alone does not mean
    // that it smells.
    bool Huele() const { return c.GetOlor() && !c.GetOlor()->terminado; }
    // Both bits are required; food that is in just one of the two lists does not count as being in
    // the world.
    bool EnMundo() const { return (comida.listasMundo & (LISTA_SELE | LISTA_VISI)) == (LISTA_SELE | LISTA_VISI); }

    Mundo mundo;
    Mundo* anterior = nullptr;
    GestorRuidos ruidos;
    TablaSectores sectores;
    PoligonoSuelo* suelo = nullptr;
    PoligonoSuelo* otroSuelo = nullptr;
    Bicho comida{"COMIDA"}, perrera{"PERRERA"}, lanzador{"COMANDO"};
    ComporComidaPerro c;
};

} // namespace

TEST_F(ComporComidaPerroPrueba, SeAnunciaComoComidaYHueleEnElMundo) {
    Crea(nullptr);
    EXPECT_EQ(comida.tipo, 59u);
    EXPECT_EQ(comida.datosTipo, &c.datosComida);
    EXPECT_NE(comida.flagsC & 0x40000, 0u);
    EXPECT_NE(comida.flagsA & 0x1000, 0u);
    EXPECT_NE(comida.flagsControl2 & 0x800000, 0u);
    EXPECT_TRUE(Huele());
    EXPECT_EQ(c.GetOlor()->clave, IdCuatroLetras("PCHU"));
    char icono[64] = {};
    EXPECT_STREQ(c.GetNombreIcono(icono), "CComidaPerro");
    // Picked up it stops smelling; put down again it smells.
    comida.NotifyEvento(ComporComidaPerro::kMetida, 0);
    EXPECT_FALSE(Huele());
    comida.NotifyEvento(ComporComidaPerro::kSacada, 0);
    EXPECT_TRUE(Huele());
    // Codes outside 42..242 are ignored.
    comida.NotifyEvento(5, 0);
    EXPECT_TRUE(Huele());
}

// A throw takes the food out of the world at once and hides it; it comes back when the flight
// count has run out.
TEST_F(ComporComidaPerroPrueba, LanzadaANoventaUnidadesCaeAlCuartoTick) {
    struct Caso {
        float distancia;
        int32_t ticksVuelo;
    } casos[] = {{90, 3}, {29, 0}, {0, 0}, {61, 2}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.distancia);
        Crea(nullptr);
        RegistroLanzamiento r;
        r.lanzador = &lanzador;
        r.pos[0] = k.distancia;
        r.poligono = suelo;
        // The throw record travels as an integer, so it has to be alive while the event is
        // handled.
        comida.NotifyEvento(ComporComidaPerro::kLanzada, reinterpret_cast<intptr_t>(&r));
        EXPECT_EQ(c.GetTicksVuelo(), k.ticksVuelo);
        EXPECT_FALSE(EnMundo());
        EXPECT_FALSE(comida.visibleDeseado);
        for (int32_t t = 1; t <= k.ticksVuelo; t++) {
            c.Update();
            EXPECT_FALSE(EnMundo()) << t;
        }
        // Landing takes one Update beyond the count. A count of 3 lands on the fourth, and a count
        // of 0 still needs one; the counter then reads -1, which means not in flight.
        c.Update();
        EXPECT_TRUE(EnMundo());
        EXPECT_TRUE(comida.visibleDeseado);
        EXPECT_EQ(c.GetTicksVuelo(), -1);
        c.QuitaBicho();
    }
}

TEST_F(ComporComidaPerroPrueba, DosBocadosYVuelveALaPerreraSinDroga) {
    Crea("[ .NUMBOCADOS 2 .VUELVE_AL_AGOTARSE 1 ]", true);
    EXPECT_EQ(c.GetCasa(), &perrera);
    EXPECT_FALSE(Huele());
    const float fuera[3] = {50, 0, 0};
    // Taking the food out of the kennel is enough to start the smell, with no Update in between.
    ASSERT_EQ(perrera.DropContenidoEn(&comida, fuera, suelo, 0), 0);
    EXPECT_TRUE(Huele());
    comida.NotifyEvento(ComporComidaPerro::kNarcotizada, 0);
    EXPECT_EQ(comida.tipo, 113u);
    char icono[64] = {};
    EXPECT_STREQ(c.GetNombreIcono(icono), "CComidaPerroNarcotizada");
    comida.NotifyEvento(ComporComidaPerro::kBocado, 0);
    EXPECT_EQ(c.GetBocados(), 1);
    EXPECT_EQ(comida.contenedor, nullptr);
    // The second of two bites exhausts the food. Since it returns when used up, it goes back into
    // the kennel with both bites restored, the drug gone and its type back from 113 to 59, and it
    // is silent because it is inside a container.
    comida.NotifyEvento(ComporComidaPerro::kBocado, 0);
    EXPECT_EQ(comida.contenedor, &perrera);
    EXPECT_EQ(c.GetBocados(), 2);
    EXPECT_FALSE(c.IsNarcotizada());
    EXPECT_EQ(comida.tipo, 59u);
    EXPECT_FALSE(Huele());
}

TEST_F(ComporComidaPerroPrueba, PodridaVuelveASuSitioYVuelveAOler) {
    // With a count of 3 the first two updates leave the food at x 100. The third takes it back to
    // x 10 on its own polygon, restarts the count at 3 and lets it smell again.
    Crea("[ .TIEMPOPUDRIRSE 3 .VUELVE_AL_AGOTARSE 1 ]");
    // Carried off to another polygon.
    const float lejos[3] = {100, 0, 0};
    comida.SetPosicion(0, lejos, otroSuelo);
    c.Update();
    c.Update();
    EXPECT_EQ(comida.pos[0], 100.0f);
    c.Update();
    EXPECT_EQ(comida.pos[0], 10.0f);
    EXPECT_EQ(comida.poligono, suelo);
    EXPECT_NE(comida.flagsEstado & 0x4000, 0u);
    EXPECT_EQ(c.GetTicksPudrirse(), 3);
    EXPECT_TRUE(Huele());
}

TEST_F(ComporComidaPerroPrueba, SinVolverSeAgotaOSePudreYAsiSeQueda) {
    // Without .VUELVE_AL_AGOTARSE the two endings differ: food eaten up leaves the world, while
    // rotten food stays in it and only loses its smell.
    struct Caso {
        const char* texto;
        int32_t bocados;
        int32_t ticks;
        bool huele, enMundo;
    } casos[] = {
        // Never rots, no limit: smells for ever.
        {nullptr, 5, 500, true, true},
        {"[ .NUMBOCADOS 1 ]", 1, 1, false, false},
        {"[ .NUMBOCADOS 3 ]", 1, 1, true, true},
        // Rotten food stays rotten and silent.
        {"[ .TIEMPOPUDRIRSE 2 ]", 0, 50, false, true},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.texto ? k.texto : "-");
        Crea(k.texto);
        for (int32_t i = 0; i < k.bocados; i++) comida.NotifyEvento(ComporComidaPerro::kBocado, 0);
        for (int32_t t = 0; t < k.ticks; t++) c.Update();
        EXPECT_EQ(Huele(), k.huele);
        EXPECT_EQ(EnMundo(), k.enMundo);
        // Fifty updates on a count of 2 must leave it at 0, neither negative nor restarted.
        if (k.texto && std::string(k.texto).find("PUDRIRSE") != std::string::npos) {
            EXPECT_EQ(c.GetTicksPudrirse(), 0);
        }
        c.QuitaBicho();
    }
}

TEST_F(ComporComidaPerroPrueba, BloqueGuardadoYCuentasFueraDeRango) {
    // One bite and one update later the block should hold 3 bites and 29 ticks, which the loaded
    // copy is checked against.
    Crea("[ .NUMBOCADOS 4 .TIEMPOPUDRIRSE 30 .VUELVE_AL_AGOTARSE 1 ]");
    comida.NotifyEvento(ComporComidaPerro::kNarcotizada, 0);
    comida.NotifyEvento(ComporComidaPerro::kBocado, 0);
    c.Update();
    // The noise joins the manager's list at its next step.
    ruidos.Update();
    ASSERT_NE(c.GetOlor(), nullptr);
    std::vector<uint8_t> bytes = GrabaBloque(c);
    // Cleared so that the load has to set the type and the data pointer again, here to the drugged
    // type.
    comida.tipo = 0;
    comida.datosTipo = nullptr;
    ComporComidaPerro d;
    auto r = Lector(bytes);
    ASSERT_EQ(d.Serializa(0, r.get()), 0);
    EXPECT_EQ(comida.tipo, 113u);
    EXPECT_EQ(comida.datosTipo, &d.datosComida);
    EXPECT_EQ(d.GetBocados(), 3);
    EXPECT_EQ(d.GetTicksPudrirse(), 29);
    // The copy must find the noise that already exists instead of starting a second one.
    EXPECT_EQ(d.GetOlor(), c.GetOlor());
    EXPECT_EQ(GrabaBloque(d), bytes);
    d.ClearBicho();
    // The tail: returns and drugged bytes, two zero bytes, four words.
    const size_t cola = bytes.size() - 20;
    struct Malo {
        const char* nombre;
        size_t at;
        uint8_t valor;
    } malos[] = {{"returns byte 2", cola, 2}, {"drugged byte 7", cola + 1, 7}, {"initial bites -2", cola + 7, 0xff}};
    for (const Malo& m : malos) {
        SCOPED_TRACE(m.nombre);
        std::vector<uint8_t> b = bytes;
        b[m.at] = m.valor;
        // A little-endian -2 is fe ff ff ff. The table supplies the top byte and this line the
        // other three of the first word in the tail.
        if (m.at == cola + 7) b[cola + 4] = 0xfe, b[cola + 5] = b[cola + 6] = 0xff;
        ComporComidaPerro e;
        auto rm = Lector(b);
        EXPECT_EQ(e.Serializa(0, rm.get()), 1);
        EXPECT_FALSE(e.IsActivo());
        e.ClearBicho();
    }
    // The load into `d` redirected this pointer, so it is aimed back at the behaviour that the
    // fixture still holds.
    comida.datosTipo = &c.datosComida;
}
