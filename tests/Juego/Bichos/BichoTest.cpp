// The entity: reset values, sides and the world's side lists, initialisation from code, release,
// events to the behaviour, the help text, counters and the links other entities hold.
#include "comun/MundoPrueba.h"
#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/Memoria.h"
#include "utils/TablaCadenas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Effectively in the list: queued commands count.
bool Contiene(const ListaDiferida<Bicho*>& lista, Bicho* b) { return lista.EstaPresente(b); }

// A behaviour that records the events it receives and may give a help text.
class ComporEco : public Compor {
public:
    // Keeps the pairs in arrival order without passing them to the base class, so a test can check
    // both the order and the parameter of each delivery.
    void Mensaje(int32_t evento, intptr_t parametro) override { recibidos.push_back({evento, parametro}); }
    const char* GetTextoAyuda() override { return texto; }

    std::vector<std::pair<int32_t, intptr_t>> recibidos;
    // Null means the behaviour has no text of its own, and the entity then falls back to the
    // string table.
    const char* texto = nullptr;
};

// A world installed for the test's duration.
class BichoMundo : public ::testing::Test {
protected:
    // The entities under test reach the world through g_Mundo, so the fixture's world takes its
    // place before the body runs. The body's local entities are destroyed before TearDown, while
    // this world is still the installed one.
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    void TearDown() override { g_Mundo = anterior; }

    Mundo mundo;
    Mundo* anterior = nullptr;
};

} // namespace

// Every field first gets a value that differs from the one Reset gives, so a field Reset skipped
// would show. The second group holds words that Reset must leave alone; moving a field from one
// group to the other changes what survives a Reset.
TEST(Bicho, ResetDaSusValoresYRespetaLosCamposDelConstructor) {
    Bicho b;
    b.flagsA = 0x80, b.flagsB = 0x10, b.flagsSeleccion = 0x20, b.permisosConduccion = 3, b.flagsC = 5;
    b.flagsControl = 0x2, b.flagsControl2 = 0x1, b.flagsD = 0x2, b.flagsEstado = 0x21, b.flagsZona = 0x8;
    b.listasMundo = 0x41, b.marcasMundo = 1, b.radioManejo = 9;
    b.tipoColision = 0, b.bando = b.bandoOriginal = 0, b.tipoMotor = 14, b.indiceVoz = 3, b.vida = 50;
    // One changed coordinate is enough, because the loop below checks them all. The value 1e8 is
    // exact in a float, so comparing with equality holds.
    b.posDibujada[1] = 0, b.visible = 0, b.flagsFlash = 0x40;
    b.Reset();

    EXPECT_EQ(b.tipoColision, 6u);
    EXPECT_EQ(b.bando, BANDO_NEUTRAL);
    EXPECT_EQ(b.bandoOriginal, BANDO_NEUTRAL);
    EXPECT_EQ(b.tipoMotor, 1u);
    EXPECT_EQ(b.indiceVoz, -1);
    EXPECT_EQ(b.vida, 0);
    EXPECT_EQ(b.visible, 1);
    EXPECT_EQ(b.flagsFlash, 0u);
    for (float v : b.posDibujada) EXPECT_EQ(v, 1e8f);
    // The words only the constructor sets stay.
    EXPECT_EQ(b.flagsA, 0x80u);
    EXPECT_EQ(b.flagsB, 0x10u);
    EXPECT_EQ(b.flagsSeleccion, 0x20u);
    EXPECT_EQ(b.permisosConduccion, 3u);
    EXPECT_EQ(b.flagsC, 5u);
    EXPECT_EQ(b.flagsControl, 0x2u);
    EXPECT_EQ(b.flagsControl2, 0x1u);
    EXPECT_EQ(b.flagsD, 0x2u);
    EXPECT_EQ(b.flagsEstado, 0x21u);
    EXPECT_EQ(b.flagsZona, 0x8u);
    EXPECT_EQ(b.listasMundo, 0x41);
    EXPECT_EQ(b.marcasMundo, 1);
    EXPECT_EQ(b.radioManejo, 9.0f);
}

TEST_F(BichoMundo, SetBandoNombreComparaExactoYEncolaEnLaListaDelBando) {
    struct Caso {
        const char* nombre;
        int resultado;
        int32_t bando;
        bool aliados, alemanes;
    };
    // The match is case sensitive: "aleman" and "Aliado" return 1 like a null name, and a new
    // entity then stays neutral. NEUTRAL is a valid name that returns 0 but joins neither side
    // list.
    const Caso casos[] = {
        {"ALEMAN", 0, BANDO_ALEMAN, false, true},    {"ALIADO", 0, BANDO_ALIADO, true, false},
        {"NEUTRAL", 0, BANDO_NEUTRAL, false, false}, {"aleman", 1, BANDO_NEUTRAL, false, false},
        {"Aliado", 1, BANDO_NEUTRAL, false, false},  {nullptr, 1, BANDO_NEUTRAL, false, false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "(null)");
        // Both lists are emptied and a new entity is made for each case, so membership can only
        // come from this call. No AplicaColas is needed, since Contiene counts queued commands.
        mundo.aliados.Libera(), mundo.alemanes.Libera();
        Bicho b;
        EXPECT_EQ(b.SetBandoNombre(c.nombre), c.resultado);
        EXPECT_EQ(b.bando, c.bando);
        EXPECT_EQ(b.bandoOriginal, c.bando);
        EXPECT_EQ(Contiene(mundo.aliados, &b), c.aliados);
        EXPECT_EQ(Contiene(mundo.alemanes, &b), c.alemanes);
    }
    // A refused name keeps the side and still queues for it.
    Bicho aleman;
    aleman.SetBandoNombre("ALEMAN");
    // Takes the entity out of the list that the accepted name put it in, so finding it there
    // afterwards proves that the refused call queued it again.
    mundo.alemanes.Libera();
    EXPECT_EQ(aleman.SetBandoNombre("ENEMIGO"), 1);
    EXPECT_EQ(aleman.bando, BANDO_ALEMAN);
    EXPECT_TRUE(Contiene(mundo.alemanes, &aleman));
}

// SetBando moves the entity between lists and changes only the current side. The original side
// stays what SetBandoNombre set, here German even after the change to neutral.
TEST_F(BichoMundo, SetBandoCambiaDeListaYConservaElBandoOriginal) {
    Bicho b;
    ASSERT_EQ(b.SetBandoNombre("ALEMAN"), 0);
    b.SetBando(BANDO_NEUTRAL);
    EXPECT_FALSE(Contiene(mundo.alemanes, &b));
    EXPECT_FALSE(Contiene(mundo.aliados, &b));
    EXPECT_EQ(b.bandoOriginal, BANDO_ALEMAN);
    b.SetBando(BANDO_ALIADO);
    EXPECT_TRUE(Contiene(mundo.aliados, &b));
    b.SetBando(BANDO_ALEMAN);
    EXPECT_FALSE(Contiene(mundo.aliados, &b));
    EXPECT_TRUE(Contiene(mundo.alemanes, &b));
    EXPECT_FALSE(b.IsAliadoOrControlado());
    // The entity is German again at this point, so this bit alone turns the answer to true.
    b.flagsControl = 0x200;
    EXPECT_TRUE(b.IsAliadoOrControlado());
}

TEST_F(BichoMundo, InitCortaElTokenEmpaquetaLaAyudaYRechazaUnBandoDesconocido) {
    Bicho b;
    const std::string largo(40, 'T');
    // Allocated on the heap because Init keeps this pointer when tipo is not 0. The empty record
    // further down can live on the stack, since the entity does not keep it.
    auto* aprox = CreaObjeto<TipoAproximacion>();
    aprox->tipo = 2;
    ASSERT_EQ(b.Init(largo.c_str(), "ALIADO", "AYUDA", aprox), 0);
    EXPECT_EQ(std::string(b.GetNombreToken()), std::string(31, 'T'));
    // Only the first four characters are packed, so the fifth letter of AYUDA is lost; an empty
    // text gives 0.
    EXPECT_EQ(b.codigoAyuda, 0x41595544u); // "AYUD", first character high
    EXPECT_EQ(b.cargado, 1);
    EXPECT_EQ(b.aproximacion, aprox);
    ASSERT_NE(b.referencia, nullptr);
    EXPECT_EQ(b.referencia->bicho, nullptr);
    EXPECT_TRUE(Contiene(mundo.aliados, &b));

    // A record whose first word is 0 is not taken over.
    Bicho sinAprox;
    TipoAproximacion vacio;
    ASSERT_EQ(sinAprox.Init(nullptr, "NEUTRAL", "", &vacio), 0);
    EXPECT_STREQ(sinAprox.GetNombreToken(), "");
    EXPECT_EQ(sinAprox.codigoAyuda, 0u);
    EXPECT_EQ(sinAprox.aproximacion, nullptr);

    // Init applies the same exact comparison to the side, so the lower-case name makes it fail and
    // the entity is not marked as loaded.
    Bicho rechazado;
    EXPECT_EQ(rechazado.Init("X", "aleman", nullptr, nullptr), 1);
    EXPECT_EQ(rechazado.cargado, 0);
}

TEST_F(BichoMundo, ReleaseLiberaLasPartesYDejaElDummyYSaleDeLasListas) {
    Bicho b;
    ASSERT_EQ(b.Init("B", "ALEMAN", nullptr, nullptr), 0);
    // On the stack on purpose: the release must neither free the dummy nor clear the pointer to
    // it, unlike the parts created below.
    Dummy dummy;
    b.dummy = &dummy;
    b.SetMotor(RegistroMotores::Create("MotorPeaton"));
    b.SetAnimador3d(RegistroAnimadores::Create("AnimadorHumano"));
    Compor* c = RegistroCompor::Create("ComporPuerta");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(b.SetComportamiento(c), 0);
    EXPECT_EQ(c->GetBicho(), &b);
    b.contadores = CreaObjeto<ContadoresBicho>();
    mundo.animados.Encola(CMD_LISTA_ALTA, &b);
    // Turns the queued additions into real members, so the release is tested against lists that
    // hold the entity and not just against pending commands.
    mundo.AplicaColas();

    b.ReleaseSiCargado();
    EXPECT_EQ(b.cargado, 0);
    EXPECT_EQ(b.motor, nullptr);
    EXPECT_EQ(b.animador, nullptr);
    EXPECT_EQ(b.compor, nullptr);
    EXPECT_EQ(b.contadores, nullptr);
    EXPECT_EQ(b.referencia, nullptr);
    EXPECT_EQ(b.dummy, &dummy);
    EXPECT_FALSE(Contiene(mundo.alemanes, &b));
    EXPECT_FALSE(Contiene(mundo.animados, &b));
    // Setting a null behaviour reports 1, where a real one gave 0 above.
    EXPECT_EQ(b.SetComportamiento(nullptr), 1);
}

TEST(Bicho, NotifyEventoLlegaAlComportamientoYSinEllNoHaceNada) {
    Bicho sin;
    sin.NotifyEvento(5, 1); // nothing to reach

    Bicho b;
    ComporEco eco;
    b.SetComportamiento(&eco);
    b.NotifyEvento(42, 7);
    // An event can carry an entity's address in its parameter, which is why the parameter is as
    // wide as a pointer.
    b.NotifyEvento(75, reinterpret_cast<intptr_t>(&sin));
    ASSERT_EQ(eco.recibidos.size(), 2u);
    EXPECT_EQ(eco.recibidos[0], std::make_pair(int32_t(42), intptr_t(7)));
    EXPECT_EQ(eco.recibidos[1].first, 75);
    b.compor = nullptr; // the stack behaviour is not the entity's to free
}

// The order of preference is the behaviour's own text, then the table entry for codigoAyuda, then
// null.
TEST(Bicho, TextoDeAyudaDelComportamientoOLaTablaONinguno) {
    TablaCadenas tabla;
    const char texto[] = "AYUD Una puerta cerrada\n";
    // The length leaves out the literal's closing zero.
    tabla.LoadTexto(texto, sizeof texto - 1);
    TablaCadenas* anterior = g_TablaCadenas;
    g_TablaCadenas = &tabla;

    Bicho b;
    EXPECT_EQ(b.GetTextoAyuda(), nullptr);
    b.codigoAyuda = IdCadena("AYUD");
    EXPECT_STREQ(b.GetTextoAyuda(), "Una puerta cerrada");
    ComporEco eco;
    b.SetComportamiento(&eco);
    EXPECT_STREQ(b.GetTextoAyuda(), "Una puerta cerrada");
    eco.texto = "del comportamiento";
    EXPECT_STREQ(b.GetTextoAyuda(), "del comportamiento");
    // eco is declared after b and so is destroyed first; the link has to go before the scope ends.
    b.compor = nullptr;
    g_TablaCadenas = anterior;
}

TEST(Bicho, ContadoresTextoInfoVidaYPoligonoBloqueado) {
    Bicho b;
    ContadoresBicho c;
    c.Init();
    b.contadores = &c;
    b.IncContadorA(), b.IncContadorA(), b.IncContadorB(), b.DecContadorC();
    EXPECT_EQ(c.contadorA, 2);
    EXPECT_EQ(c.contadorB, 1);
    // A counter may go negative, and HasC is true for -1: it tests for a value other than 0, not
    // for a positive one.
    EXPECT_EQ(c.contadorC, -1);
    EXPECT_TRUE(c.HasC());
    b.DecContadorA(), b.DecContadorA(), b.DecContadorB(), b.IncContadorC();
    EXPECT_FALSE(c.HasA() || c.HasB() || c.HasC());
    b.contadores = nullptr;

    // Starts at 99 to show that GetTextoInfo writes 0 even when it returns false.
    uint32_t id = 99;
    EXPECT_FALSE(b.GetTextoInfo(id));
    EXPECT_EQ(id, 0u);
    b.SetTextoInfo(1, 0x494E464F);
    EXPECT_TRUE(b.GetTextoInfo(id));
    EXPECT_EQ(id, 0x494E464Fu);

    b.vidaMaxima = 200, b.vida = 50;
    // 50 of 200 gives 25: the result is a percentage, not a fraction from 0 to 1.
    EXPECT_FLOAT_EQ(b.GetPorcentajeVida(), 25.0f);

    // Without a polygon, locking returns null and unlocking does nothing.
    EXPECT_EQ(b.LockPoligono(), nullptr);
    b.UnlockPoligono();
    PoligonoSuelo p;
    b.poligono = &p;
    EXPECT_EQ(b.LockPoligono(), &p);
    b.LockPoligono();
    // Two locks are followed by three unlocks, so the last one finds the use count already at 0.
    b.UnlockPoligono(), b.UnlockPoligono(), b.UnlockPoligono();
    EXPECT_EQ(p.contadorUso, 0); // never below 0
}

TEST_F(BichoMundo, UnBichoDestruidoNoDejaEnlacesColgandoEnOtros) {
    Bicho jinete("JINETE"), caballo("CABALLO"), otro("OTRO");
    // On the heap so that it can be destroyed in mid-test while the entities that point to it live
    // on.
    auto* puerta = new Bicho("PUERTA");
    RegistraBichos(mundo, {&jinete, &caballo, puerta, &otro});
    jinete.dentroDe = puerta, jinete.contenedor = puerta, jinete.objetoEnUso = puerta, jinete.puerta = puerta;
    jinete.bichoAuxiliar7 = puerta, otro.ventana = puerta, otro.remolcador = puerta, caballo.dentroDe = &otro;
    ReferenciaBicho ref{puerta, nullptr};
    otro.referencia = &ref;
    // This table is global and would outlast the test, so its slot must be cleared along with the
    // entities' own links.
    RegistroAliados[3].bicho = puerta;

    // The world drops the entity before it is deleted, so its list never holds a destroyed one.
    QuitaBicho(mundo, puerta);
    delete puerta;
    EXPECT_EQ(jinete.dentroDe, nullptr);
    EXPECT_EQ(jinete.contenedor, nullptr);
    EXPECT_EQ(jinete.objetoEnUso, nullptr);
    EXPECT_EQ(jinete.puerta, nullptr);
    EXPECT_EQ(jinete.bichoAuxiliar7, nullptr);
    EXPECT_EQ(otro.ventana, nullptr);
    EXPECT_EQ(otro.remolcador, nullptr);
    EXPECT_EQ(ref.bicho, nullptr);
    EXPECT_EQ(RegistroAliados[3].bicho, nullptr);
    EXPECT_EQ(caballo.dentroDe, &otro); // links to others stay
    // ref is on the stack and is destroyed before otro, so otro must let go of it first.
    otro.referencia = nullptr;
    VaciaBichos(mundo); // the world lists no entity it has destroyed
}
