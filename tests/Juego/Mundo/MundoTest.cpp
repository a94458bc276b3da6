// The world's queued lists: registration, categories, flashing, deletion and look-ups.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/Ente.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/TablaSectores.h"
#include "ConstructorDatos/EscritorModelos.h"
#include "EngineGrafico/Animacion/GEDatosAnimacion3d.h"
#include "EngineGrafico/Animacion/GEObjetoMalla.h"
#include "EngineGrafico/GestorMateriales.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "LibreriaGrafica/GEPaleta.h"
#include "comun/FicheroMemoria.h"
#include "comun/SectoresPrueba.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh world, and g_Mundo points to it for the length of the test, so code that
// reaches the world through the global works on the same lists the test inspects.
class MundoListas : public ::testing::Test {
protected:
    void SetUp() override {
        anterior = g_Mundo;
        g_Mundo = &mundo;
    }
    // Characters declared locally in a test body are destroyed before this runs, while g_Mundo
    // still points to the test's world. Pointers left in the list by then must not be followed.
    void TearDown() override {
        g_Mundo = anterior;
        mundo.bichos.Libera();
    }
    // Registered and applied.
    void Registra(Bicho& b) {
        // A failed ASSERT in a helper returns from the helper alone: the queues stay unapplied and
        // the test body goes on.
        ASSERT_EQ(mundo.AddBicho(&b), 0);
        mundo.AplicaColas();
    }

    Mundo mundo;
    Mundo* anterior = nullptr;
};

TEST_F(MundoListas, RegistrarConLaBajaEnColaLoHacePresenteYMiembroUnaVez) {
    Bicho b("ALFA");
    Registra(b);
    EXPECT_EQ(mundo.AddBicho(&b), 1); // already registered
    // A removal queued as the deletion pass does, then registered again before the queue runs.
    ASSERT_EQ(Mundo::EncolaBaja(&b, mundo.bichos), 0);
    // Queuing the removal leaves the registered bit set, and AddBicho refuses while it is set, so
    // the bit is cleared by hand for the second registration to be accepted.
    b.marcasMundo &= static_cast<uint16_t>(~FL_BICHO_REGISTRADO);
    EXPECT_FALSE(mundo.bichos.EstaPresente(&b));
    EXPECT_EQ(mundo.FindBicho("alfa"), nullptr);

    EXPECT_EQ(mundo.AddBicho(&b), 0);
    EXPECT_TRUE(mundo.bichos.EstaPresente(&b));
    EXPECT_EQ(mundo.FindBicho("alfa"), &b);
    mundo.AplicaColas();
    // The queue held a removal and then an addition. Applied in that order they take b out and put
    // it back, which leaves one membership and not two or none.
    EXPECT_EQ(mundo.bichos.CuentaMiembro(&b), 1);
    EXPECT_EQ(mundo.bichos.cola.GetNumElementos(), 0);
}

TEST_F(MundoListas, FindBichoHonraLaColaYNoDistingueMayusculas) {
    Bicho a("Guardia"), b("GUARDIA");
    Registra(a);
    EXPECT_EQ(mundo.FindBicho("gUARDIA"), &a);
    mundo.AddBicho(&b); // queued: the later command decides
    EXPECT_EQ(mundo.FindBicho("guardia"), &b);
    // The latest queued command for a matching name settles the search. After b's removal the
    // answer is null, although a, whose name matches too, is still a member.
    Mundo::EncolaBaja(&b, mundo.bichos);
    EXPECT_EQ(mundo.FindBicho("guardia"), nullptr);
    mundo.bichos.Encola(CMD_LISTA_VACIA, nullptr);
    mundo.AddBicho(&a); // still registered: refused, nothing queued
    EXPECT_EQ(mundo.FindBicho("guardia"), nullptr);
    EXPECT_EQ(mundo.FindBicho(nullptr), nullptr);
}

TEST_F(MundoListas, UnirseYDejarCategorias) {
    Bicho b("B"), suelto("S");
    EXPECT_EQ(mundo.AddBichoAListas(&suelto, LISTA_CHOC), 1); // not registered
    EXPECT_EQ(mundo.AddBichoAListas(nullptr, LISTA_CHOC), 1);
    Registra(b);

    // Leaving with a list-flags word of 0 answers 0 and queues nothing.
    EXPECT_EQ(mundo.QuitaBichoDeListas(&b, LISTA_VISI), 0);
    EXPECT_EQ(mundo.GetListaCategoria(LISTA_VISI)->cola.GetNumElementos(), 0);

    ListaDiferida<Bicho*>& choc = *mundo.GetListaCategoria(LISTA_CHOC);
    EXPECT_EQ(mundo.AddBichoAListas(&b, LISTA_CHOC | LISTA_VISI), 0);
    // The flags word changes as soon as a join is accepted, before the queue is applied, so a
    // second join is refused and the queue keeps its single command.
    EXPECT_EQ(mundo.AddBichoAListas(&b, LISTA_CHOC), 1);
    EXPECT_EQ(choc.cola.GetNumElementos(), 1);
    EXPECT_EQ(b.listasMundo, LISTA_CHOC | LISTA_VISI);

    // A mask never joined answers 1 and queues nothing.
    EXPECT_EQ(mundo.QuitaBichoDeListas(&b, LISTA_OCLU | LISTA_EJEC), 1);
    EXPECT_EQ(mundo.GetListaCategoria(LISTA_OCLU)->cola.GetNumElementos(), 0);

    mundo.AplicaColas();
    EXPECT_EQ(choc.CuentaMiembro(&b), 1);
    EXPECT_EQ(mundo.QuitaBichoDeListas(&b, LISTA_CHOC), 0);
    EXPECT_EQ(b.listasMundo, LISTA_VISI);
    // Presence takes the queued removal into account at once, while the member itself stays in the
    // list until AplicaColas.
    EXPECT_FALSE(choc.EstaPresente(&b));
    mundo.AplicaColas();
    EXPECT_EQ(choc.CuentaMiembro(&b), 0);
    EXPECT_EQ(mundo.GetListaCategoria(LISTA_VISI)->CuentaMiembro(&b), 1);
    EXPECT_EQ(mundo.GetListaCategoria(0x200), nullptr);
    mundo.QuitaBichoDeListas(&b, b.listasMundo);
    mundo.AplicaColas();
}

TEST_F(MundoListas, LasDosListasDeDestelloSeExcluyen) {
    // One case: the flags joined beforehand, the mask then asked for, the flags expected
    // afterwards and the expected answer.
    struct Caso {
        uint16_t antes;
        uint32_t pide;
        uint16_t despues;
        int resultado;
    };
    // In the first row b is already in LISTA_FLAE, so asking for LISTA_FLAS answers 1 and the word
    // stays LISTA_FLAE. The second row is the mirror image. In the third neither flag is set
    // beforehand, so one call joins both.
    const Caso casos[] = {
        {LISTA_FLAE, LISTA_FLAS, LISTA_FLAE, 1},
        {LISTA_FLAS, LISTA_FLAE, LISTA_FLAS, 1},
        {0, LISTA_FLAS | LISTA_FLAE, LISTA_FLAS | LISTA_FLAE, 0}, // both tests see the flags before the call
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.pide);
        Bicho b("F");
        Registra(b);
        if (c.antes) {
            ASSERT_EQ(mundo.AddBichoAListas(&b, c.antes), 0);
        }
        EXPECT_EQ(mundo.AddBichoAListas(&b, c.pide), c.resultado);
        EXPECT_EQ(b.listasMundo, c.despues);
        // b dies at the end of each turn but the world lives on to the next case, so b has to
        // leave its categories and the register, and the queues have to be applied, before the
        // turn ends.
        mundo.QuitaBichoDeListas(&b, b.listasMundo);
        Mundo::EncolaBaja(&b, mundo.bichos);
        mundo.AplicaColas();
    }
}

TEST_F(MundoListas, UnaColaBloqueadaNoCambiaLaBandera) {
    Bicho b("B");
    Registra(b);
    ListaDiferida<Bicho*>& ejec = *mundo.GetListaCategoria(LISTA_EJEC);
    {
        // A live iterator locks the queue it walks, so the command cannot be queued and the call
        // answers 1. The closing brace destroys the iterator, and the same call then succeeds.
        IteradorValores<ComandoCola> bloqueo(ejec.cola);
        EXPECT_EQ(mundo.AddBichoAListas(&b, LISTA_EJEC), 1);
        EXPECT_EQ(b.listasMundo, 0);
    }
    ASSERT_EQ(mundo.AddBichoAListas(&b, LISTA_EJEC), 0);
    mundo.AplicaColas();
    {
        IteradorValores<ComandoCola> bloqueo(ejec.cola);
        EXPECT_EQ(mundo.QuitaBichoDeListas(&b, LISTA_EJEC), 1);
        // The flag is kept when the removal cannot be queued. Were it cleared, the word would say
        // b had left while the list still held it.
        EXPECT_EQ(b.listasMundo, LISTA_EJEC);
        EXPECT_TRUE(ejec.EstaPresente(&b));
    }
    Bicho otro("O");
    {
        // Registration follows the same rule: with the queue locked, the registered bit is not
        // set, so a later AddBicho is not refused as a repeat.
        IteradorValores<ComandoCola> bloqueo(mundo.bichos.cola);
        EXPECT_EQ(mundo.AddBicho(&otro), 1);
        EXPECT_EQ(otro.marcasMundo & FL_BICHO_REGISTRADO, 0);
    }
    mundo.QuitaBichoDeListas(&b, LISTA_EJEC);
    mundo.AplicaColas();
}

TEST_F(MundoListas, DestelloTriplicadoSaleTresVeces) {
    // b is never registered in this test: the flashing list accepts a character without that,
    // unlike the category lists.
    Bicho b("B");
    EXPECT_EQ(mundo.AddBichoFlash(&b), 0);
    EXPECT_EQ(mundo.flash.cola.GetNumElementos(), 1);
    mundo.AddBichoFlash(&b); // already present: nothing more queued
    EXPECT_EQ(mundo.flash.cola.GetNumElementos(), 1);
    // Encola skips the presence check that AddBichoFlash makes, so with the first addition these
    // two leave b in the list three times.
    mundo.flash.Encola(CMD_LISTA_ALTA, &b);
    mundo.flash.Encola(CMD_LISTA_ALTA, &b);
    mundo.AplicaColas();
    ASSERT_EQ(mundo.flash.CuentaMiembro(&b), 3);
    EXPECT_EQ(mundo.QuitaBichoFlash(&b), 0);
    // The removal queues one command per copy, 3 here, so that applying the queue brings the count
    // from 3 to 0. A single command would not account for the duplicates.
    EXPECT_EQ(mundo.flash.cola.GetNumElementos(), 3);
    mundo.AplicaColas();
    EXPECT_EQ(mundo.flash.CuentaMiembro(&b), 0);
}

TEST_F(MundoListas, BorrarPendientesSacaDeTodasLasListas) {
    Bicho vivo("VIVO");
    Registra(vivo);
    // Allocated with new because the deletion pass destroys it. After BorraBichosPendientes this
    // pointer must not be used, so the later checks go by name and by list counts.
    auto* b = new Bicho("MUERTO");
    Registra(*b);
    ASSERT_EQ(mundo.AddBichoAListas(b, LISTA_CHOC | LISTA_FLAS), 0);
    mundo.AddAliado(b);
    mundo.flash.Encola(CMD_LISTA_ALTA, b);
    mundo.flash.Encola(CMD_LISTA_ALTA, b);
    mundo.AplicaColas();
    vivo.bichoAuxiliar = b;

    EXPECT_EQ(mundo.AddBichoABorrar(nullptr), 1);
    EXPECT_EQ(mundo.AddBichoABorrar(&vivo), 0);
    // vivo is a local object and was marked just to check the answer. It must leave the pending
    // list before the deletion pass, which would otherwise delete it, and its bit is cleared to
    // match.
    mundo.bichosABorrar.RemoveElemento(&vivo);
    vivo.marcasMundo &= static_cast<uint16_t>(~FL_BICHO_A_BORRAR);
    EXPECT_EQ(mundo.AddBichoABorrar(b), 0);
    EXPECT_EQ(mundo.AddBichoABorrar(b), 1);
    EXPECT_EQ(b->marcasMundo & FL_BICHO_A_BORRAR, FL_BICHO_A_BORRAR);

    mundo.BorraBichosPendientes();
    mundo.AplicaColas();
    EXPECT_TRUE(mundo.bichosABorrar.IsVacia());
    EXPECT_EQ(mundo.FindBicho("MUERTO"), nullptr);
    EXPECT_EQ(mundo.FindBicho("VIVO"), &vivo);
    EXPECT_EQ(mundo.bichos.miembros.GetNumElementos(), 1);
    // Doubling the bit visits the category lists from LISTA_SELE to LISTA_FLAE one at a time.
    for (uint32_t bit = LISTA_SELE; bit <= LISTA_FLAE; bit <<= 1)
        EXPECT_EQ(mundo.GetListaCategoria(bit)->miembros.GetNumElementos(), 0);
    EXPECT_TRUE(mundo.flash.miembros.IsVacia());
    EXPECT_TRUE(mundo.aliados.miembros.IsVacia());
    EXPECT_EQ(vivo.bichoAuxiliar, nullptr); // the deleted character's links are cleared
}

TEST_F(MundoListas, ResetMarcasBichos) {
    Bicho b("B");
    Registra(b);
    b.marcaBusqueda = 77;
    // The world's mark goes from -1 to 1 and the character's from 77 to 0, so after the reset b's
    // mark does not equal the world's.
    mundo.marcaBusquedaBichos = -1;
    mundo.ResetMarcasBichos();
    EXPECT_EQ(mundo.marcaBusquedaBichos, 1);
    EXPECT_EQ(b.marcaBusqueda, 0u);
}

TEST_F(MundoListas, ZonasOcupadasPorBando) {
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{3, 0, 3}}), 0);
    mundo.tablaSectores = &sectores;
    Sector* s = sectores.GetSector(0);
    ASSERT_EQ(s->ReservaZonas(4), 0);
    for (const char* z : {"MUELLE", "ALMACEN", "GRUA", "VACIA"}) ASSERT_EQ(s->AddZona(z), 0);
    // A character's zone is reached through the polygon it stands on, so each of the first three
    // polygons gets its own zone and zone 3 is left without one.
    s->GetPoligono(0)->SetZona(0);
    s->GetPoligono(1)->SetZona(1);
    s->GetPoligono(2)->SetZona(2);
    // The starting value is 0x13. The update clears the two side bits, 0x1 and 0x2, and leaves
    // 0x10.
    s->zonas[3].contador2 = 0x3 | 0x10; // stale flags of a zone nobody stands in

    Bicho aliado("A"), aleman("E"), aturdido("X"), cambiado("C");
    aliado.bando = BANDO_ALIADO, aliado.poligono = s->GetPoligono(0);
    aleman.bando = BANDO_ALEMAN, aleman.poligono = s->GetPoligono(1);
    // With this state flag set the character does not count as occupying its zone, although its
    // side and list agree.
    aturdido.bando = BANDO_ALEMAN, aturdido.poligono = s->GetPoligono(2), aturdido.flagsEstado = 0x1;
    // The character's present side is checked as well as the list it is in. Zone 2 holds just this
    // one and the flagged one, so it ends at 0.
    cambiado.bando = BANDO_NEUTRAL, cambiado.poligono = s->GetPoligono(2); // listed, side since changed
    mundo.aliados.Encola(CMD_LISTA_ALTA, &aliado);
    mundo.aliados.Encola(CMD_LISTA_ALTA, &cambiado);
    mundo.alemanes.Encola(CMD_LISTA_ALTA, &aleman);
    mundo.alemanes.Encola(CMD_LISTA_ALTA, &aturdido);
    mundo.AplicaColas();

    mundo.ActualizaZonasOcupadas();
    EXPECT_EQ(s->zonas[0].contador2, 0x1u);
    EXPECT_EQ(s->zonas[1].contador2, 0x2u);
    EXPECT_EQ(s->zonas[2].contador2, 0x0u);
    EXPECT_EQ(s->zonas[3].contador2, 0x10u); // other bits stay
    EXPECT_EQ(s->zonasOcupadas[0][0], 0x1u);
    EXPECT_EQ(s->zonasOcupadas[1][0], 0x2u);
    // The fixture's TearDown releases the character list but not these two, which still point to
    // local characters.
    mundo.aliados.Libera();
    mundo.alemanes.Libera();
}

TEST_F(MundoListas, EnteOBicho) {
    Bicho b("NOMBRE");
    Ente e("NOMBRE"), solo("Ente");
    Registra(b);
    mundo.AddEnte(&e);
    mundo.AddEnte(&solo);
    // With the same name on both, the ente is preferred. The character is found when no ente
    // matches letter for letter.
    EXPECT_EQ(mundo.FindEnteOBicho("NOMBRE"), &e);
    EXPECT_EQ(mundo.FindEnteOBicho("nombre"), &b); // entes by exact case only
    Bicho* fb = nullptr;
    // Starts non-null to show that the look-up clears the output it does not fill. The second
    // look-up shows the same for fb, which still holds &b from the first.
    Ente* fe = &solo;
    // Here the order is the reverse of FindEnteOBicho: the character wins the shared name and the
    // ente output becomes null.
    mundo.FindBichoOEnte("NOMBRE", &fb, &fe);
    EXPECT_EQ(fb, &b);
    EXPECT_EQ(fe, nullptr);
    mundo.FindBichoOEnte("Ente", &fb, &fe);
    EXPECT_EQ(fb, nullptr);
    EXPECT_EQ(fe, &solo);
    EXPECT_EQ(mundo.FindEnteOBicho("ente"), nullptr);
    mundo.entes.Vacia();
}

TEST_F(MundoListas, EntesRegistradosYBorrados) {
    // Allocated with new because BorraEntesPendientes destroys it. That pass also takes it out of
    // the registered list, so the name is no longer found.
    auto* e = new Ente("PATRULLA");
    Ente fuera("FUERA");
    EXPECT_EQ(mundo.AddEnte(nullptr), 1);
    EXPECT_EQ(mundo.AddEnte(e), 0);
    EXPECT_EQ(mundo.AddEnte(e), 1);
    EXPECT_EQ(mundo.entes.GetNumElementos(), 1);
    EXPECT_EQ(mundo.FindEnte("PATRULLA"), e);
    EXPECT_EQ(mundo.FindEnte("patrulla"), nullptr);
    ASSERT_TRUE(mundo.entesABorrar.Add(e));
    mundo.BorraEntesPendientes();
    EXPECT_EQ(mundo.FindEnte("PATRULLA"), nullptr);
    EXPECT_TRUE(mundo.entesABorrar.IsVacia());
    EXPECT_EQ(mundo.AddEnte(&fuera), 0);
    mundo.entes.Vacia();
}

TEST_F(MundoListas, BorraBichosYProximidad) {
    auto* a = new Bicho("A");
    auto* b = new Bicho("B");
    Registra(*a);
    ASSERT_EQ(mundo.AddBicho(b), 0); // still queued: deleted too
    // Links two characters that are both about to be deleted, so the pass has to cope with one
    // referring to the other.
    b->dentroDe = a;
    EXPECT_EQ(mundo.AddBichoProximidad(a), 0);
    EXPECT_EQ(mundo.AddBichoProximidad(a), 1);
    EXPECT_EQ(mundo.AddBichoProximidad(nullptr), 1);
    // Emptied before the deletion so that this list does not keep a pointer to a deleted
    // character.
    mundo.proximidad.Vacia();
    mundo.BorraBichos();
    EXPECT_TRUE(mundo.bichos.miembros.IsVacia());
    EXPECT_TRUE(mundo.bichos.cola.IsVacia());
    EXPECT_EQ(mundo.FindBicho("A"), nullptr);
}

TEST(Mundo, GetSectorSoloBajoLaCuenta) {
    Mundo mundo;
    EXPECT_EQ(mundo.GetSector(0), nullptr); // no table
    TablaSectores sectores;
    ASSERT_EQ(InstalaSectoresPrueba(sectores, {{1, 0, 3}, {1, 0, 3}}), 0);
    mundo.tablaSectores = &sectores;
    EXPECT_EQ(mundo.GetSector(1), sectores.GetSector(1));
    EXPECT_EQ(mundo.GetSector(2), nullptr);
    // As unsigned, -1 becomes 4294967295, far above the count of 2, so it is refused like any
    // index past the end.
    EXPECT_EQ(mundo.GetSector(static_cast<uint32_t>(-1)), nullptr);
}

// The palette rows of the first material of the demo model as read now: their count and whether row 1 holds colour.
std::pair<int32_t, bool> FilasModeloDemo() {
    std::vector<uint8_t> b = EscribeModelo(ModeloDemo("1060"));
    FicheroMemoria f(b);
    GEDatosAnimacion3d d;
    // Negative counts mark failures and cannot be mistaken for a row count: -1 when the model does
    // not read, -2 when the material or its palette is missing.
    if (d.Lee(&f, 0) != 0) return {-1, false};
    GEObjetoMalla* m = d.GetMalla();
    const GEInfoMaterial* info =
        m && m->materiales && !m->mapaMateriales.empty() ? m->materiales->GetMaterial(m->mapaMateriales[0]) : nullptr;
    if (!info || !info->paleta) return {-2, false};
    const uint16_t* fila = info->paleta->GetFila(1);
    bool color = false;
    // One non-zero entry among the 256 is enough. A missing row leaves the answer false.
    for (int i = 0; fila && i < 256; i++) color = color || fila[i] != 0;
    return {info->paleta->numFilas, color};
}

// While a world exists the models read take its scenario colour transformations: their palettes
// get the three transformed rows; before and after it they keep the day row and an empty one.
TEST(Mundo, LosModelosLeidosConMundoTomanSusTransformaciones) {
    CreaTransformacionesEscenarios(Escenario::MODO_NOCHE);
    EXPECT_EQ(FilasModeloDemo(), std::make_pair(2, false));
    {
        // The block bounds the world's life. The model is read afresh on each call, so the three
        // results differ just by whether a world exists at that moment.
        Mundo mundo;
        EXPECT_EQ(FilasModeloDemo(), std::make_pair(4, true));
    }
    EXPECT_EQ(FilasModeloDemo(), std::make_pair(2, false));
    LiberaTransformacionesEscenarios();
}

} // namespace

namespace {

// An entity object that, made ready with the map, takes a character out of two lists (as a sleeper
// lying down in his bed does).
class EnteQueRetira : public Ente {
public:
    EnteQueRetira(Bicho* b) : Ente("RETIRA"), retirado(b) {}
    void PostInit() override {
        // This clears the two flags at once but merely queues the removals. They take effect when
        // the queues are applied.
        if (g_Mundo) g_Mundo->QuitaBichoDeListas(retirado, LISTA_VISI | LISTA_CHOC);
    }
    // Not owned: the character must outlive the preparation of the map.
    Bicho* retirado;
};

} // namespace

// What the map's preparation queues takes effect before it ends, as a save made before the first
// tick applies it: the first tick walks the same lists whether or not the game was saved.
TEST_F(MundoListas, PrepararElMapaNoDejaOrdenesEnCola) {
    Bicho b("DORMIDO");
    Registra(b);
    ASSERT_EQ(mundo.AddBichoAListas(&b, LISTA_VISI | LISTA_CHOC | LISTA_EJEC), 0);
    // Applied first so that b is a real member of the three lists when the preparation starts, and
    // the counts of 0 below can come from nothing but the queued removals.
    mundo.AplicaColas();
    EnteQueRetira e(&b);
    ASSERT_EQ(mundo.AddEnte(&e), 0);
    // Runs the ente's PostInit, which queues one removal in each of two lists. The test does not
    // call AplicaColas before checking, so the empty queues show that the preparation applied them
    // itself.
    mundo.PreparaMapa();
    for (uint16_t lista : {LISTA_VISI, LISTA_CHOC}) {
        SCOPED_TRACE(lista);
        EXPECT_EQ(mundo.GetListaCategoria(lista)->CuentaMiembro(&b), 0);
        EXPECT_EQ(mundo.GetListaCategoria(lista)->cola.GetNumElementos(), 0);
    }
    EXPECT_EQ(mundo.GetListaCategoria(LISTA_EJEC)->CuentaMiembro(&b), 1);
    // e and b are locals, so both leave the world's lists before the test body ends.
    mundo.entes.RemoveElemento(&e);
    mundo.QuitaBichoDeListas(&b, b.listasMundo);
    mundo.AplicaColas();
}
